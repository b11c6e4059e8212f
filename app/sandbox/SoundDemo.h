#pragma once
// Drives the AudioSandbox scene: the menu music loops through the mixer's "Music" group while
// effects and variant groups play in turn around the listener, at a marker that shows where each
// one comes from. Keys change the volumes in the settings, as the settings panel does:
// 1 / 2 lower / raise the effects, - / = lower / raise the music.
#include "game/audio/AudioSourceHandle.h"
#include "game/audio/ClipGroup.h"
#include "game/audio/ClipType.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/rx/Disposable.h"

#include <string>
#include <vector>

namespace Sandbox {

class SoundDemo : public Engine::Behaviour {
public:
  float Interval = 1.5f;
  float Radius = 6.0f;
  float MusicVolume = 0.5f;
  std::vector<Audio::ClipType> Effects;
  std::vector<Audio::ClipGroup> Groups;
  Engine::Ref<Engine::Transform> Marker;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void PlayNext();
  void ChangeVolume(const std::string& parameter, float delta);

  Audio::AudioHandle _music;
  Engine::Disposable _timer;
  int _next = 0;
};

} // namespace Sandbox
