#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace Engine {

namespace {
struct QualityState {
  RenderQuality Current;
  std::optional<int> Override;
};

QualityState& S() {
  static QualityState state;
  return state;
}
} // namespace

RenderQuality RenderQuality::ForLevel(int level) {
  RenderQuality q;
#ifdef QUIVER_WEB
  // A phone's browser draws the page at its device pixel ratio (3 on many phones: 1170 pixels of
  // height in landscape), which its GPU cannot fill at a steady rate through WebGL: the quality
  // caps the picture's height lower than on the desktop, and the page shows it scaled up.
  const int heightCaps[] = {540, 720, 1080};
  q.RenderHeightCap = heightCaps[std::clamp(level, 0, 2)];
#endif
  switch (level) {
  case Low:
    q.Level = Low;
    q.ShadowMapSize = 0;
    q.Samples = 1;
#ifndef QUIVER_WEB
    q.RenderHeightCap = 1280;
#endif
    q.TextureMipDrop = 2;
    break;
  case Medium:
    q.Level = Medium;
    q.ShadowMapSize = 1024;
    q.Samples = 2;
#ifndef QUIVER_WEB
    q.RenderHeightCap = 1920;
#endif
    q.TextureMipDrop = 1;
    break;
  default:
    break; // High: the defaults
  }
  return q;
}

void RenderQuality::RenderResolution(int nativeWidth, int nativeHeight, int& width, int& height) const {
  width = nativeWidth;
  height = nativeHeight;
  if (RenderHeightCap <= 0 || nativeHeight <= 0) return;
  // The upper bound of 1 prevents enlarging. A 1280x2560 screen with a cap of 1280 gives s = 0.5
  // and 640x1280.
  const double s = std::clamp(static_cast<double>(RenderHeightCap) / nativeHeight, 0.0, 1.0);
  width = static_cast<int>(nativeWidth * s);
  height = static_cast<int>(nativeHeight * s);
}

void RenderQuality::Apply(const RenderQuality& quality) {
  QualityState& s = S();
  if (s.Override) return;
  s.Current = quality;
}

const RenderQuality& RenderQuality::Current() { return S().Current; }

void RenderQuality::SetOverride(std::optional<int> level) {
  QualityState& s = S();
  // The pin is lifted first, or Apply would refuse the new level, and is set again last. Passing
  // nullopt leaves Current as it was until the next Apply.
  s.Override = std::nullopt;
  if (level) Apply(ForLevel(*level));
  s.Override = level;
}

std::optional<int> RenderQuality::Override() { return S().Override; }

} // namespace Engine
