#include "app/CommandLine.h"

#include "engine/core/Application.h"

#include <CLI/CLI.hpp>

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
  cli.add_flag("--print-settings", options.PrintSettings, "Print the settings file as JSON and exit");
  cli.add_flag("--print-profile", options.PrintProfile, "Print the deciphered profile as JSON and exit");
  cli.add_option("--analytics-url", options.AnalyticsUrl,
                 "Send analytics events to this collector (http or https)")
      ->check([](const std::string& url) {
        return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0
                   ? std::string()
                   : std::string("an http:// or https:// address");
      });
  cli.add_flag("--analytics-check-fail", options.AnalyticsCheckFail,
               "Debug: the analytics dependency check fails, so the game runs without analytics");
  cli.add_option("--crash-test", options.CrashTest,
                 "Debug: crash a few frames in, with a fatal signal or an uncaught exception")
      ->check(CLI::IsMember({"signal", "exception"}));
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
