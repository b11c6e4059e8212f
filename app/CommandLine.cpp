/*
 * Turns the command line into an Options value, or into an exit code when the program should leave
 * at once. Parse binds each option to a field or a local string, and the Check functions refuse
 * bad values while CLI11 is still parsing. The work that needs an accepted command line follows:
 * preparing the data directory, converting the window size and filling in the default autoplay
 * mode. An empty string from a check means the value passes; other text is the reason printed to
 * the user.
 */
#include "app/CommandLine.h"

#include "engine/core/Application.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <unistd.h>

namespace App {

namespace {
constexpr int MinWindowSide = 64;
constexpr int MaxWindowSide = 8192;

// A frame's fixed delta: a finite number of seconds above 0. NaN would freeze the clock and
// infinity is no step at all, so both are refused here rather than clamped later.
std::string CheckFixedDelta(std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtod leaves errno alone on success, so an old ERANGE would otherwise refuse a good value.
  errno = 0;
  const double value = std::strtod(begin, &end);
  // "abc" leaves end at begin and "0.02s" stops at the s, so both are refused. strtod itself
  // accepts "nan" and "inf", hence the isfinite test.
  if (end == begin || *end != '\0' || !std::isfinite(value) || value <= 0.0 || errno == ERANGE)
    return "takes a finite number of seconds greater than 0 (values above 1/3 s are clamped to 1/3 s), not " +
           text;
  return {};
}

std::string CheckWindow(std::string& text) {
  int width = 0, height = 0;
  if (!ParseWindowSize(text, width, height))
    return "takes WIDTHxHEIGHT in pixels, each from " + std::to_string(MinWindowSide) + " to " +
           std::to_string(MaxWindowSide) + " (for example 844x390), not " + text;
  return {};
}

// The data directory must be a directory the game can write to; made when it does not exist yet.
// The reason when it cannot be used.
std::string CheckDataDirectory(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::exists(status) && !fs::is_directory(status)) return path + " is a file, not a directory";
  // A missing path may also set error, so the decision rests on status alone; create_directories
  // then makes the missing parents too and reports through the same variable.
  if (!fs::exists(status)) {
    fs::create_directories(path, error);
    if (error) return path + " cannot be created: " + error.message();
  }
  // Writing is the only sure test (permissions, a read-only mount, a full disk all say no).
  std::string probe = (fs::path(path) / ".quiver-write-test-XXXXXX").string();
  // mkstemp replaces the X's inside probe and creates a file under a name not yet taken, so no
  // existing file is overwritten and unlink below gets the real name.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return path + " cannot be written to: " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

// The whole text must be a number: "390px" stops early and fails the pointer test, and "-100"
// parses but falls below the minimum. value can be changed even when the result is false, as with
// "10".
bool ParseSide(std::string_view text, int& value) {
  if (text.empty() || text.size() > 5) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= MinWindowSide &&
         value <= MaxWindowSide;
}
} // namespace

// Splits at the first x, so "844x390x2" leaves "390x2" for the height and is refused. width and
// height are written only when both sides pass.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseSide(std::string_view(text).substr(0, x), w) ||
      !ParseSide(std::string_view(text).substr(x + 1), h))
    return false;
  width = w;
  height = h;
  return true;
}

std::optional<int> Parse(int argc, char** argv, Options& options) {
  CLI::App cli{"Quiver: a first-person archery game"};
  cli.set_version_flag("--version", "quiver " + Engine::Application::Version());
  cli.add_flag("--headless", options.Headless, "Run without a window, sound device or input");
  cli.add_option("--scene", options.Scene, "Scene to open (assets/scenes/<NAME>.json)");
  // The default of -1 lies outside this range, so a negative Frames means that the option was not
  // given.
  cli.add_option("--frames", options.Frames, "Stop after N frames")->check(CLI::Range(0, 2000000000));
  cli.add_option("--fixed-dt", options.FixedDelta, "Advance every frame by S seconds instead of the clock")
      ->check(CLI::Validator(CheckFixedDelta, "SECONDS"));
  // An optional keeps seed 0 distinct from no seed at all.
  cli.add_option("--seed", options.Seed, "Seed of the random generator");
  cli.add_option("--data-dir", options.DataDir, "Directory of the settings and profile files");
  cli.add_option("--log-level", options.LogLevel, "info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "warn", "error", "off"}));
  cli.add_option("--screenshot", options.Screenshot, "Draw the frames, then write a PNG to FILE");
  cli.add_flag("--no-interface", options.NoInterface, "Draw the scene without its interface on top");
  cli.add_option("--safe-area", options.SafeArea,
                 "Simulated safe area as LEFT,TOP,RIGHT,BOTTOM insets in pixels");
  cli.add_option("--input", options.Input, "Replay scripted input from FILE")->check(CLI::ExistingFile);
  // One option fills two integers, so its text waits here until parsing has succeeded.
  std::string window;
  cli.add_option("--window", window, "Window size in pixels as WIDTHxHEIGHT (for example 844x390)")
      ->check(CLI::Validator(CheckWindow, "WIDTHxHEIGHT"));
  cli.add_option("--ui-dump", options.UiDump,
                 "At the end of the run, write every canvas's widget tree as JSON to FILE");
  cli.add_flag("--fullscreen", options.FullScreen, "Start in full screen (F11 toggles it)");
  // The match is case-sensitive, so "low" is refused. main treats whatever is not Low or Medium as
  // High and relies on this list.
  cli.add_option("--quality", options.Quality, "Graphics quality for this run: Low, Medium or High")
      ->check(CLI::IsMember({"Low", "Medium", "High"}));
  cli.add_option("--language", options.Language, "Language for this run: en, tr, de or ru")
      ->check(CLI::IsMember({"en", "tr", "de", "ru"}));
  cli.add_flag("--print-settings", options.PrintSettings, "Print the settings file as JSON and exit");
  cli.add_flag("--print-profile", options.PrintProfile, "Print the deciphered profile as JSON and exit");
  cli.add_flag("--validate", options.Validate,
               "Check every scene, template and data table, print one line per fault and exit (1 when any)");
  // The pointer is kept because a bare --autoplay leaves the same empty string as no --autoplay;
  // only its count tells them apart.
  CLI::Option* autoplay =
      cli.add_option("--autoplay", options.Autoplay,
                     "Let the bot play the level (\"play\", the default), play aiming at far soldiers' heads "
                     "(\"heads\", for pictures of the follow camera), stand still (\"idle\") or play from "
                     "what the screen shows, by touch (\"screen\")")
          ->expected(0, 1)
          ->check(CLI::IsMember({"play", "idle", "heads", "screen"}));
  cli.add_option("--bake-navigation", options.BakeNavigation,
                 "Write the navigation mesh of every scene that opens to DIR/<scene>.navmesh");
  cli.add_option("--bake-models", options.BakeModels,
                 "Import every glTF model under DIR, write its cache beside it and exit");
  cli.add_option("--record", options.Record, "Write every frame's input to FILE in the --input format");
  cli.add_option("--analytics-url", options.AnalyticsUrl,
                 "Send analytics events to this collector (http or https)")
      ->check([](const std::string& url) {
        // rfind with position 0 matches only at the start of the text.
        return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0
                   ? std::string()
                   : std::string("an http:// or https:// address");
      });
  cli.add_flag("--analytics-check-fail", options.AnalyticsCheckFail,
               "Debug: the analytics dependency check fails, so the game runs without analytics");
  cli.add_option("--crash-test", options.CrashTest,
                 "Debug: crash a few frames in, with a fatal signal or an uncaught exception")
      ->check(CLI::IsMember({"signal", "exception"}));
  // The help and version exceptions derive from ParseError, so their handlers must come first or
  // both would end with code 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    // The reason and where to look; the whole help would bury the one line that matters.
    std::cerr << "quiver: " << e.what() << "\n"
              << "Run 'quiver --help' for the rest of the options.\n";
    return 2;
  }
  // Done after parsing, so that --help or a mistake in another option creates no directory.
  if (!options.DataDir.empty()) {
    if (const std::string problem = CheckDataDirectory(options.DataDir); !problem.empty()) {
      std::cerr << "quiver: --data-dir: " << problem << "\n";
      return 2;
    }
  }
  // The result can be ignored because CheckWindow has already accepted this text.
  if (!window.empty()) ParseWindowSize(window, options.WindowWidth, options.WindowHeight);
  // A bare --autoplay plays.
  if (autoplay->count() > 0 && options.Autoplay.empty()) options.Autoplay = "play";
  return std::nullopt;
}

} // namespace App
