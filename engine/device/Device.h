#pragma once
// What the game asks of the device it runs on: the platform, the device language, vibration,
// keeping the screen awake, the application version and quitting. The platform layer installs a
// backend (the SDL window, or the null device of headless runs) that does the hardware part.
#include <memory>
#include <string>

namespace Engine {

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IOS };

// The hardware side of the device API.
class DeviceBackend {
public:
  virtual ~DeviceBackend() = default;
  // True when the device actually buzzed; false makes the caller write the log line instead.
  virtual bool Vibrate() { return false; }
  virtual void SetNeverSleep(bool) {}
};

class Device {
public:
  static RuntimePlatform Platform();
  // "Linux", "Windows", "macOS", "Android", "iOS".
  static std::string PlatformName();
  static bool IsMobilePlatform();
  // For tests and for trying the touch-phone paths on a desktop.
  static void SetPlatformOverride(RuntimePlatform platform);
  static void ClearPlatformOverride();

  // The device language as an English name ("English", "Turkish", ...), read once from the
  // environment; "English" when unknown.
  static const std::string& Language();
  static void SetLanguageOverride(const std::string& name);

  // One short buzz; without a vibration motor the line "Vibrate" goes to the log.
  static void Vibrate();
  static int VibrationCount() { return s_vibrations; }

  // Keeps the screen from dimming or locking while the game runs.
  static void SetNeverSleep(bool neverSleep);
  static bool NeverSleep() { return s_neverSleep; }

  static std::string ApplicationVersion();
  // Ends the run at the end of the current frame.
  static void Quit();

  // True while the null device is installed (headless runs, tests).
  static bool IsHeadless() { return s_headless; }
  static void SetBackend(std::unique_ptr<DeviceBackend> backend, bool headless);
  // Back to the null device with nothing overridden.
  static void Reset();
  // Clears counters and overrides but keeps the installed backend (between tests).
  static void ResetState();

private:
  static inline int s_vibrations = 0;
  static inline bool s_neverSleep = false;
  static inline bool s_headless = true;
};

} // namespace Engine
