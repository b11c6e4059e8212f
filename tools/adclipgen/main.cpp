// quiver_adclipgen: draws the house ads described in ads.json and writes them under the generated
// assets folder: each clip frame by frame as an MPEG-4 video, each end card as a PNG.
//
//   quiver_adclipgen ads.json OUT_DIR --font FILE [--stamp FILE]
#include "tools/adclipgen/Canvas.h"
#include "tools/adclipgen/Encoder.h"

#include <nlohmann/json.hpp>

#include <stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using AdGen::Canvas;
using AdGen::Rgb;

constexpr float Pi = 3.14159265f;

// Scene picks the drawing routine: "fire" gets the burning arrow, and any other name gets the
// volley.
struct ClipRecipe {
  std::string Scene;
  Rgb SkyTop, SkyBottom, Ground;
  std::string Title;
};

// A flying arrow: shaft, head and fletching along its direction of travel.
void DrawArrow(Canvas& c, float x, float y, float angle, float length, const Rgb& shaft) {
  // The point (x, y) is the front end of the shaft, and the head reaches 12 pixels beyond it. With
  // angle 0 and length 60 at x = 100, the shaft runs from 40 to 100 and the tip is at 112. Rows
  // count from the top, so a positive angle points downwards.
  float dx = std::cos(angle), dy = std::sin(angle);
  float tx = x - dx * length, ty = y - dy * length;
  c.Line(tx, ty, x, y, 3.0f, shaft);
  float nx = -dy, ny = dx;
  c.Triangle(x + dx * 12, y + dy * 12, x + nx * 6, y + ny * 6, x - nx * 6, y - ny * 6, {0.75f, 0.78f, 0.82f});
  Rgb feather{0.85f, 0.2f, 0.2f};
  // The two feathers mirror each other across the shaft, using the normal (nx, ny) with opposite
  // signs.
  c.Triangle(tx, ty, tx + dx * 14 + nx * 7, ty + dy * 14 + ny * 7, tx + dx * 14, ty + dy * 14, feather);
  c.Triangle(tx, ty, tx + dx * 14 - nx * 7, ty + dy * 14 - ny * 7, tx + dx * 14, ty + dy * 14, feather);
}

void DrawTarget(Canvas& c, float cx, float cy, float r) {
  const Rgb ring[2] = {{0.92f, 0.92f, 0.9f}, {0.8f, 0.12f, 0.12f}};
  c.Line(cx, cy, cx - r * 0.6f, cy + r * 1.6f, 6, {0.42f, 0.28f, 0.15f});
  c.Line(cx, cy, cx + r * 0.6f, cy + r * 1.6f, 6, {0.42f, 0.28f, 0.15f});
  // Draws from the largest disc to the smallest, each covering the middle of the one before, so
  // the rings are what stays visible. Radii go from r down to 0.2 r, and the even steps, including
  // the centre, are pale. The legs come first so that the discs hide their upper ends.
  for (int i = 0; i < 5; ++i) c.Disc(cx, cy, r * (1.0f - i * 0.2f), ring[i % 2]);
}

// Point on a throw from (x0, y0) to (x1, y1) with an arc of `lift` pixels, at t in 0..1, with the
// flight angle.
void Arc(float x0, float y0, float x1, float y1, float lift, float t, float& x, float& y, float& angle) {
  x = x0 + (x1 - x0) * t;
  // The factor 4t(1 - t) is 0 at both ends and 1 halfway, so the arc rises exactly `lift` above
  // the straight line at t = 0.5. It is subtracted because y grows downwards.
  y = y0 + (y1 - y0) * t - lift * 4 * t * (1 - t);
  // This is the derivative of the position above. On a level throw with a lift of 100, vy runs
  // from -400 through 0 to 400, so the arrow points up, then level, then down.
  float vx = x1 - x0, vy = (y1 - y0) - lift * 4 * (1 - 2 * t);
  angle = std::atan2(vy, vx);
}

void DrawVolley(Canvas& c, const ClipRecipe& r, float time, float seconds) {
  const float w = float(c.Width()), h = float(c.Height());
  const float targetX = w * 0.8f, targetY = h * 0.55f, targetR = h * 0.13f;
  DrawTarget(c, targetX, targetY, targetR);
  for (int i = 0; i < 3; ++i) {
    // Arrows leave at 0.3, 0.9 and 1.5 s and land 0.9 s later, the last at 2.4 s. Before its start
    // an arrow is skipped; after landing t is held at 1, so it stays stuck in the target.
    float start = 0.3f + i * 0.6f, flight = 0.9f;
    float t = (time - start) / flight;
    if (t < 0) continue;
    float endY = targetY + (i - 1) * targetR * 0.35f;
    float x, y, angle;
    Arc(w * 0.08f, h * 0.7f, targetX - 6, endY, h * 0.35f, std::min(t, 1.0f), x, y, angle);
    DrawArrow(c, x, y, angle, 60, {0.55f, 0.36f, 0.18f});
  }
  // The title begins in the colour of the upper sky, so it seems to appear out of it, and is white
  // from 0.8 s on.
  float titleIn = std::clamp((time - 0.2f) / 0.6f, 0.0f, 1.0f);
  c.Text(r.Title, w * 0.5f, h * 0.2f, int(h * 0.14f), AdGen::Mix(r.SkyTop, {1, 1, 1}, titleIn));
  // A progress bar along the bottom edge. The last frame lies one frame before the end, so in a 3
  // s clip at 30 fps it reaches 89/90 of the width.
  float barW = w * std::clamp(time / seconds, 0.0f, 1.0f);
  c.Line(0, h - 3, barW, h - 3, 4, {1.0f, 0.85f, 0.3f});
}

void DrawFire(Canvas& c, const ClipRecipe& r, float time, float seconds) {
  const float w = float(c.Width()), h = float(c.Height());
  const float barrelX = w * 0.75f, barrelY = h * 0.66f;
  // Splits the scene into flight and burst. A clip of 2 s or less ends before the burst is drawn.
  const float hitTime = 2.0f;
  if (time < hitTime) {
    c.Disc(barrelX, barrelY, h * 0.09f, {0.45f, 0.27f, 0.12f});
    c.Line(barrelX - h * 0.09f, barrelY, barrelX + h * 0.09f, barrelY, 4, {0.25f, 0.25f, 0.28f});
    float t = std::clamp((time - 0.4f) / (hitTime - 0.4f), 0.0f, 1.0f);
    float x, y, angle;
    Arc(w * 0.05f, h * 0.6f, barrelX, barrelY, h * 0.3f, t, x, y, angle);
    for (int k = 0; k < 8; ++k) {
      float back = k * 7.0f;
      float flicker = 0.5f + 0.5f * std::sin(time * 40 + k);
      // The offset of 60 equals the arrow's length, so the flames begin at its tail and trail back
      // in steps of 7 pixels, each smaller and fainter. The phase k keeps them from flickering in
      // unison.
      c.Disc(x - std::cos(angle) * (60 + back), y - std::sin(angle) * (60 + back), 9 - k + flicker * 2,
             {1.0f, 0.55f - k * 0.05f, 0.1f}, 0.8f - k * 0.08f);
    }
    DrawArrow(c, x, y, angle, 60, {0.35f, 0.22f, 0.12f});
  } else {
    float e = time - hitTime;
    for (int k = 0; k < 12; ++k) {
      // Twelve sparks leave 30 degrees apart at three different speeds, flattened vertically to
      // 0.7. They shrink and fade to nothing 2 s after the hit, and the clamps keep size and
      // opacity from going negative later.
      float a = k * 2 * Pi / 12 + 0.3f;
      float d = e * h * (0.35f + 0.05f * (k % 3));
      c.Disc(barrelX + std::cos(a) * d, barrelY + std::sin(a) * d * 0.7f,
             h * 0.05f * std::max(0.0f, 1 - e / 2), {1.0f, 0.6f, 0.15f}, std::max(0.0f, 1 - e / 2));
    }
    c.Disc(barrelX, barrelY, h * (0.1f + e * 0.2f), {1.0f, 0.85f, 0.4f}, std::max(0.0f, 1 - e));
  }
  c.Text(r.Title, w * 0.5f, h * 0.2f, int(h * 0.12f), {1.0f, 0.8f, 0.45f});
  float barW = w * std::clamp(time / seconds, 0.0f, 1.0f);
  c.Line(0, h - 3, barW, h - 3, 4, {1.0f, 0.5f, 0.2f});
}

bool WriteClip(const nlohmann::json& j, const std::filesystem::path& outDir, std::string& error) {
  ClipRecipe r;
  r.Scene = j.value("scene", "volley");
  r.SkyTop = AdGen::ParseColor(j["sky"][0]);
  r.SkyBottom = AdGen::ParseColor(j["sky"][1]);
  r.Ground = AdGen::ParseColor(j.value("ground", "#406030"));
  r.Title = j.value("title", "");
  const int width = j.value("width", 640), height = j.value("height", 360), fps = j.value("fps", 30);
  const float seconds = j.value("seconds", 3.0f);
  std::filesystem::path file = outDir / j.at("file").get<std::string>();
  std::filesystem::create_directories(file.parent_path());
  AdGen::Encoder encoder;
  if (!encoder.Open(file.string(), width, height, fps, error)) return false;
  // Rounds so that a product just below a whole number does not lose a frame; 3 s at 30 fps gives
  // 90.
  const int frames = int(std::lround(seconds * fps));
  // The browser build shows a clip as one still picture (its middle frame) for the clip's length;
  // the clip's size and length go beside it.
  const std::filesystem::path still = std::filesystem::path(file).replace_extension(".still.png");
  // replace_extension changes the path it is called on, so both side files start from a copy:
  // ad.mp4 leads to ad.still.png and ad.clip.json.
  const std::filesystem::path facts = std::filesystem::path(file).replace_extension(".clip.json");
  for (int f = 0; f < frames; ++f) {
    Canvas c(width, height);
    // The sky takes the upper 72 percent, which is 259 of 360 rows, and the ground below it
    // darkens towards the bottom edge.
    const int horizon = int(height * 0.72f);
    c.VerticalGradient(r.SkyTop, r.SkyBottom, 0, horizon);
    c.VerticalGradient(r.Ground, AdGen::Mix(r.Ground, {0, 0, 0}, 0.4f), horizon, height);
    const float time = float(f) / float(fps);
    if (r.Scene == "fire")
      DrawFire(c, r, time, seconds);
    else
      DrawVolley(c, r, time, seconds);
    if (!encoder.Write(c, error)) return false;
    // The picture is written only on the middle frame, number 45 of 90, because the second
    // condition is not evaluated on the others. Rows are packed without padding, so the stride is
    // width * 3.
    if (f == frames / 2 &&
        !stbi_write_png(still.string().c_str(), width, height, 3, c.Pixels().data(), width * 3)) {
      error = "cannot write " + still.string();
      return false;
    }
  }
  std::ofstream(facts) << nlohmann::json{{"width", width},
                                         {"height", height},
                                         {"seconds", seconds},
                                         {"fps", fps},
                                         {"still", still.filename().string()}}
                              .dump()
                       << "\n";
  // Closing comes last because it flushes the frames still held by the encoder; the clip succeeds
  // only if that works too.
  return encoder.Close(error);
}

bool WriteCard(const nlohmann::json& j, const std::filesystem::path& outDir, std::string& error) {
  const int width = j.value("width", 800), height = j.value("height", 450);
  Canvas c(width, height);
  c.VerticalGradient(AdGen::ParseColor(j["background"][0]), AdGen::ParseColor(j["background"][1]));
  DrawTarget(c, width * 0.85f, height * 0.7f, height * 0.12f);
  DrawArrow(c, width * 0.85f - 8, height * 0.7f, 0.25f, 90, {0.55f, 0.36f, 0.18f});
  const auto& lines = j.at("lines");
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first line is the heading, larger and higher up. On a card 450 pixels high it is 75
    // pixels in size at y = 144, and the following lines are 32 pixels at 225, 279, 333 and so on.
    int size = i == 0 ? height / 6 : height / 14;
    float y = i == 0 ? height * 0.32f : height * (0.5f + 0.12f * float(i - 1));
    if (!c.Text(lines[i].get<std::string>(), width * 0.5f, y, size, {1, 1, 1})) {
      error = "no font to write the card's text";
      return false;
    }
  }
  std::filesystem::path file = outDir / j.at("file").get<std::string>();
  std::filesystem::create_directories(file.parent_path());
  if (!stbi_write_png(file.string().c_str(), width, height, 3, c.Pixels().data(), width * 3)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: quiver_adclipgen ads.json OUT_DIR --font FILE [--stamp FILE]\n";
    return 2;
  }
  std::string font, stamp;
  // Options are read as pairs of flag and value. An unknown flag is skipped together with its
  // value, and a last flag without a value is ignored.
  for (int i = 3; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--font")
      font = argv[i + 1];
    else if (flag == "--stamp")
      stamp = argv[i + 1];
  }
  // The font is set once for all canvases, so this has to happen before anything is drawn.
  if (!Canvas::SetFont(font)) {
    std::cerr << "quiver_adclipgen: cannot open the font " << font << "\n";
    return 1;
  }
  nlohmann::json recipes;
  try {
    // A file that cannot be opened also ends in the catch below, because parsing empty input
    // throws.
    std::ifstream(argv[1]) >> recipes;
  } catch (const std::exception& e) {
    std::cerr << "quiver_adclipgen: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  const std::filesystem::path outDir = argv[2];
  std::string error;
  // A missing list counts as empty. The first clip or card that fails ends the run with 1, and
  // files written before it stay in place.
  for (const auto& clip : recipes.value("clips", nlohmann::json::array()))
    if (!WriteClip(clip, outDir, error)) {
      std::cerr << "quiver_adclipgen: " << clip.value("file", "?") << ": " << error << "\n";
      return 1;
    }
  for (const auto& card : recipes.value("cards", nlohmann::json::array()))
    if (!WriteCard(card, outDir, error)) {
      std::cerr << "quiver_adclipgen: " << card.value("file", "?") << ": " << error << "\n";
      return 1;
    }
  // Reached only after every clip and card has succeeded, so a failed run never writes the stamp.
  if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
  return 0;
}
