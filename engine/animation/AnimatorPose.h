#pragma once
// Engine internals of the Animator: the transforms and channels its clips animate, their rest
// values, and the blend of two states' poses written back to the transforms. Channels a state's
// clip does not animate take their rest values, so every state fully defines the pose.
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine {

class AnimationClip;
class AnimatorController;
class Transform;

class AnimatorPose {
public:
  // Finds the clips' targets below root (missing paths are reported once, with `owner`) and takes
  // their current local values as the rest pose.
  void Bind(Transform& root, const AnimatorController& controller, const std::string& owner);
  void Unbind();
  bool IsBound() const { return _bound; }

  // Samples state a at clipTimeA (and b at clipTimeB, blended in by weight 0..1) and writes the
  // result to the transforms.
  void Apply(int stateA, float clipTimeA, int stateB, float clipTimeB, float weight);

private:
  enum class Kind { Position, Rotation, Scale };
  struct Binding {
    Ref<Transform> Target;
    Kind Channel = Kind::Position;
    Vector3 RestVector{0.0f};
    Quaternion RestRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  void Sample(int state, float clipTime, std::vector<Vector3>& vectors, std::vector<Quaternion>& rotations) const;

  bool _bound = false;
  std::vector<Binding> _bindings;
  std::vector<const AnimationClip*> _clips;       // per state; null without a clip
  // Per state, per track: binding index or -1. May hold more (emptied) lists than there are states.
  std::vector<std::vector<int>> _trackBindings;
  std::vector<Vector3> _vectorsA, _vectorsB;
  std::vector<Quaternion> _rotationsA, _rotationsB;
};

} // namespace Engine
