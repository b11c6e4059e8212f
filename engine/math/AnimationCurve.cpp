/*
 * Keeps keyframes in strictly increasing time order and samples the curve between them. The
 * constructor and AddKey(const Keyframe&) both maintain that order, the former through SetKeys,
 * and Evaluate depends on it for its binary search and for a segment length above zero. The static
 * builders only choose tangents and pass their keys to the constructor.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // The stable sort leaves keys of equal time in the order given, so unique keeps the first one
  // supplied. An unstable sort could let another survive.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
  keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time == b.Time; }),
             keys.end());
  _keys = std::move(keys);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(_keys.begin(), _keys.end(), key.Time,
                             [](const Keyframe& k, float t) { return k.Time < t; });
  if (it != _keys.end() && it->Time == key.Time) return -1;
  // Inserting may reallocate and invalidate the old iterator, so the index is taken from the
  // returned one.
  it = _keys.insert(it, key);
  return static_cast<int>(it - _keys.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  _keys.erase(_keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().Time) return _keys.front().Value;
  if (time >= _keys.back().Time) return _keys.back().Value;
  // First key strictly after `time`; the segment starts one before it.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.Time; });
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  // This test must precede the blend: at s = 0 an infinite OutTangent would be multiplied by zero
  // and give NaN.
  if (std::isinf(k0.OutTangent) || std::isinf(k1.InTangent)) return k0.Value;
  float dt = k1.Time - k0.Time;
  float s = (time - k0.Time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt below. Linear(0,
  // 0, 2, 10) at time 0.5 has s = 0.25 and slope 5, and 1.40625 + 1.5625 - 0.46875 gives 2.5.
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * k0.Value + h10 * dt * k0.OutTangent + h01 * k1.Value + h11 * dt * k1.InTangent;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return EaseInOut(timeStart, value, timeEnd, value);
}

}  // namespace Engine
