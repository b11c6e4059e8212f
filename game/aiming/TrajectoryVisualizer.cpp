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
#include <cmath>
#include <limits>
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

void TrajectoryVisualizer::Awake() {
  EnsureBuffers();
  _heads.reserve(64);
  _zones.reserve(64);
  _hits.reserve(16);
}

void TrajectoryVisualizer::EnsureBuffers() {
  const auto size = static_cast<size_t>(std::max(_maxSteps, 1));
  if (_trajectoryPositions.size() != size) _trajectoryPositions.assign(size, Engine::Vector3(0.0f));
  if (_radii.size() != size) _radii.assign(size, 0.0f);
  if (Visuals::TubeRenderer* tube = _tubeRenderer.Get()) tube->Reserve(size);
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
    // The path ends on the first surface it meets: an arrow sticks where it strikes. Drawn on
    // past a bounce, the path came back off a soldier or a wall towards the player, and the tube,
    // widening with every step, crossed the view as a broad band right in front of the camera.
    // Only the step's own chord is cast: a ray looking further ahead along the tangent meets a
    // wall above the point where the falling arrow really strikes it.
    Engine::RaycastHit hit;
    const float chord = std::min(PreviewRayLength, glm::length(v) * dt);
    if (chord > 0.0f && Engine::Physics::Raycast(p[i - 1], v, hit, chord, mask)) {
      p[i] = p[i - 1] + glm::normalize(v) * hit.Distance;
      length = i + 1;
      break;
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
  // Every head with the velocity of its walker. A head with a sphere is walked along its
  // walker's path as the flight is stepped; the sphere is tested where it will be, which is what
  // moving its collider step by step and casting against it would find, without touching the
  // physics scene.
  _heads.clear();
  ViewHelpers::FollowDestructibleElement::FindActive(_zones);
  for (ViewHelpers::FollowDestructibleElement* zone : _zones) {
    Head head;
    head.Zone = zone;
    head.Transform = zone->GetTransform();
    head.Sphere = zone->GetComponent<Engine::SphereCollider>();
    if (auto* agent = zone->GetGameObject()->GetComponentInParent<Engine::NavMeshAgent>())
      head.Velocity = agent->Velocity();
    if (head.Sphere && head.Sphere->Enabled()) {
      head.Centre = head.Transform->TransformPoint(head.Sphere->Center);
      const Engine::Vector3 scale = glm::abs(head.Transform->LossyScale());
      head.Radius = head.Sphere->Radius * std::max({scale.x, scale.y, scale.z});
    } else {
      head.Sphere = nullptr; // found by the ray cast where it stands
    }
    _heads.push_back(head);
  }

  const float dt = _stepInterval;
  const Engine::Vector3 g = Engine::Physics::Gravity();
  const uint32_t mask = PredictionMask();
  auto& p = _trajectoryPositions;
  p[0] = origin;
  Engine::Vector3 v = InitialVelocity(force, direction, drag, dt);
  for (int j = 1; j < _maxSteps; ++j) {
    v = Step(v, g, drag, dt);
    const float speed = glm::length(v);
    if (speed <= 0.0f) break;
    const Engine::Vector3 along = v / speed;
    // At least as long as the step: a fast arrow moves farther than the short ray in one step,
    // and a head in the gap would be flown through unseen.
    const float reach = std::max(HeadRayLength, speed * dt);

    // The nearest thing the ray meets that is not a walked head: a wall hides nothing (the
    // prediction flies through it), but a head zone without a sphere counts where it stands.
    ViewHelpers::FollowDestructibleElement* standing = nullptr;
    float standingDistance = std::numeric_limits<float>::max();
    float nearest = std::numeric_limits<float>::max();
    Engine::Physics::RaycastAll(p[j - 1], v, _hits, reach, mask);
    for (const Engine::RaycastHit& hit : _hits) {
      if (!hit.Collider) continue;
      auto* zone = hit.Collider->GetComponent<ViewHelpers::DestructibleElement>();
      const bool walked =
          zone && std::any_of(_heads.begin(), _heads.end(), [&](const Head& h) {
            return h.Sphere && h.Zone == zone && static_cast<Engine::Collider*>(h.Sphere) == hit.Collider;
          });
      if (walked) continue;
      nearest = hit.Distance;
      if (zone && typeid(*zone) == typeid(ViewHelpers::FollowDestructibleElement)) {
        standing = static_cast<ViewHelpers::FollowDestructibleElement*>(zone);
        standingDistance = hit.Distance;
      }
      break;
    }
    // The walked heads, each (j - 1) steps along its path.
    const float elapsed = static_cast<float>(j - 1) * dt;
    Head* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Head& head : _heads) {
      if (!head.Sphere) continue;
      const Engine::Vector3 offset = p[j - 1] - (head.Centre + head.Velocity * elapsed);
      const float b = glm::dot(offset, along);
      const float c = glm::dot(offset, offset) - head.Radius * head.Radius;
      const float discriminant = b * b - c;
      if (discriminant < 0.0f) continue;
      const float t = std::max(0.0f, -b - std::sqrt(discriminant));
      if (t > reach || (c > 0.0f && b > 0.0f)) continue; // beyond the ray, or behind its start
      if (t < bestDistance) {
        bestDistance = t;
        best = &head;
      }
    }
    if (best && bestDistance <= nearest) {
      isHit(true, best->Zone);
      return;
    }
    if (standing && standingDistance <= nearest) {
      isHit(true, standing);
      return;
    }
    p[j] = p[j - 1] + v * dt;
  }
  isHit(false, nullptr);
}

} // namespace Game::Aim
