// quiver_uigen: draws every interface picture of the game into <output>/UI/... as PNG files.
//   quiver_uigen <output directory> [--stamp FILE] [--only NAME]
#include "tools/uigen/HudPictures.h"
#include "tools/uigen/Pictures.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// One job of the table: where a picture goes, how large its canvas is and what paints it. The
// worker threads in main share these entries read-only; each makes its own canvas from the size,
// passes it to Draw and saves the result under Path.
struct Picture {
  // Must be unique in the table, since two entries with the same path would write the same file,
  // possibly at the same moment from two threads.
  std::string Path; // under the output directory, without ".png"
  int Width, Height;
  // Runs on a worker thread while other pictures are being drawn, so it must not change state
  // shared with another routine.
  std::function<void(UiGen::Canvas&)> Draw;
};

std::vector<Picture> AllPictures() {
  using namespace UiGen;
  // Routines that take just a canvas are listed directly; those that need a colour, kind or flag
  // are wrapped in a lambda that fixes it. The order of entries affects only when a picture is
  // started.
  std::vector<Picture> list = {
      {"UI/Panel", 128, 128, DrawPanel},
      // The icons of the web page (home screen, tab), a fire arrow on a blue button.
      {"App/Icon192", 192, 192,
       [](Canvas& c) {
         DrawButton(c, "#3A6EA8");
         // Comes after the button because each shape is blended over what is already on the
         // canvas.
         DrawArrowIcon(c, 2);
       }},
      {"App/Icon512", 512, 512,
       [](Canvas& c) {
         DrawButton(c, "#3A6EA8");
         DrawArrowIcon(c, 2);
       }},
      {"UI/PanelLight", 128, 128, DrawPanelLight},
      {"UI/ButtonGreen", 96, 96, [](Canvas& c) { DrawButton(c, "#4E9A3A"); }},
      {"UI/ButtonRed", 96, 96, [](Canvas& c) { DrawButton(c, "#B8402E"); }},
      {"UI/ButtonBlue", 96, 96, [](Canvas& c) { DrawButton(c, "#3A6EA8"); }},
      {"UI/ButtonGold", 96, 96, [](Canvas& c) { DrawButton(c, "#D09A30"); }},
      {"UI/ButtonWood", 96, 96, [](Canvas& c) { DrawButton(c, "#7A5232"); }},
      {"UI/Star", 96, 96, [](Canvas& c) { DrawStar(c, true); }},
      {"UI/StarEmpty", 96, 96, [](Canvas& c) { DrawStar(c, false); }},
      {"UI/Lock", 96, 96, DrawLock},
      {"UI/ConnectorGreen", 32, 32, [](Canvas& c) { DrawConnector(c, true); }},
      {"UI/ConnectorRed", 32, 32, [](Canvas& c) { DrawConnector(c, false); }},
      {"UI/LevelButton", 128, 128, DrawLevelButton},
      {"UI/Icons/StandartArrow", 128, 128, [](Canvas& c) { DrawArrowIcon(c, 0); }},
      {"UI/Icons/HeavyArrow", 128, 128, [](Canvas& c) { DrawArrowIcon(c, 1); }},
      {"UI/Icons/FireArrow", 128, 128, [](Canvas& c) { DrawArrowIcon(c, 2); }},
      // The arrow switcher's slots load their icon by the arrow's name alone: "Icons/" + name.
      {"Icons/StandartArrow", 128, 128, [](Canvas& c) { DrawArrowIcon(c, 0); }},
      {"Icons/HeavyArrow", 128, 128, [](Canvas& c) { DrawArrowIcon(c, 1); }},
      {"Icons/FireArrow", 128, 128, [](Canvas& c) { DrawArrowIcon(c, 2); }},
      {"UI/Hud/IndicatorArrow", 96, 96, DrawIndicatorArrow},
      {"UI/Hud/Warning", 96, 96, DrawWarning},
      {"UI/Hud/TargetMarker", 64, 64, DrawTargetMarker},
      {"UI/Hud/Heart", 64, 64, DrawHeart},
      {"UI/Hud/ShootButton", 256, 256, DrawShootButton},
      {"UI/Hud/ShootFill", 256, 256, DrawShootFill},
      {"UI/Hud/ShootIcon", 128, 128, DrawShootIcon},
      {"UI/Hud/SwitcherButton", 192, 192, DrawSwitcherButton},
      {"UI/Hud/Crosshair", 128, 128, DrawCrosshair},
      {"UI/Hud/CrosshairDot", 32, 32, DrawCrosshairDot},
      {"UI/Hud/HitMarker", 128, 128, DrawHitMarker},
      {"UI/Icons/Left", 64, 64, [](Canvas& c) { DrawChevron(c, false); }},
      {"UI/Icons/Right", 64, 64, [](Canvas& c) { DrawChevron(c, true); }},
      {"UI/Icons/Close", 64, 64, DrawCross},
      {"UI/Icons/Check", 64, 64, DrawCheck},
      {"UI/Icons/Settings", 96, 96, DrawGear},
      {"UI/Icons/Pause", 96, 96, DrawPause},
      {"UI/Icons/Characters", 96, 96, DrawPerson},
      {"UI/Icons/Exit", 96, 96, DrawDoor},
      {"UI/SliderBack", 64, 32, [](Canvas& c) { DrawSliderBar(c, "#2E1D12"); }},
      {"UI/SliderFill", 64, 32, [](Canvas& c) { DrawSliderBar(c, "#D09A30"); }},
      {"UI/Knob", 64, 64, DrawKnob},
      {"UI/Characters/character_1", 192, 240, [](Canvas& c) { DrawPortrait(c, 1); }},
      {"UI/Characters/character_2", 192, 240, [](Canvas& c) { DrawPortrait(c, 2); }},
      {"UI/Map", 2000, 900, DrawMap},
      {"UI/MapPiece1", 160, 160, [](Canvas& c) { DrawMapPiece(c, 0); }},
      {"UI/MapPiece2", 160, 160, [](Canvas& c) { DrawMapPiece(c, 1); }},
      {"UI/MenuBackground", 1600, 900, DrawMenuBackground},
  };
  // File names count from 1 and scenes from 0: i = 0 gives Level1 with scene 0, i = 9 gives
  // Level10 with scene 9. The lambda copies i, as it runs long after the loop variable is gone.
  for (int i = 0; i < 10; ++i)
    list.push_back({"UI/LoadingScreens/Level" + std::to_string(i + 1), 1280, 720,
                    [i](Canvas& c) { DrawLandscape(c, i); }});
  return list;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quiver_uigen <output directory> [--stamp FILE] [--only NAME]\n");
    return 2;
  }
  const std::string output = argv[1];
  std::string stamp, only;
  // Options are read as flag and value pairs. A last flag without a value is ignored, an unknown
  // flag is skipped with its value, and a repeated flag keeps its last value.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--stamp")
      stamp = argv[i + 1];
    else if (flag == "--only")
      only = argv[i + 1];
  }
  const std::vector<Picture> pictures = AllPictures();
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  auto worker = [&] {
    // The atomic counter hands each index to exactly one thread, so a thread that gets a quick
    // picture simply takes the next one. Each thread stops at its first index past the end.
    for (size_t i = next++; i < pictures.size(); i = next++) {
      const Picture& picture = pictures[i];
      // Matches any part of the path, case-sensitively: "UI/Map" selects the map and both map
      // pieces, "FireArrow" both copies of that icon.
      if (!only.empty() && picture.Path.find(only) == std::string::npos) continue;
      UiGen::Canvas canvas(picture.Width, picture.Height);
      picture.Draw(canvas);
      const std::string file = output + "/" + picture.Path + ".png";
      if (!canvas.WritePng(file)) {
        std::fprintf(stderr, "quiver_uigen: cannot write %s\n", file.c_str());
        // The thread carries on after a failure, so one run reports every file that could not be
        // written.
        ++failures;
      }
    }
  };
  // A few threads: the build runs other jobs beside this one.
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) threads.emplace_back(worker);
  // The worker uses main's locals by reference, so they must outlive the threads; joining also
  // makes the failure count final before it is read.
  for (auto& t : threads) t.join();
  if (failures > 0) return 1;
  // Reached only when no picture failed, so a failed run leaves the stamp untouched. The number
  // written is the length of the whole table, even when --only skipped entries.
  if (!stamp.empty()) std::ofstream(stamp) << pictures.size() << " pictures\n";
  return 0;
}
