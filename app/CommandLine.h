#pragma once
// The quiver command line.
#include <optional>
#include <string>

namespace App {

struct Options {
  bool Headless = false;
  std::string Scene;
  int Frames = -1;
  double FixedDelta = 0.0;
  std::optional<unsigned> Seed;
  std::string DataDir;
  std::string LogLevel = "info";
  std::string Screenshot;
  // --no-interface: frames show the scene without the interface (a level's loading picture).
  bool NoInterface = false;
  std::string SafeArea;
  std::string Input;
  std::string UiDump;
  bool FullScreen = false;
  // Low, Medium or High: the graphics quality for this run, over the stored setting.
  std::string Quality;
  // en, tr, de or ru: the language of this run, over the stored setting.
  std::string Language;
  // --window WIDTHxHEIGHT: the window (and, headless, the screen) size in pixels.
  int WindowWidth = 1280;
  int WindowHeight = 720;
  bool PrintSettings = false;
  bool PrintProfile = false;
  // --validate: check the game's data and leave.
  bool Validate = false;
  // --autoplay [play|idle|screen]: empty when the player plays.
  std::string Autoplay;
  // --bake-navigation DIR: every scene that activates writes its navigation mesh to
  // DIR/<scene>.navmesh (the build bakes the levels' meshes so).
  std::string BakeNavigation;
  // --bake-models DIR: import every glTF model under DIR, write its cache beside it and leave.
  std::string BakeModels;
  // --record FILE: the run's input, frame by frame, in the --input format.
  std::string Record;
  // Collector of the analytics events; overrides the data directory's AnalyticsSettings.json.
  std::string AnalyticsUrl;
  // The analytics dependency check reports a failure (for trying the game without analytics).
  bool AnalyticsCheckFail = false;
  // Crashes on purpose once the first scene runs ("signal" or "exception"), to try crash reports.
  std::string CrashTest;
};

// Parses argv. On a usage error prints usage and returns the exit code to leave with (2); on
// --help or --version prints and returns 0; otherwise returns nothing and fills `options`.
std::optional<int> Parse(int argc, char** argv, Options& options);

// "844x390" -> 844, 390; false unless both are whole numbers from 64 to 8192.
bool ParseWindowSize(const std::string& text, int& width, int& height);

} // namespace App
