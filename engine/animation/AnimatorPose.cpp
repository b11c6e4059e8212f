/*
 * Poses a transform hierarchy from the clips of one or two animation states. Bind turns each clip
 * track into an index into one shared list of bindings, a binding being a transform plus a
 * channel, and records rest values. Apply then samples each state into its own buffers, laid out
 * in binding order, blends them entry by entry and writes the result to the transforms. Bind must
 * come before Apply, which does nothing while unbound.
 */
#include "engine/animation/AnimatorPose.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <set>

namespace Engine {

// Rest values are read from the transforms as they stand at this call, and Unbind does not move
// anything back, so the moment of binding decides the rest pose.
void AnimatorPose::Bind(Transform& root, const AnimatorController& controller, const std::string& owner) {
  Unbind();
  std::set<std::string> missing;
  auto bindingFor = [&](const AnimationTrack& track) -> int {
    Transform* target = track.Path.empty() ? &root : root.Find(track.Path);
    if (!target) {
      if (missing.insert(track.Path).second)
        Log::Warning("Animator on \"{}\": no child \"{}\" to animate", owner, track.Path);
      return -1;
    }
    // Any channel that is neither rotation nor scale is treated as position.
    const Kind kind = track.IsRotation() ? Kind::Rotation
                      : track.Channel == AnimationChannel::LocalScale ? Kind::Scale
                                                                       : Kind::Position;
    // Tracks from different states that drive the same transform and channel share one binding,
    // which lets Apply blend them by index.
    for (size_t i = 0; i < _bindings.size(); ++i)
      if (_bindings[i].Target.Get() == target && _bindings[i].Channel == kind) return static_cast<int>(i);
    Binding b;
    b.Target = Ref<Transform>(target);
    b.Channel = kind;
    b.RestVector = kind == Kind::Scale ? target->LocalScale() : target->LocalPosition();
    b.RestRotation = target->LocalRotation();
    _bindings.push_back(b);
    return static_cast<int>(_bindings.size() - 1);
  };

  // A pooled soldier binds again each time it comes back: the per-state lists keep their storage.
  if (_trackBindings.size() < controller.States.size()) _trackBindings.resize(controller.States.size());
  for (size_t s = 0; s < controller.States.size(); ++s) {
    const AnimatorState& state = controller.States[s];
    // Raw pointers: the controller must keep its clips alive, with their track lists unchanged,
    // for as long as the pose is bound.
    _clips.push_back(state.Clip.get());
    std::vector<int>& map = _trackBindings[s];
    map.clear();
    if (state.Clip)
      for (const AnimationTrack& track : state.Clip->Tracks) map.push_back(bindingFor(track));
  }
  // Sample writes to these buffers by binding index without growing them, so they must be sized
  // after the last binding is added.
  _vectorsA.resize(_bindings.size());
  _vectorsB.resize(_bindings.size());
  _rotationsA.resize(_bindings.size());
  _rotationsB.resize(_bindings.size());
  _bound = true;
}

void AnimatorPose::Unbind() {
  _bound = false;
  _bindings.clear();
  _clips.clear();
  for (std::vector<int>& map : _trackBindings) map.clear();
  _vectorsA.clear();
  _vectorsB.clear();
  _rotationsA.clear();
  _rotationsB.clear();
}

// Starts from the rest pose and lays the state's tracks over it. A state of -1, or one without a
// clip, therefore gives the plain rest pose.
void AnimatorPose::Sample(int state, float clipTime, std::vector<Vector3>& vectors,
                          std::vector<Quaternion>& rotations) const {
  for (size_t i = 0; i < _bindings.size(); ++i) {
    vectors[i] = _bindings[i].RestVector;
    rotations[i] = _bindings[i].RestRotation;
  }
  // The range test uses _clips because _trackBindings may be longer than the current controller's
  // state list.
  if (state < 0 || static_cast<size_t>(state) >= _clips.size() || !_clips[static_cast<size_t>(state)]) return;
  const AnimationClip& clip = *_clips[static_cast<size_t>(state)];
  const std::vector<int>& map = _trackBindings[static_cast<size_t>(state)];
  for (size_t t = 0; t < clip.Tracks.size(); ++t) {
    const int b = map[t];
    // The track's target was not found by Bind; the -1 keeps map in step with clip.Tracks.
    if (b < 0) continue;
    const AnimationTrack& track = clip.Tracks[t];
    const size_t bi = static_cast<size_t>(b);
    if (track.IsRotation()) rotations[bi] = track.SampleRotation(clipTime, rotations[bi]);
    else vectors[bi] = track.SampleVector(clipTime, vectors[bi]);
  }
}

// With no second state or a weight of 0, state A is written alone. Otherwise weight is the share
// of B: positions 0 and 4 at weight 0.25 give 1. Nothing here clamps weight, so the caller keeps
// it within 0..1.
void AnimatorPose::Apply(int stateA, float clipTimeA, int stateB, float clipTimeB, float weight) {
  if (!_bound || _bindings.empty()) return;
  Sample(stateA, clipTimeA, _vectorsA, _rotationsA);
  const bool blend = stateB >= 0 && weight > 0.0f;
  if (blend) Sample(stateB, clipTimeB, _vectorsB, _rotationsB);
  for (size_t i = 0; i < _bindings.size(); ++i) {
    Transform* t = _bindings[i].Target.Get();
    // A target that is gone is skipped; the others are still posed.
    if (!t) continue;
    switch (_bindings[i].Channel) {
    case Kind::Rotation: {
      const Quaternion q = blend ? Quat::Slerp(_rotationsA[i], _rotationsB[i], weight) : _rotationsA[i];
      // The setters run only when the value differs, so a pose that holds still writes nothing.
      if (t->LocalRotation() != q) t->SetLocalRotation(q);
      break;
    }
    case Kind::Position: {
      const Vector3 v = blend ? Vec3::LerpUnclamped(_vectorsA[i], _vectorsB[i], weight) : _vectorsA[i];
      if (t->LocalPosition() != v) t->SetLocalPosition(v);
      break;
    }
    case Kind::Scale: {
      const Vector3 v = blend ? Vec3::LerpUnclamped(_vectorsA[i], _vectorsB[i], weight) : _vectorsA[i];
      if (t->LocalScale() != v) t->SetLocalScale(v);
      break;
    }
    }
  }
}

} // namespace Engine
