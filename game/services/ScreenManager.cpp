/*
 * Turns a graphics quality into a frame rate, a render size and renderer settings, and relates
 * layouts to the screen. Awake must run before SetQuality: it records the native size, and every
 * level is computed from that record, not from the current resolution, so going from low back to
 * high restores the full size. SettingsFor only calculates, while SetQuality applies the result
 * and stores the choice. The safe-area anchors are a snapshot that FitToSafeArea copies into a
 * container.
 */
#include "game/services/ScreenManager.h"

#include "game/services/InterlevelData.h"
#include "game/services/ServicesLog.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Utils {

namespace {
// Heights the render resolution is capped at for the low and medium levels.
constexpr float LowHeightCap = 1280.0f;
constexpr float MediumHeightCap = 1920.0f;

// Scales both sides by one factor, which keeps the aspect ratio, and never enlarges because the
// factor stops at 1. A 1440 x 2560 screen with the cap 1280 gets the factor 0.5 and becomes 720 x
// 1280. The floor of 1 on the height avoids a division by zero.
void Capped(float cap, int width, int height, ScreenManager::QualitySettings& out) {
  const float s = std::clamp(cap / static_cast<float>(std::max(1, height)), 0.0f, 1.0f);
  out.Width = static_cast<int>(static_cast<float>(width) * s);
  out.Height = static_cast<int>(static_cast<float>(height) * s);
}
} // namespace

void ScreenManager::Awake() {
  DefaultWidth = Engine::Screen::Width();
  DefaultHeight = Engine::Screen::Height();
  CalculateSafeAreaAnchors();
  Engine::Device::SetNeverSleep(true);
  Engine::DontDestroyOnLoad(GetGameObject());
}

bool ScreenManager::SettingsFor(Data::GraphicsQuality quality, int defaultWidth, int defaultHeight,
                                QualitySettings& out) {
  switch (quality) {
  case Data::GraphicsQuality::Low:
    out.FrameRate = 45;
    Capped(LowHeightCap, defaultWidth, defaultHeight, out);
    out.TextureMipsDropped = 2;
    return true;
  case Data::GraphicsQuality::Medium:
    out.FrameRate = 60;
    Capped(MediumHeightCap, defaultWidth, defaultHeight, out);
    out.TextureMipsDropped = 1;
    return true;
  case Data::GraphicsQuality::High:
    out.FrameRate = 60;
    out.Width = defaultWidth;
    out.Height = defaultHeight;
    out.TextureMipsDropped = 0;
    return true;
  }
  // A value outside the three levels ends here with `out` untouched.
  return false;
}

void ScreenManager::SetQuality(Data::GraphicsQuality quality) {
  QualitySettings settings;
  if (SettingsFor(quality, DefaultWidth, DefaultHeight, settings)) {
    Engine::Application::SetTargetFrameRate(settings.FrameRate);
    Engine::Screen::SetResolution(settings.Width, settings.Height);
    // Shadows, multisampling and the textures' dropped mip levels follow the same level.
    Engine::RenderQuality::ApplyLevel(static_cast<int>(quality));
    if (Engine::Device::IsMobilePlatform()) Engine::Screen::SetFullScreen(true);
  } else {
    LogError("Unknown graphics quality " + std::to_string(static_cast<int>(quality)));
  }
  auto* holder = Data::InterlevelData::Current();
  // Without a settings record the level has still been applied above; only the storing is skipped.
  if (holder == nullptr || !holder->ApplicationConfig) return;
  // This second call serves only as a test that the level is known, so an unknown number never
  // replaces the stored one.
  if (SettingsFor(quality, DefaultWidth, DefaultHeight, settings))
    holder->ApplicationConfig->Quality = quality;
  holder->ApplicationConfig->Save();
}

void ScreenManager::CalculateSafeAreaAnchors() {
  const Engine::Rect area = Engine::Screen::SafeArea();
  const float width = static_cast<float>(std::max(1, Engine::Screen::Width()));
  const float height = static_cast<float>(std::max(1, Engine::Screen::Height()));
  // Anchors are fractions of the screen: on a height of 2000, an area from 100 to 1900 gives 0.05
  // and 0.95.
  SafeAreaAnchorMin = {area.x / width, area.y / height};
  SafeAreaAnchorMax = {(area.x + area.width) / width, (area.y + area.height) / height};
}

void ScreenManager::FitToSafeArea(Engine::RectTransform& container) const {
  container.SetAnchors(SafeAreaAnchorMin, SafeAreaAnchorMax);
  container.SetOffsetMin({0.0f, 0.0f});
  container.SetOffsetMax({0.0f, 0.0f});
}

float ScreenManager::GetScaleRatio(float width, float height, Engine::Vector2 referenceResolution,
                                   float matchWidthOrHeight) {
  // A weighted geometric mean of the two ratios: match 0 uses the width alone and 1 the height
  // alone. With ratios 4 and 1, a match of 0.5 gives 2.
  return std::pow(width / referenceResolution.x, 1.0f - matchWidthOrHeight) *
         std::pow(height / referenceResolution.y, matchWidthOrHeight);
}

} // namespace Utils

QUIVER_TYPE(Utils::ScreenManager, "Utils.ScreenManager") { type.Base<Engine::Behaviour>(); }
