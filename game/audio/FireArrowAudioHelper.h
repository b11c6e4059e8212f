#pragma once
// The crackle of a burning arrow: a 3D loop started where the arrow is when it is made, that
// sounds while the arrow is active and pauses while it is not. The sound stays where it started.
#include "game/audio/AudioSourceHandle.h"
#include "game/audio/ClipType.h"

#include "engine/core/Component.h"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Audio {

class FireArrowAudioHelper : public Engine::Behaviour {
public:
  FireArrowAudioHelper() = default;
  FireArrowAudioHelper(const FireArrowAudioHelper& other) : Behaviour(other), _clipType(other._clipType) {}

  ClipType GetClipType() const { return _clipType; }
  void SetClipType(ClipType type) { _clipType = type; }
  const AudioHandle& Handle() const { return _handle; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Engine::TypeBuilder<FireArrowAudioHelper>& type);

private:
  ClipType _clipType = ClipType::FlameArrow;
  AudioHandle _handle;
};

} // namespace Audio
