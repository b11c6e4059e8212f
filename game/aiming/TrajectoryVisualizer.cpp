#include "game/aiming/TrajectoryVisualizer.h"

#include "game/world/DestructibleElement.h"
#include "game/world/TubeRenderer.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <typeinfo>

QUIVER_TYPE(Game::Aim::TrajectoryVisualizer, "Game.Aim.TrajectoryVisualizer") {
  Game::Aim::TrajectoryVisualizer::Reflect(type);
}

namespace Game::Aim {

namespace {
// The preview and the head search look through flying arrows.
uint32_t PredictionMask() {
  uint32_t mask = Engine::Physics::DefaultRaycastLayers;
  const int arrow = Engine::Layers::NameToLayer("Arrow");
  if (arrow >= 0) mask &= ~(1u << arrow);
  return mask;
}
} // namespace

void TrajectoryVisualizer::Reflect(Engine::TypeBuilder<TrajectoryVisualizer>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("_tubeRenderer", &TrajectoryVisualizer::_tubeRenderer);
  type.Field("_stepInterval", &TrajectoryVisualizer::_stepInterval);
  type.Field("_maxSteps", &TrajectoryVisualizer::_maxSteps);
}

TrajectoryVisualizer::TrajectoryVisualizer(const TrajectoryVisualizer& other)
    : Behaviour(other), _tubeRenderer(other._tubeRenderer), _stepInterval(other._stepInterval),
      _maxSteps(other._maxSteps) {}

void TrajectoryVisualizer::Awake() { EnsureBuffers(); }

void TrajectoryVisualizer::EnsureBuffers() {
  const auto size = static_cast<size_t>(std::max(_maxSteps, 1));
  if (_trajectoryPositions.size() != size) _trajectoryPositions.assign(size, Engine::Vector3(0.0f));
  if (_radii.size() != size) _radii.assign(size, 0.0f);
}

Engine::Vector3 TrajectoryVisualizer::InitialVelocity(float force, const Engine::Vector3& direction,
                                                      float drag, float dt) {
  const Engine::Vector3 v = direction * force;
  return v - (v * drag) * dt;
}

Engine::Vector3 TrajectoryVisualizer::Step(const Engine::Vector3& v, const Engine::Vector3& gravity,
                                           float drag, float dt) {
  const float speed = glm::length(v);
  const Engine::Vector3 along = speed > 0.0f ? v / speed : Engine::Vector3(0.0f);
  return v + gravity * dt - (speed * drag * dt) * along;
}

void TrajectoryVisualizer::DrawTrajectory(float force, const Engine::Vector3& origin,
                                          const Engine::Vector3& direction, float drag, bool draw) {
  Visuals::TubeRenderer* tube = _tubeRenderer.Get();
  if (tube) tube->SetEnabled(draw);
  if (!draw) return;
  EnsureBuffers();
  const float dt = _stepInterval;
  const Engine::Vector3 g = Engine::Physics::Gravity();
  const uint32_t mask = PredictionMask();
  auto& p = _trajectoryPositions;
  p[0] = origin;
  Engine::Vector3 v = InitialVelocity(force, direction, drag, dt);
  int length = _maxSteps;
  for (int i = 1; i < _maxSteps; ++i) {
    v = Step(v, g, drag, dt);
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(p[i - 1], v, hit, PreviewRayLength, mask)) {
      const float speed = glm::length(v);
      p[i] = p[i - 1] + (v / speed) * hit.Distance;
      v = v - g * (1.0f - hit.Distance) / speed;
      v = Engine::Vec3::Reflect(v, hit.Normal);
      length = i + 1;
      continue;
    }
    p[i] = p[i - 1] + v * dt;
  }
  _drawnLength = length;
  for (int j = 0; j < length; ++j)
    _radii[j] = static_cast<float>(j) / static_cast<float>(_maxSteps) + 0.0025f;
  if (!tube) return;
  tube->Reset();
  tube->SetPoints(std::span<const Engine::Vector3>(p.data(), static_cast<size_t>(length)),
                  std::span<const float>(_radii.data(), static_cast<size_t>(length)), Engine::Color::White());
  tube->Draw();
}

void TrajectoryVisualizer::DetectCriticalShot(float force, const Engine::Vector3& origin,
                                              const Engine::Vector3& direction, float drag,
                                              const CriticalShotCallback& isHit) {
  EnsureBuffers();
  std::fill(_trajectoryPositions.begin(), _trajectoryPositions.end(), Engine::Vector3(0.0f));
  _heads.clear();
  for (ViewHelpers::FollowDestructibleElement* zone :
       Engine::FindObjectsOfType<ViewHelpers::FollowDestructibleElement>()) {
    Head head;
    head.Zone = zone;
    head.Transform = zone->GetTransform();
    head.Sphere = zone->GetComponent<Engine::SphereCollider>();
    if (auto* agent = zone->GetGameObject()->GetComponentInParent<Engine::NavMeshAgent>())
      head.Velocity = agent->Velocity();
    if (head.Sphere) head.Centre = head.Sphere->Center;
    _heads.push_back(head);
  }
  const auto restore = [this] {
    for (Head& head : _heads)
      if (head.Sphere) head.Sphere->Center = head.Centre;
    Engine::Physics::SyncTransforms();
  };

  const float dt = _stepInterval;
  const Engine::Vector3 g = Engine::Physics::Gravity();
  const uint32_t mask = PredictionMask();
  auto& p = _trajectoryPositions;
  p[0] = origin;
  Engine::Vector3 v = InitialVelocity(force, direction, drag, dt);
  for (int j = 1; j < _maxSteps; ++j) {
    Engine::Physics::SyncTransforms();
    v = Step(v, g, drag, dt);
    Engine::RaycastHit hit;
    // At least as long as the step: a fast arrow moves farther than the short ray in one step,
    // and a head in the gap would be flown through unseen.
    const float reach = std::max(HeadRayLength, glm::length(v) * dt);
    if (Engine::Physics::Raycast(p[j - 1], v, hit, reach, mask) && hit.Collider) {
      auto* zone = hit.Collider->GetComponent<ViewHelpers::DestructibleElement>();
      if (zone && typeid(*zone) == typeid(ViewHelpers::FollowDestructibleElement)) {
        restore();
        isHit(true, static_cast<ViewHelpers::FollowDestructibleElement*>(zone));
        return;
      }
    }
    for (Head& head : _heads)
      if (head.Sphere) head.Sphere->Center += head.Transform->InverseTransformVector(head.Velocity) * dt;
    p[j] = p[j - 1] + v * dt;
  }
  restore();
  isHit(false, nullptr);
}

} // namespace Game::Aim
