// quiver_artgen: writes the game's art kit (glTF models, pictures, animation clips, controllers and
// templates) under the generated asset root. Everything comes from the builders in this folder.
//
//   quiver_artgen OUT_DIR [--stamp FILE]
#include "tools/artgen/Kit.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: quiver_artgen OUT_DIR [--stamp FILE]\n";
    return 2;
  }
  const std::string out = argv[1];
  std::string stamp;
  for (int i = 2; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--stamp") stamp = argv[i + 1];

  int written = 0;
  bool ok = true;
  // Pictures first: the models name them.
  for (const ArtGen::Picture& p : ArtGen::Pictures()) {
    const fs::path file = fs::path(out) / (p.Path + ".png");
    fs::create_directories(file.parent_path());
    if (!stbi_write_png(file.c_str(), p.Width, p.Height, 4, p.Rgba.data(), p.Width * 4)) {
      std::cerr << "artgen: cannot write " << file << "\n";
      ok = false;
    }
    ++written;
  }
  for (auto builder : {ArtGen::Characters, ArtGen::Arrows, ArtGen::Props, ArtGen::Scenery, ArtGen::Dressing,
                       ArtGen::Stronghold})
    for (const ArtGen::ArtModel& m : builder()) {
      ok = ArtGen::WriteGltf(m, out) && ok;
      ++written;
    }
  for (auto builder :
       {ArtGen::Animations, ArtGen::Templates, ArtGen::DressingTemplates, ArtGen::StrongholdTemplates})
    for (const ArtGen::JsonAsset& a : builder()) {
      const fs::path file = fs::path(out) / (a.Path + ".json");
      fs::create_directories(file.parent_path());
      std::ofstream f(file);
      f << a.Doc.dump(1) << "\n";
      if (!f) {
        std::cerr << "artgen: cannot write " << file << "\n";
        ok = false;
      }
      ++written;
    }
  if (!ok) return 1;
  if (!stamp.empty()) std::ofstream(stamp) << written << " assets\n";
  std::cout << "artgen: " << written << " assets in " << out << "\n";
  return 0;
}
