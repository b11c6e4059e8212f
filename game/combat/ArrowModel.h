#pragma once
// An arrow in flight, the player's and the soldiers' alike. It keeps pointing along its flight;
// on its first real contact it sticks where it struck (hanging under an anchor on the struck
// object, so it rides along), hands the hit to the struck hit zone, reports the hit for the shot
// statistics and goes back to the pool after a while. Arrows older than the age limit go back
// whatever happens.
#include "engine/physics/SurfaceMaterial.h"
#include "game/core/ModelBase.h"

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

#include <memory>

namespace Engine {
class GameObject;
class Rigidbody;
struct Collision;
} // namespace Engine
namespace Views {
class ArrowView;
}
namespace ViewHelpers {
class DestructibleElement;
}

namespace Models {

class ArrowModel : public ModelBase {
public:
  ArrowModel* AsArrow() override { return this; }
  ArrowModel() = default;
  ~ArrowModel() override;

  // Age limit, and how long a stuck arrow stays.
  static constexpr float ReleaseDuration = 10.0f;
  // How long an arrow stuck in the player stays.
  static constexpr float PlayerReleaseDuration = 3.0f;
  // A stuck arrow is drawn back this far along its flight from the contact point.
  static constexpr float StickBackOff = 0.15f;
  static constexpr const char* ArrowLayer = "Arrow";
  static constexpr const char* DeflectorLayer = "Deflector";
  // Spin (radians per second) of an arrow glancing off stone or metal.
  static constexpr float GlanceSpin = 28.0f;
  // How much harder than its momentum a heavy arrow pushes what it strikes.
  static constexpr float HeavyPush = 1.8f;

  // Who shot the arrow: the player model for the player's arrows, none for soldiers'.
  std::shared_ptr<Entity> Owner;

  void Init(Views::ViewBase* view) override;
  void OnPhysicsStep() override;
  void OnContact(const Engine::Collision& collision);
  void Allocate() override;
  void Reset() override;

  Views::ArrowView* ArrowView() const;
  Engine::Rigidbody* Body() const { return _rb.Get(); }
  bool IsHit() const { return _isHit; }
  float ElapsedTime() const { return _elapsedTime; }
  const Engine::Vector3& LastVelocity() const { return _lastVelocity; }
  // Where the arrow struck (it may be carried on from there, by a falling body, say); meaningful
  // once IsHit.
  const Engine::Vector3& StrikePosition() const { return _strikePosition; }
  // The anchor the stuck arrow hangs under; none while flying.
  Engine::GameObject* Anchor() const { return _stuck ? _anchor.Get() : nullptr; }
  bool ReleasePending() const { return _stayLeft >= 0.0; }

private:
  void PublishMiss() const;
  // Sticks the arrow where it struck (under an anchor on `struck`) and hands the hit to the zone,
  // if any.
  void StickInto(Engine::GameObject* struck, ViewHelpers::DestructibleElement* zone,
                 Engine::SurfaceMaterial material, const Engine::Vector3& contact,
                 const Engine::Vector3& normal);
  // Sticks the arrow in the first dead body part its tip's path from `from` to `to` enters; false
  // when there is none.
  bool StrikeDeadBody(const Engine::Vector3& from, const Engine::Vector3& to);
  // How far the tip leads the arrow's origin, along `motion`.
  Engine::Vector3 TipAlong(const Engine::Vector3& motion) const;
  // Bounces a spent arrow off a surface it cannot stick in.
  void Glance(const Engine::Collision& collision, Engine::SurfaceMaterial material);
  // The arrow's own anchor, made with the arrow and kept for every hit (remade only if it was lost
  // with what it held on to or belongs to another scene), so that sticking
  // costs no new object. While the arrow flies or rests in the pool it rides inside the arrow.
  Engine::GameObject* AnchorFor(Engine::GameObject* struck);
  void StowAnchor();

  Engine::Ref<Engine::Rigidbody> _rb;
  Engine::Ref<Views::ArrowView> _arrowView;
  // The body's designer values as the template made them, read in Init: the shooters change some
  // of them (a soldier's shot flies without drag), and every arrow leaves the pool with these.
  struct BodyValues {
    float Mass = 1.0f;
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    bool FreezeRotation = false;
    bool ContinuousCollision = true;
  };
  BodyValues _template;
  bool _isHit = false;
  bool _stuck = false;
  float _elapsedTime = 0.0f;
  // Seconds until a stuck arrow goes back to the pool, counted down by the physics steps; below 0
  // while none is due.
  double _stayLeft = -1.0;
  Engine::Vector3 _lastVelocity{0.0f};
  // Where the arrow was at the last physics step (while it flies), and how far its tip leads it.
  Engine::Vector3 _lastPosition{0.0f};
  bool _tracking = false;
  float _tipAhead = 0.375f;
  Engine::Vector3 _strikePosition{0.0f};
  Engine::Ref<Engine::GameObject> _anchor;
  Engine::CompositeDisposable _subscriptions;
  int _sceneChangedHandler = 0;
};

} // namespace Models
