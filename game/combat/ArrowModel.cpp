#include "game/combat/ArrowModel.h"

#include "game/combat/PlayerModel.h"
#include "game/combat/TemplateCheck.h"
#include "game/combat/events/CombatEvents.h"
#include "game/combat/items/Arrow.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/views/ArrowView.h"
#include "game/views/DestructibleView.h"
#include "game/views/ImpactEffects.h"
#include "game/views/PlayerView.h"
#include "game/views/SoldierRagdoll.h"
#include "game/world/DestructibleElement.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Models {

namespace {
// At or below this speed the arrow keeps its last rotation, which also keeps normalize away from a
// zero vector.
constexpr float TurnSpeedThreshold = 1.0f;
// A stay that ends within this much of a step's time ends at that step.
constexpr double StayTolerance = 1e-4;

int LayerOf(const char* name) {
  // Layer names are project data; look them up once.
  return Engine::Layers::NameToLayer(name);
}

Engine::Collider* OwnCollider(Engine::GameObject* object) { return object->GetComponent<Engine::Collider>(); }

Engine::Vector3 FallbackForward() {
  if (Engine::Camera* camera = Engine::Camera::Main()) return camera->GetTransform()->Forward();
  return Engine::Vector3(0.0f, 0.0f, 1.0f);
}
} // namespace

// The scene manager's handler is held by number and not in _subscriptions, so it has to be removed
// by hand; 0 means that Init never got as far as adding one.
ArrowModel::~ArrowModel() {
  if (_sceneChangedHandler) Engine::SceneManager::RemoveActiveSceneChangedHandler(_sceneChangedHandler);
}

Views::ArrowView* ArrowModel::ArrowView() const { return _arrowView.Get(); }

void ArrowModel::Init(Views::ViewBase* view) {
  ModelBase::Init(view);
  // Looked up once: a model keeps its view for life, and the arrow's is asked for at every shot
  // and strike.
  _arrowView = dynamic_cast<Views::ArrowView*>(View());
  if (!View()) return;
  _rb = View()->GetComponent<Engine::Rigidbody>();
  if (const auto* box = View()->GetComponent<Engine::BoxCollider>())
    _tipAhead = std::max(0.0f, box->Center.z + box->Size.z * 0.5f);
  if (!_rb)
    TemplateCheck::Report(TemplateCheck::NameOf(View()), "an arrow needs an Engine.Rigidbody to fly");
  else
    _template = {_rb->Mass, _rb->Drag, _rb->AngularDrag, _rb->FreezeRotation, _rb->ContinuousCollision};
  if (!ArrowView()) TemplateCheck::Report(TemplateCheck::NameOf(View()), "an arrow needs a Views.ArrowView");
  std::weak_ptr<ArrowModel> weak = std::static_pointer_cast<ArrowModel>(shared_from_this());
  if (auto* arrowView = ArrowView()) {
    arrowView->CollisionEnter
        .Subscribe([weak](const Engine::Collision& collision) {
          if (auto self = weak.lock()) self->OnContact(collision);
        })
        .AddTo(_subscriptions);
  }
  _sceneChangedHandler =
      Engine::SceneManager::AddActiveSceneChangedHandler([weak](const std::string&, Engine::Scene*) {
        if (auto self = weak.lock()) self->_stayLeft = -1.0;
      });
  // The anchor is made with the arrow (when its pool fills, at level load) and rests under it,
  // so the first hit in the middle of a battle makes no object.
  if (!_anchor) {
    _anchor = Engine::GameObject::Create("ArrowAnchor", View()->GetGameObject()->GetScene());
    // Its one child, the arrow, comes at the first hit: the room is made now.
    _anchor->GetTransform()->ReserveChildren(1);
    _anchor->GetTransform()->SetParent(View()->GetTransform(), false);
  }
}

void ArrowModel::OnPhysicsStep() {
  const float dt = Engine::Time::FixedDeltaTime();
  _elapsedTime += dt;
  if (_elapsedTime > ReleaseDuration) {
    _isHit = true;
    // Resting arrows age too; only one that is out is taken back.
    if (IsInUse()) Release();
  }
  if (_stayLeft >= 0.0) {
    _stayLeft -= dt;
    if (_stayLeft <= StayTolerance) {
      _stayLeft = -1.0;
      PublishMiss();
      Release();
    }
  }
  if (_isHit || !_rb) return;
  // The path of the last step, seen by the tip: dead bodies are not in the physics scene's way,
  // so the arrow finds them here.
  const Engine::Vector3 position = View()->GetTransform()->Position();
  if (_tracking) {
    const Engine::Vector3 tip = TipAlong(position - _lastPosition);
    if (StrikeDeadBody(_lastPosition + tip, position + tip)) return;
  }
  _lastPosition = position;
  _tracking = true;
  const Engine::Vector3 velocity = _rb->Velocity;
  if (glm::length(velocity) > TurnSpeedThreshold)
    View()->GetTransform()->SetRotation(Engine::Quat::LookRotation(glm::normalize(velocity)));
  _lastVelocity = velocity;
}

void ArrowModel::OnContact(const Engine::Collision& collision) {
  if (_isHit || !collision.Other || !View()) return;
  Engine::GameObject* struck = collision.Other->GetGameObject();
  static const int arrowLayer = LayerOf(ArrowLayer);
  static const int deflectorLayer = LayerOf(DeflectorLayer);
  if (struck->Layer == arrowLayer || struck->Layer == deflectorLayer) return;
  // An arrow never strikes the one who shot it: aimed steeply down, a shot would otherwise stick
  // in the archer's own legs and hurt them.
  const ModelBase* owner = Owner ? Owner->AsModel() : nullptr;
  if (const DestructibleModel* shooter = owner ? owner->AsDestructible() : nullptr)
    if (const Views::ViewBase* own = shooter->View())
      for (const Engine::GameObject* o = struck; o != nullptr; o = o->ParentObject())
        if (o == own->GetGameObject()) return;

  const Engine::SurfaceMaterial material = collision.Other->Material;
  const bool hasContact = !collision.Contacts.empty();
  const Engine::Vector3 normal = hasContact ? collision.Contacts.front().Normal : Engine::Vector3(0.0f);
  const Engine::Vector3 contact =
      hasContact ? collision.Contacts.front().Point : View()->GetTransform()->Position();
  // A dead body on the way in this step takes the arrow first.
  if (_tracking && StrikeDeadBody(_lastPosition + TipAlong(contact - _lastPosition), contact)) return;
  auto* zone = struck->GetComponent<ViewHelpers::DestructibleElement>();
  if (!zone && Views::ImpactEffects::Glances(material)) {
    Glance(collision, material);
    return;
  }
  StickInto(struck, zone, material, contact, normal);
}

Engine::Vector3 ArrowModel::TipAlong(const Engine::Vector3& motion) const {
  const float length = glm::length(motion);
  return length > 1e-6f ? motion * (_tipAhead / length) : Engine::Vector3(0.0f);
}

bool ArrowModel::StrikeDeadBody(const Engine::Vector3& from, const Engine::Vector3& to) {
  Views::SoldierRagdoll::Strike strike;
  if (!Views::SoldierRagdoll::FirstStruck(from, to, strike) || !strike.Bone) return false;
  // The body is dead: the arrow sticks in the part and rides with it, and nothing is damaged.
  StickInto(strike.Bone->GetGameObject(), nullptr, strike.Material, strike.Point, strike.Normal);
  // What listens for the arrow's strike (the follow camera) hears of it as of any other; the
  // report names no collider, as the body has none.
  static const Engine::Collision struckBody;
  if (auto* view = ArrowView()) view->CollisionEnter.OnNext(struckBody);
  return true;
}

void ArrowModel::StickInto(Engine::GameObject* struck, ViewHelpers::DestructibleElement* zone,
                           Engine::SurfaceMaterial material, const Engine::Vector3& contact,
                           const Engine::Vector3& normal) {
  Engine::GameObject* anchor = AnchorFor(struck);
  anchor->GetTransform()->SetParent(struck->GetTransform(), false);
  _stuck = true;
  Engine::Transform* arrow = View()->GetTransform();
  arrow->SetParent(anchor->GetTransform(), true);

  _isHit = true;
  if (Engine::Collider* own = OwnCollider(View()->GetGameObject())) own->SetEnabled(false);
  if (_rb) {
    _rb->Velocity = Engine::Vector3(0.0f);
    _rb->AngularVelocity = Engine::Vector3(0.0f);
    _rb->UseGravity = false;
    // Stuck arrows are carried by what they struck, not simulated.
    _rb->IsKinematic = true;
  }

  Views::ArrowView* arrowView = ArrowView();
  if (!arrowView) return;

  const bool moving = glm::length(_lastVelocity) > 0.0f;
  const Engine::Vector3 along = moving ? glm::normalize(_lastVelocity) : FallbackForward();
  arrow->SetPosition(moving ? contact - along * StickBackOff : contact);
  arrow->SetRotation(Engine::Quat::LookRotation(along));
  _strikePosition = arrow->Position();

  Views::ImpactEffects::Play(material, contact, moving && glm::length(normal) < 1e-5f ? -along : normal);
  const Models::DestructibleModel* target = nullptr;
  bool wasAlive = false;
  if (zone) {
    if (auto* view = struck->GetComponentInParent<Views::DestructibleView>(true)) {
      const ModelBase* bound = view->BoundEntity() ? view->BoundEntity()->AsModel() : nullptr;
      target = bound ? bound->AsDestructible() : nullptr;
      wasAlive = target && target->Health() > 0.0f;
    }
    // Every arrow leaves the bow with the same impulse; the heavy one is made to hit harder.
    const bool heavy =
        arrowView->Arrow && arrowView->Arrow->PoolableType == Game::Pooling::PoolableType::HeavyArrow;
    const float mass = _rb ? _rb->Mass : 1.0f;
    zone->LastImpact = {contact, _lastVelocity * mass * (heavy ? HeavyPush : 1.0f), Engine::Time::GameTime()};
    zone->TakeDamage(contact, arrowView->Arrow.get(), Owner);
  }

  Game::Core::ArrowHitEvent hit;
  if (arrowView->Arrow) hit.ArrowType = arrowView->Arrow->Name;
  const ModelBase* owner = Owner ? Owner->AsModel() : nullptr;
  const bool byPlayer = owner && owner->AsPlayer();
  const bool head = zone && dynamic_cast<ViewHelpers::FollowDestructibleElement*>(zone) != nullptr;
  hit.IsHit = zone && Side.Value() == Models::Side::Blue && byPlayer;
  hit.IsHeadshot = hit.IsHit && head;
  arrowView->KillingHeadShot = head && wasAlive && target->Health() <= 0.0f;
  Game::Core::MessageBus::Publish(hit);

  const bool inPlayer = struck->GetComponentInParent<Views::PlayerView>(true) != nullptr;
  const float stay = inPlayer ? PlayerReleaseDuration : ReleaseDuration;
  _stayLeft = stay;
  arrowView->OnHit();
}

void ArrowModel::Glance(const Engine::Collision& collision, Engine::SurfaceMaterial material) {
  // The arrow is spent: it bounces off and tumbles, and nothing it touches later counts.
  _isHit = true;
  Engine::Transform* arrow = View()->GetTransform();
  _strikePosition = arrow->Position();
  const bool hasContact = !collision.Contacts.empty();
  const Engine::Vector3 contact = hasContact ? collision.Contacts.front().Point : arrow->Position();
  Engine::Vector3 normal = hasContact ? collision.Contacts.front().Normal : Engine::Vector3(0.0f);
  if (glm::length(normal) < 1e-5f)
    normal = glm::length(_lastVelocity) > 0.0f ? -glm::normalize(_lastVelocity) : Engine::Vector3(0, 1, 0);
  if (_rb) {
    const Engine::Vector3 away = Views::ImpactEffects::GlanceVelocity(_lastVelocity, normal);
    _rb->Velocity = away;
    Engine::Vector3 spinAxis = glm::cross(normal, _lastVelocity);
    if (glm::length(spinAxis) < 1e-4f) spinAxis = glm::cross(normal, Engine::Vector3(1, 0, 0));
    if (glm::length(spinAxis) < 1e-4f) spinAxis = Engine::Vector3(0, 0, 1);
    _rb->AngularVelocity = glm::normalize(spinAxis) * GlanceSpin;
  }
  Views::ImpactEffects::Play(material, contact, normal);
  Game::Core::ArrowHitEvent hit;
  Views::ArrowView* arrowView = ArrowView();
  if (arrowView && arrowView->Arrow) hit.ArrowType = arrowView->Arrow->Name;
  Game::Core::MessageBus::Publish(hit);
  _stayLeft = ReleaseDuration;
  if (arrowView) arrowView->OnHit();
}

void ArrowModel::PublishMiss() const {
  Game::Core::ArrowHitEvent miss;
  if (auto* view = ArrowView(); view && view->Arrow) miss.ArrowType = view->Arrow->Name;
  Game::Core::MessageBus::Publish(miss);
}

Engine::GameObject* ArrowModel::AnchorFor(Engine::GameObject* struck) {
  // An anchor lives in the scene of what it holds on to; one lost with a destroyed object or left
  // in another scene is replaced.
  if (!_anchor || _anchor->GetScene() != struck->GetScene()) {
    _anchor = Engine::GameObject::Create("ArrowAnchor", struck->GetScene());
    _anchor->GetTransform()->ReserveChildren(1);
  }
  Engine::Transform* t = _anchor->GetTransform();
  t->SetLocalPosition(Engine::Vector3(0.0f));
  t->SetLocalRotation(Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  t->SetLocalScale(Engine::Vector3(1.0f));
  return _anchor.Get();
}

// Takes the anchor off the struck object, so that it is not destroyed along with it. Across scenes
// it is left without a parent, and AnchorFor decides at the next hit whether it can serve again.
void ArrowModel::StowAnchor() {
  _stuck = false;
  if (!_anchor || !View()) return;
  if (_anchor->GetScene() == View()->GetGameObject()->GetScene())
    _anchor->GetTransform()->SetParent(View()->GetTransform(), false);
  else
    _anchor->GetTransform()->SetParent(nullptr, false);
}

void ArrowModel::Allocate() {
  ModelBase::Allocate();
  if (auto* view = ArrowView()) view->Initialize();
  _stayLeft = -1.0;
  _isHit = false;
  _tracking = false;
  _elapsedTime = 0.0f;
  _lastVelocity = Engine::Vector3(0.0f);
  _strikePosition = Engine::Vector3(0.0f);
  Owner.reset();
  if (_rb) {
    // Whoever shot this arrow last may have changed its body (a soldier's shot flies without
    // drag): it leaves the pool as its template made it, at rest.
    _rb->Mass = _template.Mass;
    _rb->Drag = _template.Drag;
    _rb->AngularDrag = _template.AngularDrag;
    _rb->FreezeRotation = _template.FreezeRotation;
    _rb->ContinuousCollision = _template.ContinuousCollision;
    _rb->Velocity = Engine::Vector3(0.0f);
    _rb->AngularVelocity = Engine::Vector3(0.0f);
    _rb->IsKinematic = false;
    _rb->UseGravity = true;
  }
  if (View())
    if (Engine::Collider* own = OwnCollider(View()->GetGameObject())) own->SetEnabled(true);
}

void ArrowModel::Reset() {
  ModelBase::Reset();
  _stayLeft = -1.0;
  _elapsedTime = 0.0f;
  if (_rb) {
    _rb->Velocity = Engine::Vector3(0.0f);
    _rb->AngularVelocity = Engine::Vector3(0.0f);
    _rb->UseGravity = false;
  }
  // A pooled arrow must not keep its shooter alive.
  Owner.reset();
  if (View()) {
    Engine::Transform* parent = nullptr;
    if (auto* core = Game::Core::GameCore::Instance()) parent = core->ModelsParent();
    View()->GetTransform()->SetParent(parent, true);
  }
  // Has to come after the arrow has left the anchor, or the anchor would be put under its own
  // child.
  StowAnchor();
}

} // namespace Models

QUIVER_TYPE(Models::ArrowModel, "Models.ArrowModel") {
  type.Base<Models::ModelBase>();
  type.Creates<Models::ModelBase>();
}
