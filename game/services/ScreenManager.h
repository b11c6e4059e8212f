#pragma once

// Records the screen's native size and safe area when it is created, applies the graphics
// quality (frame rate, render resolution, texture size and the renderer's own quality level) and
// offers the scale formula the menus fit their layout with. A persistent singleton.

#include "game/core/Singleton.h"
#include "game/services/GraphicsQuality.h"

#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine {
class RectTransform;
}

namespace Utils {

class ScreenManager : public Game::Core::Singleton<ScreenManager> {
public:
  static constexpr const char* QualifiedName = "Utils.ScreenManager";

  // What one quality level asks of the device.
  struct QualitySettings {
    int FrameRate = 60;
    int Width = 0, Height = 0;
    int TextureMipsDropped = 0;
  };

  std::int32_t DefaultWidth = 0;
  std::int32_t DefaultHeight = 0;
  Engine::Vector2 SafeAreaAnchorMin{0.0f, 0.0f};
  Engine::Vector2 SafeAreaAnchorMax{1.0f, 1.0f};

  void Awake() override;

  // Applies the level and stores it in the settings (saved at once); an unknown level changes
  // nothing but is still saved. Phones go to full screen; on the desktop the window stays as the
  // player left it (F11, --fullscreen).
  void SetQuality(Data::GraphicsQuality quality);
  // What SetQuality applies for a native screen of that size; none for an unknown level.
  static bool SettingsFor(Data::GraphicsQuality quality, int defaultWidth, int defaultHeight,
                          QualitySettings& out);

  // Recomputes the safe-area anchors from the platform's safe area.
  void CalculateSafeAreaAnchors();
  // Sets a safe-area container's anchors to the current safe area (and its offsets to zero).
  void FitToSafeArea(Engine::RectTransform& container) const;

  // (width / ref.x)^(1 - match) * (height / ref.y)^match.
  static float GetScaleRatio(float width, float height, Engine::Vector2 referenceResolution,
                             float matchWidthOrHeight);
};

} // namespace Utils
