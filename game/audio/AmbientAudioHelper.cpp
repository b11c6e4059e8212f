/*
 * Starts a looping 2D sound for each listed clip type and keeps the handles that come back; the
 * pause subscription and OnDestroy then work on that list.
 */
#include "game/audio/AmbientAudioHelper.h"

#include "game/audio/AudioManager.h"
#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"

#include "engine/assets/Reflect.h"
#include "engine/math/Random.h"

QUIVER_TYPE(Audio::AmbientAudioHelper, "Audio.AmbientAudioHelper") {
  Audio::AmbientAudioHelper::Reflect(type);
}

namespace Audio {

void AmbientAudioHelper::Reflect(Engine::TypeBuilder<AmbientAudioHelper>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("Clips", &AmbientAudioHelper::Clips);
}

void AmbientAudioHelper::Start() {
  AudioManager* manager = AudioManager::Instance();
  if (!manager) return;
  for (ClipType type : Clips) {
    AudioHandle handle = manager->Play2DAudio(type, 1.0f, true);
    // No handle comes back for ClipType::None or a clip that fails to load; leaving it out here
    // lets the loops below use the handles unchecked.
    if (!handle) continue;
    handle->Forward(Engine::Random::Range(0.0f, handle->Length()));
    _handles.push_back(std::move(handle));
  }
  Game::Core::MessageBus::OnEvent<Game::Core::PauseGameEvent>()
      .Subscribe([this](const Game::Core::PauseGameEvent& e) {
        for (const AudioHandle& handle : _handles) {
          if (e.Pause)
            handle->Pause();
          else
            handle->Resume();
        }
      })
      .AddTo(_subscriptions);
}

void AmbientAudioHelper::OnDestroy() {
  // Ends the pause callback, which captures this, before the handles it walks are stopped and
  // cleared.
  _subscriptions.Dispose();
  for (const AudioHandle& handle : _handles) handle->Stop();
  _handles.clear();
}

} // namespace Audio
