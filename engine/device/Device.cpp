/*
 * Answers the game's questions about its device from one shared state, and hands the hardware work
 * to whichever backend is installed. The platform is the one fixed at build time unless an
 * override is set, and the name and mobile checks both go through that choice, so they follow the
 * override too. Installing a backend passes the remembered never-sleep wish on to it, so the order
 * of the two calls does not matter.
 */
#include "engine/device/Device.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceLanguage.h"

#include <optional>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Engine {

namespace {
struct DeviceState {
  std::unique_ptr<DeviceBackend> Backend = std::make_unique<DeviceBackend>();
  std::optional<RuntimePlatform> PlatformOverride;
  std::optional<std::string> Language;
};

// The state is built on first use, so calls made while other files' statics are still initialising
// find it ready.
DeviceState& S() {
  static DeviceState state;
  return state;
}

const bool s_reset = [] {
  // Tests start from the null device; a window backend installed by a test is its own to remove.
  Application::RegisterResetHook([] { Device::ResetState(); });
  return true;
}();

constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
  return RuntimePlatform::IOS;
#else
  return RuntimePlatform::MacOS;
#endif
#elif defined(_WIN32)
  return RuntimePlatform::Windows;
#else
  return RuntimePlatform::Linux;
#endif
}
} // namespace

RuntimePlatform Device::Platform() { return S().PlatformOverride.value_or(BuildPlatform()); }

std::string Device::PlatformName() {
  switch (Platform()) {
  case RuntimePlatform::Linux:
    return "Linux";
  case RuntimePlatform::Windows:
    return "Windows";
  case RuntimePlatform::MacOS:
    return "macOS";
  case RuntimePlatform::Android:
    return "Android";
  case RuntimePlatform::IOS:
    return "iOS";
  }
  return "Linux";
}

bool Device::IsMobilePlatform() {
  const RuntimePlatform p = Platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IOS;
}

void Device::SetPlatformOverride(RuntimePlatform platform) { S().PlatformOverride = platform; }
void Device::ClearPlatformOverride() { S().PlatformOverride.reset(); }

const std::string& Device::Language() {
  // Looked up once and kept: later changes to the environment go unseen until ResetState clears
  // the value. An override fills the same slot, so it skips the lookup.
  if (!S().Language) S().Language = DeviceLanguage::FromEnvironment();
  return *S().Language;
}

void Device::SetLanguageOverride(const std::string& name) { S().Language = name; }

void Device::Vibrate() {
  ++s_vibrations;
  if (!S().Backend->Vibrate()) Log::Info("Vibrate");
}

void Device::SetNeverSleep(bool neverSleep) {
  s_neverSleep = neverSleep;
  S().Backend->SetNeverSleep(neverSleep);
}

std::string Device::ApplicationVersion() { return Application::Version(); }

void Device::Quit() { Application::Quit(); }

void Device::SetBackend(std::unique_ptr<DeviceBackend> backend, bool headless) {
  // A null backend becomes the do-nothing base class, which is why callers use Backend without a
  // null check.
  S().Backend = backend ? std::move(backend) : std::make_unique<DeviceBackend>();
  s_headless = headless;
  S().Backend->SetNeverSleep(s_neverSleep);
}

void Device::Reset() {
  SetBackend(nullptr, true);
  ResetState();
}

void Device::ResetState() {
  s_vibrations = 0;
  s_neverSleep = false;
  S().PlatformOverride.reset();
  S().Language.reset();
}

} // namespace Engine
