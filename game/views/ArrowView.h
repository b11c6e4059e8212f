#pragma once
// The view of a flying arrow: carries its physics body, collider, trail and follow camera, and
// reports every contact of its collider to the arrow model (and, during a follow, the camera).
#include "game/core/ViewBase.h"

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

#include <memory>

namespace Engine {
class Camera;
class GameObject;
class TrailRenderer;
} // namespace Engine
namespace Items {
class Arrow;
}

namespace Views {

class ArrowView : public ViewBase {
public:
  ArrowView() = default;
  ArrowView(const ArrowView& other)
      : ViewBase(other), ArrowCamera(other.ArrowCamera), _staticArrow(other._staticArrow),
        _animatedArrow(other._animatedArrow), _animatedMesh(other._animatedMesh),
        _trailRenderer(other._trailRenderer), _trailQuads(other._trailQuads) {}
  ~ArrowView() override;

  static constexpr float TrailSeconds = 0.25f;
  static constexpr int TrailDelayFrames = 3;

  Engine::Subject<Engine::Collision> CollisionEnter;
  // The arrow type this view flies as; set by the launcher.
  std::shared_ptr<Items::Arrow> Arrow;
  // Set when this arrow's strike killed with a head shot (the follow camera holds on it).
  bool KillingHeadShot = false;

  // Designer values.
  Engine::Ref<Engine::Camera> ArrowCamera;
  Engine::Ref<Engine::GameObject> _staticArrow;
  Engine::Ref<Engine::GameObject> _animatedArrow;
  Engine::Ref<Engine::GameObject> _animatedMesh;
  Engine::Ref<Engine::TrailRenderer> _trailRenderer;
  Engine::Ref<Engine::GameObject> _trailQuads;

  // Prepares the trail when the arrow leaves the pool: it starts three frames later, so it draws
  // no streak from where the pooled arrow rested.
  void Initialize();
  void OnLaunch();
  void OnHit();
  // The look during a camera follow.
  void SetCamera(bool state);

  bool TrailPending() const { return !_d.IsDisposed(); }

  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnDestroy() override;

private:
  Engine::Disposable _d;
};

} // namespace Views
