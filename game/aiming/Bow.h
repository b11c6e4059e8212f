#pragma once
// The bow on the player's rig: turns a shot request of the aim controller into a flying arrow of
// the current type, launched from the mount point along the camera's forward direction at the
// next physics step (one arrow per step at most), shows the nocked arrow and the bow's pose, draws
// the preview while aiming, and right after a launch asks whether the shot will kill a soldier by
// the head from afar, in which case the camera follows the arrow.
#include "game/core/pooling/PoolableType.h"
#include "game/views/IBow.h"

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiEvent.h"

#include <memory>
#include <vector>

namespace Engine {
class Animator;
class GameObject;
class Transform;
template <class T> class TypeBuilder;
} // namespace Engine
namespace Items {
class Arrow;
}
namespace Views {
class ArrowView;
}
namespace ViewHelpers {
class FollowDestructibleElement;
}

namespace Game::Aim {

class AimController;
class TrajectoryVisualizer;

// The nocked-arrow visual of one arrow type.
struct ObjectArrowTuple {
  Engine::Ref<Engine::GameObject> Object;
  Game::Pooling::PoolableType PoolableType = Game::Pooling::PoolableType::None;
};

class Bow : public Views::IBow {
public:
  // A soldier this much farther than the bow is worth following when the head shot kills.
  static constexpr float FollowDistance = 15.0f;
  // The drag of an arrow whose template has no body (the campaign's arrows all fly with it).
  static constexpr float PreviewDrag = 0.5f;

  Bow() = default;
  Bow(const Bow& other);

  Engine::Ref<Engine::Animator> _animator;
  // The first-person arms and bow drawn under the player camera. When set, its arms' animator
  // follows the pose ("isAimed", "fire"), its bow's animator serves as _animator when that is
  // empty, and the nocked-arrow visuals ride on the bow's nock so they move with the string.
  Engine::Ref<Engine::GameObject> _rig;
  std::vector<ObjectArrowTuple> _arrowObjects;
  Engine::Ref<Engine::Transform> _arrowMountPoint;
  float _force = 30.0f;
  bool _drawTrajectory = true;

  void SetArrow(const std::shared_ptr<Items::Arrow>& arrow) override;
  void SetBowAnimState(Views::BowAnimState state) override;
  void LaunchArrow() { _isLaunched = true; }
  void CheckFollowCameraCondition(Views::ArrowView* arrowView);

  const std::shared_ptr<Items::Arrow>& CurrentArrow() const { return _arrow; }
  Engine::GameObject* NockedArrow() const { return _arrowObject.Get(); }
  bool LaunchPending() const { return _isLaunched; }
  // Raised with every arrow that leaves the bow.
  Engine::UiEvent<Views::ArrowView*> OnLaunched;
  // Raised when a launch found no arrow to shoot (no type, no pool kind, a dry pool).
  Engine::UiEvent<> OnLaunchSkipped;

  Engine::Animator* ArmsAnimator() const { return _armsAnimator.Get(); }
  // The current arrow's launch speed (the impulse over its template's mass) and drag: what the
  // preview and the critical-shot prediction assume, and what the arrow really flies with.
  float LaunchSpeed() const { return _launchSpeed; }
  float LaunchDrag() const { return _launchDrag; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  static void Reflect(Engine::TypeBuilder<Bow>& type);

private:
  void AdoptRig();
  void Launch();
  void OnCriticalShot(ViewHelpers::FollowDestructibleElement* zone, Views::ArrowView* arrowView);
  Engine::Vector3 MountPosition() const;
  Engine::Vector3 AimDirection() const;

  Engine::Ref<Engine::Animator> _armsAnimator;
  Engine::Ref<AimController> _aimController;
  Engine::Ref<TrajectoryVisualizer> _trajectoryVisualizer;
  std::shared_ptr<Items::Arrow> _arrow;
  Engine::Ref<Engine::GameObject> _arrowObject;
  bool _isLaunched = false;
  int _shootListener = 0;
  float _launchSpeed = 30.0f;
  float _launchDrag = PreviewDrag;
  void ReadArrowBody();
};

} // namespace Game::Aim
