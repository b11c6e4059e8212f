#pragma once
// A 1D curve of keyframes evaluated with cubic Hermite segments; used for designer-authored
// easing, sway and intensity profiles. Outside the key range the curve holds its end values.
#include <vector>

namespace Engine {

struct Keyframe {
  float Time = 0.0f;
  float Value = 0.0f;
  // Slopes (value per unit time) arriving at and leaving the key. An infinite slope on either
  // side of a segment makes it a step that holds the left key's value.
  float InTangent = 0.0f;
  float OutTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time, float value) : Time(time), Value(value) {}
  constexpr Keyframe(float time, float value, float inTangent, float outTangent)
      : Time(time), Value(value), InTangent(inTangent), OutTangent(outTangent) {}
};

class AnimationCurve {
public:
  AnimationCurve() = default;
  // Keys are sorted by time; of keys sharing a time only the first is kept.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  const std::vector<Keyframe>& Keys() const { return _keys; }
  void SetKeys(std::vector<Keyframe> keys);
  int Length() const { return static_cast<int>(_keys.size()); }

  // Inserts in time order and returns the key's index, or -1 when a key already sits at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);
  // Out-of-range indices are ignored.
  void RemoveKey(int index);

  // 0 for an empty curve; the only key's value for a single key.
  float Evaluate(float time) const;

  // A straight line between the two points (a single key if the times coincide).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat at both ends, eased in between.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

private:
  std::vector<Keyframe> _keys;
};

}  // namespace Engine
