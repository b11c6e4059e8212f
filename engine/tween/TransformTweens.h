/*
 * Each function builds a To tween from a getter and a setter on the transform, then passes it
 * through Bind. The lambdas hold the transform by reference, so the target set in Bind matters:
 * Tween checks it before evaluating and dies instead once the object is gone.
 */
#pragma once
// Tweens of a transform's pose; each dies with the transform's object.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Engine::Tweens {

inline TweenHandle Bind(TweenHandle tween, Transform& t) {
  tween->SetTarget(*t.GetGameObject());
  return tween;
}

inline TweenHandle DOMove(Transform& t, Vector3 end, float duration) {
  return Bind(To<Vector3>([&t] { return t.Position(); }, [&t](Vector3 v) { t.SetPosition(v); }, end, duration), t);
}

inline TweenHandle DOLocalMove(Transform& t, Vector3 end, float duration) {
  return Bind(To<Vector3>([&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, end, duration),
              t);
}

inline TweenHandle DORotate(Transform& t, Quaternion end, float duration) {
  return Bind(To<Quaternion>([&t] { return t.Rotation(); }, [&t](Quaternion q) { t.SetRotation(q); }, end, duration),
              t);
}

// Local rotation by Euler angles in degrees: relative mode adds degrees, so a full turn is possible.
inline TweenHandle DOLocalRotate(Transform& t, Vector3 endEuler, float duration) {
  // Both lambdas share these angles, so later reads come from here and not from the transform.
  // Many angle triples describe the same rotation, and reading it back could turn 360 degrees into
  // 0.
  auto angles = std::make_shared<Vector3>(t.LocalEulerAngles());
  return Bind(To<Vector3>([angles] { return *angles; },
                          [&t, angles](Vector3 v) {
                            *angles = v;
                            t.SetLocalEulerAngles(v);
                          },
                          endEuler, duration),
              t);
}

inline TweenHandle DOScale(Transform& t, Vector3 end, float duration) {
  return Bind(To<Vector3>([&t] { return t.LocalScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, end, duration), t);
}

} // namespace Engine::Tweens
