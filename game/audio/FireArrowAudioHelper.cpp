/*
 * Awake starts the loop and pauses it at once, so that OnEnable and OnDisable alone decide when it
 * sounds; the handle stays in the component because dropping it would end the sound.
 */
#include "game/audio/FireArrowAudioHelper.h"

#include "game/audio/AudioManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"

QUIVER_TYPE(Audio::FireArrowAudioHelper, "Audio.FireArrowAudioHelper") {
  Audio::FireArrowAudioHelper::Reflect(type);
}

namespace Audio {

void FireArrowAudioHelper::Reflect(Engine::TypeBuilder<FireArrowAudioHelper>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("_clipType", &FireArrowAudioHelper::_clipType);
}

void FireArrowAudioHelper::Awake() {
  AudioManager* manager = AudioManager::Instance();
  // Without a manager the handle stays null, and enabling or disabling does nothing.
  if (!manager) return;
  _handle = manager->Play3DAudio(_clipType, GetTransform()->Position(), 1.0f, true);
  if (_handle) _handle->Pause();
}

void FireArrowAudioHelper::OnEnable() {
  if (_handle) _handle->Resume();
}

void FireArrowAudioHelper::OnDisable() {
  if (_handle) _handle->Pause();
}

} // namespace Audio
