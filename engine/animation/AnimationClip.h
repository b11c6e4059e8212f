#pragma once
// A clip: keyframed local position, rotation and scale of the animated object and of its
// descendants found by name path ("Body/Arm"). A data asset (Resources::Load<AnimationClip>, e.g.
// "Animation/Clips/Walk") or written inline in a controller:
//
//   {"length": 1.0, "loop": true, "tracks": [
//     {"path": "Arm", "property": "localPosition", "keys": [[0, 0,1,0], [0.5, 0,1.2,0]]},
//     {"path": "Arm", "property": "localRotation", "keys": [[0, 0,0,0,1], [1, 0,0.7071,0,0.7071]]},
//     {"path": "", "property": "localEulerAngles", "interpolation": "smooth", "keys": [[0, 0,0,0], [1,
//     0,360,0]]},
//     {"path": "Bow", "property": "localScale", "curves": {"y": [[0, 1, 0, 0], [0.3, 1.2, 0, 0]]}}]}
//
// Keys are [time, values...] (or {"time": t, "value": [...]}); localRotation keys hold a quaternion
// (x, y, z, w) or Euler degrees (pitch, heading, roll) and blend along the shorter arc. Interpolation is
// "linear" (default), "smooth" or "constant"; "curves" gives per-axis AnimationCurves with their own
// tangents instead, and axes without a curve keep the object's own value.
#include "engine/assets/Resources.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <nlohmann/json_fwd.hpp>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class AnimationChannel { LocalPosition, LocalRotation, LocalEulerAngles, LocalScale };

struct AnimationTrack {
  std::string Path;
  AnimationChannel Channel = AnimationChannel::LocalPosition;
  // Position, scale and Euler tracks: one curve per axis, where present.
  AnimationCurve Axes[3];
  bool HasAxis[3] = {false, false, false};
  // Rotation tracks.
  std::vector<float> RotationTimes;
  std::vector<Quaternion> Rotations;
  bool RotationSteps = false;
  // The last Euler angles turned into a rotation and the result: a third of the asks repeat the
  // last angles (held keys, constant curves, soldiers on the same clip at the same time).
  mutable Vector3 LastEuler{std::numeric_limits<float>::quiet_NaN()};
  mutable Quaternion LastEulerRotation{1.0f, 0.0f, 0.0f, 0.0f};

  bool IsRotation() const {
    return Channel == AnimationChannel::LocalRotation || Channel == AnimationChannel::LocalEulerAngles;
  }
  // `rest` supplies the axes the track does not animate.
  Vector3 SampleVector(float time, const Vector3& rest) const;
  Quaternion SampleRotation(float time, const Quaternion& rest) const;
};

class AnimationClip {
public:
  std::string Name;
  float Length = 0.0f; // seconds; the last key's time unless given
  bool Loop = false;
  std::vector<AnimationTrack> Tracks;

  // Malformed tracks are skipped with an error line naming `source`.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc, const std::string& source);
};

template <> struct ResourceLoader<AnimationClip> {
  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<AnimationClip> Load(const std::string& file);
};

} // namespace Engine
