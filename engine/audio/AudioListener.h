#pragma once
// The ear: 3D sounds are heard from this object's position and orientation. It belongs on the
// main camera; when no listener is enabled the main camera itself is the ear.
#include "engine/core/Component.h"

namespace Engine {

class AudioListener : public Behaviour {
public:
  AudioListener() = default;
  AudioListener(const AudioListener& other) : Behaviour(other) {}
  ~AudioListener() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

} // namespace Engine
