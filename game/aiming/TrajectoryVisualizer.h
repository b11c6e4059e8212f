#pragma once
// Predicts an arrow's flight with a simple ballistic model (drag and gravity in fixed steps): to
// draw the preview tube while aiming, and to detect a shot that will strike a soldier's head,
// moving the heads with their walkers as the arrow flies. Both use one buffer of positions made
// when the component is created; the preview also reuses its radii, so drawing allocates nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Engine {
class SphereCollider;
class Transform;
template <class T> class TypeBuilder;
} // namespace Engine
namespace ViewHelpers {
class FollowDestructibleElement;
}
namespace Visuals {
class TubeRenderer;
}

namespace Game::Aim {

class TrajectoryVisualizer : public Engine::Behaviour {
public:
  using CriticalShotCallback = std::function<void(bool, ViewHelpers::FollowDestructibleElement*)>;

  // The longest stretch of the preview cast at once (each step casts its own chord, up to this).
  static constexpr float PreviewRayLength = 5.0f;
  // How far the head search looks ahead of each point at least (farther when the step is longer).
  static constexpr float HeadRayLength = 0.5f;

  TrajectoryVisualizer() = default;
  TrajectoryVisualizer(const TrajectoryVisualizer& other);

  Engine::Ref<Visuals::TubeRenderer> _tubeRenderer;
  float _stepInterval = 0.025f;
  std::int32_t _maxSteps = 250;

  // Draws (or, with draw false, hides) the predicted path as a tube, ending on the first surface
  // the path meets.
  void DrawTrajectory(float force, const Engine::Vector3& origin, const Engine::Vector3& direction,
                      float drag, bool draw);
  // Steps the flight, walking every head along with its walker, and reports the
  // first head the path meets (true with the head) or none (false). Walls do not stop it.
  void DetectCriticalShot(float force, const Engine::Vector3& origin, const Engine::Vector3& direction,
                          float drag, const CriticalShotCallback& isHit);

  // The ballistic model: the starting velocity, and one step of it.
  static Engine::Vector3 InitialVelocity(float force, const Engine::Vector3& direction, float drag, float dt);
  static Engine::Vector3 Step(const Engine::Vector3& v, const Engine::Vector3& gravity, float drag, float dt);

  // The points of the last prediction (all of them for the head search, the drawn ones for the
  // preview), and the preview's radii.
  std::span<const Engine::Vector3> Positions() const { return _trajectoryPositions; }
  int DrawnLength() const { return _drawnLength; }
  std::span<const float> Radii() const { return {_radii.data(), static_cast<size_t>(_drawnLength)}; }

  void Awake() override;

  static void Reflect(Engine::TypeBuilder<TrajectoryVisualizer>& type);

private:
  void EnsureBuffers();

  struct Head {
    ViewHelpers::FollowDestructibleElement* Zone = nullptr;
    Engine::SphereCollider* Sphere = nullptr;
    Engine::Transform* Transform = nullptr;
    Engine::Vector3 Velocity{0.0f};
    // The sphere's centre in the world when the shot leaves, and its radius there.
    Engine::Vector3 Centre{0.0f};
    float Radius = 0.0f;
  };

  std::vector<Engine::Vector3> _trajectoryPositions;
  std::vector<float> _radii;
  std::vector<Head> _heads;
  std::vector<ViewHelpers::FollowDestructibleElement*> _zones;
  std::vector<Engine::RaycastHit> _hits;
  int _drawnLength = 0;
};

inline Engine::Vector3 TrajectoryVisualizer::InitialVelocity(float force, const Engine::Vector3& direction,
                                                             float drag, float dt) {
  const Engine::Vector3 v = direction * force;
  return v - (v * drag) * dt;
}

// Inline: the bot's aim follows thousands of predicted flights a frame.
inline Engine::Vector3 TrajectoryVisualizer::Step(const Engine::Vector3& v, const Engine::Vector3& gravity,
                                                  float drag, float dt) {
  const float speed = glm::length(v);
  const Engine::Vector3 along = speed > 0.0f ? v / speed : Engine::Vector3(0.0f);
  return v + gravity * dt - (speed * drag * dt) * along;
}

} // namespace Game::Aim
