#pragma once
// A timed state that keeps acting on a damageable model after the hit that caused it. The model
// keeps its running effects and ticks them once a second; an effect ends itself by setting
// IsCompleted, and the model then drops it.
#include <memory>

namespace Models {
class Entity;
class DestructibleModel;
} // namespace Models

namespace Game::Effects {

class Effect {
public:
  Effect() = default;
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;
  virtual ~Effect() = default;

  // On whose behalf the effect acts (the shooter); may be none.
  std::shared_ptr<Models::Entity> Owner;
  // The model acted on; it owns the effect, so it outlives it.
  Models::DestructibleModel* Target = nullptr;
  // Seconds of effect left; each tick takes one.
  float Duration = 0.0f;
  bool IsCompleted = false;

  // Called by the model when the effect is added.
  virtual void Init(std::shared_ptr<Models::Entity> owner, Models::DestructibleModel* target);
  // One second of effect.
  virtual void Tick();
  // Undoes the effect's visible state (also when the model drops all its effects).
  virtual void Clear() {}
};

} // namespace Game::Effects
