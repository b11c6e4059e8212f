#include "game/aiming/Bow.h"

#include "game/aiming/AimController.h"
#include "game/aiming/CameraManager.h"
#include "game/aiming/TrajectoryVisualizer.h"
#include "game/combat/ArrowModel.h"
#include "game/combat/DestructibleModel.h"
#include "game/combat/items/Arrow.h"
#include "game/core/GameCore.h"
#include "game/core/pooling/PoolManager.h"
#include "game/views/ArrowView.h"
#include "game/world/DestructibleElement.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/Renderer.h"

QUIVER_TYPE(Game::Aim::ObjectArrowTuple, "Game.Aim.ObjectArrowTuple") {
  type.Field("Object", &Game::Aim::ObjectArrowTuple::Object);
  type.Field("PoolableType", &Game::Aim::ObjectArrowTuple::PoolableType);
}
QUIVER_TYPE(Game::Aim::Bow, "Game.Aim.Bow") { Game::Aim::Bow::Reflect(type); }

namespace Game::Aim {

void Bow::Reflect(Engine::TypeBuilder<Bow>& type) {
  type.Base<Views::IBow>();
  type.Field("_animator", &Bow::_animator);
  type.Field("_rig", &Bow::_rig);
  type.Field("_arrowObjects", &Bow::_arrowObjects);
  type.Field("_arrowMountPoint", &Bow::_arrowMountPoint);
  type.Field("_force", &Bow::_force);
  type.Field("_drawTrajectory", &Bow::_drawTrajectory);
}

// Takes the designer's fields only. The arms animator, current arrow, pending shot and shoot
// listener are left for the copy's own Awake, Start and SetArrow to fill.
Bow::Bow(const Bow& other)
    : IBow(other), _animator(other._animator), _rig(other._rig), _arrowObjects(other._arrowObjects),
      _arrowMountPoint(other._arrowMountPoint), _force(other._force), _drawTrajectory(other._drawTrajectory) {
}

void Bow::Awake() { AdoptRig(); }

// Without a rig the bow keeps its designed links and nocked visuals as they are. The same holds
// for the visuals when the rig has no "Bow" or "Nock" child, because the method returns before
// hiding or moving anything.
void Bow::AdoptRig() {
  Engine::GameObject* rig = _rig.Get();
  if (!rig) return;
  // The rig's parts are built when its models wake; the nock is needed now.
  for (Engine::ModelInstance* model : rig->GetComponentsInChildren<Engine::ModelInstance>(true))
    if (!model->IsBuilt()) model->Build();
  _armsAnimator = rig->GetComponent<Engine::Animator>();
  Engine::Transform* bow = rig->GetTransform()->Find("Bow");
  // An animator set by the designer wins over the one on the rig's bow.
  if (!_animator && bow) _animator = bow->GetGameObject()->GetComponent<Engine::Animator>();
  if (!_armsAnimator || !_animator)
    Engine::Log::Error("Bow on '{}': the rig '{}' lacks its arms or bow animator; that part stays still",
                       GetGameObject()->Name, rig->Name);
  Engine::Transform* nock = bow ? bow->Find("Nock") : nullptr;
  if (!nock) return;
  // The rig's own arrow is one look for every kind: the bow's nocked visuals take its place and
  // ride on the nock, their designer poses read from the nock (the string end of the arrow there).
  for (const char* part : {"NockedArrow", "NockedHead"})
    if (Engine::Transform* t = nock->Find(part)) t->GetGameObject()->SetActive(false);
  for (const ObjectArrowTuple& tuple : _arrowObjects)
    if (Engine::GameObject* go = tuple.Object.Get()) go->GetTransform()->SetParent(nock, false);
}

void Bow::Start() {
  _trajectoryVisualizer = Engine::FindObjectOfType<TrajectoryVisualizer>();
  ReadArrowBody();
  _aimController = Engine::FindObjectOfType<AimController>();
  if (!_arrowMountPoint)
    Engine::Log::Error("Bow on '{}' has no arrow mount point; arrows leave from the bow itself",
                       GetGameObject()->Name);
  if (AimController* aim = _aimController.Get())
    _shootListener = aim->OnShoot.AddListener([this] { LaunchArrow(); });
  else // a level that scripts its own shots (a sample, a cut scene) has none: the bow only poses
    Engine::Log::Warning(
        "Bow on '{}' finds no AimController in the scene; it shoots only when asked directly",
        GetGameObject()->Name);
}

void Bow::ReadArrowBody() {
  float mass = 1.0f;
  _launchDrag = PreviewDrag;
  const Game::Pooling::PoolableType kind = _arrow ? _arrow->PoolableType : Game::Pooling::PoolableType::None;
  if (Game::Pooling::PoolManager* pool = Game::Pooling::PoolManager::Instance())
    for (const auto& info : pool->Infos())
      if (info.PoolableType == kind) {
        if (Engine::GameObject* t = Engine::Resources::LoadTemplate("Views/" + info.VariantName, false))
          if (auto* body = t->GetComponent<Engine::Rigidbody>()) {
            if (body->Mass > 0.0f) mass = body->Mass;
            _launchDrag = body->Drag;
          }
        break;
      }
  _launchSpeed = _force / mass;
}

void Bow::SetArrow(const std::shared_ptr<Items::Arrow>& arrow) {
  _arrow = arrow;
  ReadArrowBody();
  for (const ObjectArrowTuple& tuple : _arrowObjects)
    if (Engine::GameObject* go = tuple.Object.Get()) go->SetActive(false);
  _arrowObject = nullptr;
  if (!arrow) return;
  for (const ObjectArrowTuple& tuple : _arrowObjects)
    if (tuple.PoolableType == arrow->PoolableType) {
      _arrowObject = tuple.Object;
      break;
    }
}

// Each pose sets the arms, the bow and the nocked visual together, and a missing one is skipped.
// The arms' "fire" goes on with Fire and off only with Idle; Aim leaves it as it was.
void Bow::SetBowAnimState(Views::BowAnimState state) {
  Engine::Animator* animator = _animator.Get();
  Engine::Animator* arms = _armsAnimator.Get();
  Engine::GameObject* nocked = _arrowObject.Get();
  switch (state) {
  case Views::BowAnimState::Fire:
    if (animator) animator->SetTrigger("fireTrigger");
    // The arms play their release when the aim ends while "fire" is on.
    if (arms) {
      arms->SetBool("fire", true);
      arms->SetBool("isAimed", false);
    }
    if (nocked) nocked->SetActive(false);
    break;
  case Views::BowAnimState::Aim:
    if (arms) arms->SetBool("isAimed", true);
    if (animator) {
      animator->SetBool("isAimed", true);
      // Drops a fire trigger that has not been used yet, which could otherwise play the release
      // during the new draw.
      animator->ResetTrigger("fireTrigger");
    }
    if (nocked) nocked->SetActive(true);
    break;
  case Views::BowAnimState::Idle:
    if (arms) {
      arms->SetBool("isAimed", false);
      arms->SetBool("fire", false);
    }
    if (animator) {
      animator->SetBool("isAimed", false);
      animator->ResetTrigger("fireTrigger");
    }
    if (nocked) nocked->SetActive(false);
    break;
  }
}

Engine::Vector3 Bow::MountPosition() const {
  Engine::Transform* mount = _arrowMountPoint.Get();
  return mount ? mount->Position() : GetTransform()->Position();
}

// The preview, the launch and the critical-shot check all take their direction from here, so they
// agree on where the arrow goes. It is the main camera's, not the bow's, so shots follow the view.
Engine::Vector3 Bow::AimDirection() const {
  Engine::Camera* camera = Engine::Camera::Main();
  return camera ? camera->GetTransform()->Forward() : GetTransform()->Forward();
}

void Bow::FixedUpdate() {
  if (_drawTrajectory)
    if (TrajectoryVisualizer* preview = _trajectoryVisualizer.Get()) {
      const AimController* aim = _aimController.Get();
      // The preview belongs to the aiming interface: frames drawn without the interface (a
      // level's loading picture) leave it out too.
      // Nor is it drawn while the camera rides the arrow: seen from there it is a white wedge.
      // Nor when nothing looks at the frames (the bot's headless runs): the tube is only seen.
      const bool shown = aim && aim->IsAiming && Engine::Renderer::InterfaceShown() &&
                         Engine::Renderer::Watched() && !CameraManager::AnyFollowing();
      preview->DrawTrajectory(_launchSpeed, MountPosition(), AimDirection(), _launchDrag, shown);
    }
  if (_isLaunched) {
    Launch();
    _isLaunched = false;
  }
}

void Bow::Launch() {
  const Engine::Vector3 forward = AimDirection();
  const Game::Pooling::PoolableType kind = _arrow ? _arrow->PoolableType : Game::Pooling::PoolableType::None;
  // An arrow at 0 is still usable once (the level start's own standard arrow); one below 0 has
  // been spent past its last and left the quiver, so there is nothing to nock.
  if (_arrow && _arrow->Amount.Value() < 0) {
    OnLaunchSkipped.Invoke();
    return;
  }
  // A missing arrow also has the kind None and stops here, so the code below can use _arrow
  // without checking it.
  if (kind == Game::Pooling::PoolableType::None) {
    Engine::Log::Error("Bow: the current arrow {} has no pool kind; the shot is skipped",
                       _arrow ? "'" + _arrow->Name + "'" : std::string("(none)"));
    OnLaunchSkipped.Invoke();
    return;
  }
  Game::Pooling::PoolManager* pool = Game::Pooling::PoolManager::Instance();
  auto model = pool ? std::dynamic_pointer_cast<Models::ArrowModel>(pool->GetModel(kind, Models::Side::Blue))
                    : nullptr;
  Views::ArrowView* view = model ? model->ArrowView() : nullptr;
  if (!view) {
    // Nothing is spent: the player keeps the arrow the pool could not give.
    Engine::Log::Error("Bow: the pool has no arrow of kind {} with an arrow view; the shot is skipped",
                       Game::Pooling::PoolableTypeName(kind));
    if (model) model->Release();
    OnLaunchSkipped.Invoke();
    return;
  }
  // The owner, arrow type and pose are set before OnLaunch, so that call already finds them in
  // place.
  model->Owner = Owner;
  view->Arrow = _arrow;
  view->GetTransform()->SetPositionAndRotation(MountPosition(), Engine::Quat::LookRotation(forward));
  view->OnLaunch();
  // Spent only now that the pool has delivered, so the failures above cost the player nothing.
  _arrow->Use();
  // An impulse changes speed by force over mass: 30 gives a body of mass 1 a speed of 30, and one
  // of mass 2 a speed of 15. A view without a body gets no push but still counts as launched.
  if (Engine::Rigidbody* body = view->GetGameObject()->GetComponent<Engine::Rigidbody>())
    body->AddForce(forward * _force, Engine::ForceMode::Impulse);
  OnLaunched.Invoke(view);
  CheckFollowCameraCondition(view);
}

void Bow::CheckFollowCameraCondition(Views::ArrowView* arrowView) {
  if (!arrowView) return;
  Engine::Rigidbody* body = arrowView->GetGameObject()->GetComponent<Engine::Rigidbody>();
  TrajectoryVisualizer* preview = _trajectoryVisualizer.Get();
  if (!body || !preview) return;
  Engine::Ref<Views::ArrowView> weak(arrowView);
  // The arrow's own speed: the impulse spread over its mass.
  const float speed = _force / (body->Mass > 0.0f ? body->Mass : 1.0f);
  preview->DetectCriticalShot(speed, MountPosition(), AimDirection(), body->Drag,
                              [this, weak](bool hit, ViewHelpers::FollowDestructibleElement* zone) {
                                if (hit && zone) OnCriticalShot(zone, weak.Get());
                              });
}

// Starts the follow camera only if the zone belongs to a destructible model and lists damage for
// the current arrow's kind; any gap in that chain leaves the camera alone.
void Bow::OnCriticalShot(ViewHelpers::FollowDestructibleElement* zone, Views::ArrowView* arrowView) {
  if (!arrowView || !_arrow) return;
  auto* view = zone->GetGameObject()->GetComponentInParent<Views::ViewBase>();
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  auto model = view && core ? core->ResolveModel<Models::DestructibleModel>(view) : nullptr;
  if (!model) return;
  const ViewHelpers::DamageMaskItem* entry = zone->FindEntry(_arrow->PoolableType);
  if (!entry) return;
  const float distance = glm::distance(zone->GetTransform()->Position(), GetTransform()->Position());
  // With health 80 and damage 100 at distance 20, the result is -20 and the camera follows. Damage
  // 60 leaves 20, so it doesn't. Exactly 0 health counts as a kill, while a distance of exactly 15
  // is still too near.
  if (model->Health() - static_cast<float>(entry->Damage) > 0.0f || distance <= FollowDistance) return;
  // The level's own camera manager; a level without one simply has no follow camera.
  if (CameraManager* cameras = Engine::FindObjectOfType<CameraManager>()) {
    // The camera is given its arrow before it is switched on, so it doesn't start without a
    // target.
    cameras->SetArrow(arrowView);
    cameras->SetArrowCameraState(true);
  }
}

} // namespace Game::Aim
