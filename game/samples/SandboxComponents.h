#pragma once
// Small behaviours of the Sandbox sample scene: a spawner that copies a template on a timer, a
// crate that expires, and a spinner driven by a looping tween.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/rx/Disposable.h"

#include <string>

namespace Sandbox {

class Spawner : public Engine::Behaviour {
public:
  std::string Template;
  float Interval = 1.0f;
  int Count = 3;
  float Radius = 2.0f;
  Engine::Ref<Engine::Transform> Around;

  void Start() override;
  void OnDestroy() override;

private:
  void SpawnOne();
  Engine::Disposable _timer;
  int _spawned = 0;
};

class Crate : public Engine::Behaviour {
public:
  float Lifetime = 3.0f;
  Engine::Ref<Engine::Transform> Lid; // a child of the crate's own template

  void Start() override;
};

class Spinner : public Engine::Behaviour {
public:
  float DegreesPerLoop = 360.0f;
  float SecondsPerLoop = 2.0f;

  void Start() override;
  void OnDestroy() override;

private:
  Engine::Disposable _loopCounter; // stops counting when the spinner goes with its scene
};

} // namespace Sandbox
