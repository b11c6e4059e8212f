// Re-encodes an opaque picture as JPEG for the browser build's download (tools/web/pack.py): the
// loading pictures, the map and the menu background are screenshots and paintings whose PNGs
// barely compress. A picture with any transparent pixel is left alone (exit code 3), since JPEG has
// no alpha channel.
//   quiver_jpeg IN.png OUT.jpg [QUALITY]
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: quiver_jpeg IN.png OUT.jpg [QUALITY]\n");
    return 2;
  }
  const int quality = argc > 3 ? std::atoi(argv[3]) : 90;
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
  if (!pixels) {
    std::fprintf(stderr, "quiver_jpeg: %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i)
    if (pixels[i * 4 + 3] != 255) {
      stbi_image_free(pixels);
      return 3;
    }
  // RGBA in, RGB out: stb writes the three colour channels of each pixel.
  for (size_t i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) pixels[i * 3 + c] = pixels[i * 4 + c];
  const int ok = stbi_write_jpg(argv[2], width, height, 3, pixels, quality);
  stbi_image_free(pixels);
  if (!ok) {
    std::fprintf(stderr, "quiver_jpeg: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
