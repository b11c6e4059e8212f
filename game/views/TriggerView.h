#pragma once
// A scene trap that an arrow sets off: it plays its "Open" animation and its sound, and re-arms
// once its animation is back in the "Reset" state.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace Engine {
class Animator;
}

namespace Views {

class TriggerView : public Engine::Behaviour {
public:
  static constexpr float TrapVolume = 0.75f;

  bool IsSetOff() const { return _reset; }
  // How often an arrow has set it off.
  int SetOffCount() const { return _setOffCount; }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnTriggerEnter(Engine::Collider* other) override;

private:
  void SetOff(Engine::GameObject* by);

  Engine::Ref<Engine::Animator> _anim;
  bool _reset = false;
  long long _setOffFrame = -1;
  int _setOffCount = 0;
};

} // namespace Views
