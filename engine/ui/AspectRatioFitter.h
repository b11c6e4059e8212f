#pragma once
// Keeps a widget at a fixed aspect ratio inside its parent: FitInParent shows all of it (bars at
// two sides), EnvelopeParent covers the parent completely (cut at two sides) - a background
// picture that must fill screens from 16:9 to 21:9 without being stretched.
#include "engine/core/Component.h"

namespace Engine {

enum class AspectMode { FitInParent, EnvelopeParent };

class AspectRatioFitter final : public Behaviour {
public:
  AspectMode Mode = AspectMode::EnvelopeParent;
  float AspectRatio = 16.0f / 9.0f; // width / height

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  // Sizes the widget for its parent's current rectangle.
  void Apply();
};

} // namespace Engine
