#pragma once
// A soldier's answer to a hit that does not kill: the struck part (head, torso or a leg) is kicked
// away from the arrow on top of whatever clip plays, snapping in at once and easing back over a
// third of a second. Where (head, torso, legs) and from where (front, back, left, right) are named
// so that tools and tests can read what a hit did.
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {
class Transform;
}

namespace Views {

enum class HitPart { Head, Torso, Legs };
enum class HitSide { Front, Back, Left, Right };

class HitReaction {
public:
  static constexpr float Seconds = 0.35f;

  // Finds Head, Torso and the legs below root; without them reactions do nothing.
  void Bind(Engine::Transform& root);

  // Which part a hit at `point` struck, by height against the soldier's bones (feet at `origin`).
  HitPart PartAt(const Engine::Vector3& point) const;
  // Where a push along `direction` came from, seen by a soldier facing `forward` (Y up).
  static HitSide SideOf(const Engine::Vector3& forward, const Engine::Vector3& direction);

  // Starts a kick of the part struck at `point` by a push along `direction`.
  void Start(const Engine::Vector3& point, const Engine::Vector3& direction);
  // Adds the kick to the clip's pose; call after the animators ran (LateUpdate).
  void Apply(float dt);
  void Stop() { _left = 0.0f; }

  bool IsPlaying() const { return _left > 0.0f; }
  HitPart LastPart() const { return _part; }
  HitSide LastSide() const { return _side; }
  // The bone the last kick bends (the head, the torso or the leg nearer the strike).
  Engine::Transform* Target() const { return _target.Get(); }

private:
  Engine::Ref<Engine::Transform> _head, _torso, _legL, _legR, _root;
  Engine::Ref<Engine::Transform> _target;
  Engine::Vector3 _worldAxis{1.0f, 0.0f, 0.0f};
  float _angle = 0.0f;
  float _left = 0.0f;
  HitPart _part = HitPart::Torso;
  HitSide _side = HitSide::Front;
};

} // namespace Views
