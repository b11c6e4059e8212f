#include "app/CommandLine.h"

#include "engine/core/Application.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace App {

std::optional<int> Parse(int argc, char** argv, Options& options) {
  CLI::App cli{"Quiver: a first-person archery game"};
  cli.set_version_flag("--version", "quiver " + Engine::Application::Version());
  cli.add_flag("--headless", options.Headless, "Run without a window, sound device or input");
  cli.add_option("--scene", options.Scene, "Scene to open (assets/scenes/<NAME>.json)");
  cli.add_option("--frames", options.Frames, "Stop after N frames")->check(CLI::Range(0, 2000000000));
  cli.add_option("--fixed-dt", options.FixedDelta, "Advance every frame by S seconds instead of the clock")
      ->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.Seed, "Seed of the random generator");
  cli.add_option("--data-dir", options.DataDir, "Directory of the settings and profile files");
  cli.add_option("--log-level", options.LogLevel, "info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "warn", "error", "off"}));
  cli.add_option("--screenshot", options.Screenshot, "Draw the frames, then write a PNG to FILE");
  cli.add_option("--safe-area", options.SafeArea,
                 "Simulated safe area as LEFT,TOP,RIGHT,BOTTOM insets in pixels");
  cli.add_option("--input", options.Input, "Replay scripted input from FILE");
  cli.add_option("--ui-dump", options.UiDump,
                 "At the end of the run, write every canvas's widget tree as JSON to FILE");
  cli.add_flag("--fullscreen", options.FullScreen, "Start in full screen (F11 toggles it)");
  cli.add_option("--window-size", options.WindowSize, "Window (and headless screen) size as WIDTHxHEIGHT")
      ->check([](const std::string& text) {
        int w = 0, h = 0;
        char x = 0;
        return std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w > 0 &&
                       h > 0
                   ? std::string()
                   : std::string("expected WIDTHxHEIGHT, e.g. 2340x1080");
      });
  cli.add_option("--quality", options.Quality, "Graphics quality for this run: Low, Medium or High")
      ->check(CLI::IsMember({"Low", "Medium", "High"}));
  cli.add_flag("--print-settings", options.PrintSettings, "Print the settings file as JSON and exit");
  cli.add_flag("--print-profile", options.PrintProfile, "Print the deciphered profile as JSON and exit");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "quiver: " << e.what() << "\n\n" << cli.help();
    return 2;
  }
  return std::nullopt;
}

} // namespace App
