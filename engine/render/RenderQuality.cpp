/*
 * Keeps one process-wide quality record, which Apply replaces and Current hands to drawing. While
 * an override is set, Apply returns without effect, so SetOverride has to work around its own
 * lock.
 */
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
  switch (level) {
  case Low:
    q.Level = Low;
    q.ShadowMapSize = 0;
    q.Samples = 1;
    q.RenderHeightCap = 1280;
    q.TextureMipDrop = 2;
    break;
  case Medium:
    q.Level = Medium;
    q.ShadowMapSize = 1024;
    q.Samples = 2;
    q.RenderHeightCap = 1920;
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
