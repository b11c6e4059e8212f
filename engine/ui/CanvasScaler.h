#pragma once
// Sets the size of a root canvas's units for the screen: with ScaleWithScreenSize a canvas laid
// out for ReferenceResolution keeps its proportions on other screens, matching the width (0), the
// height (1) or a blend (the factor grows with the geometric blend of the two axis ratios).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Engine {

enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Behaviour {
public:
  UiScaleMode ScaleMode = UiScaleMode::ScaleWithScreenSize;
  Vector2 ReferenceResolution{1920.0f, 1080.0f};
  float MatchWidthOrHeight = 0.0f;
  // Used by ConstantPixelSize.
  float ConstantScaleFactor = 1.0f;

  // Screen pixels per canvas unit on a screen of that size.
  float ComputeScaleFactor(float screenWidth, float screenHeight) const;
  // (width / ref.x)^(1 - match) * (height / ref.y)^match.
  static float ScaleRatio(float screenWidth, float screenHeight, Vector2 referenceResolution, float match);
};

} // namespace Engine
