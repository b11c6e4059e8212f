#pragma once
// Plays a level's ambience: every listed clip loops from the start of the level, each from a
// random point of its clip so that the loops do not run in phase. The loops pause with the game
// and stop when the component goes.
#include "game/audio/AudioSourceHandle.h"
#include "game/audio/ClipType.h"

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"

#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Audio {

class AmbientAudioHelper : public Engine::Behaviour {
public:
  AmbientAudioHelper() = default;
  AmbientAudioHelper(const AmbientAudioHelper& other) : Behaviour(other), Clips(other.Clips) {}

  std::vector<ClipType> Clips;

  // The loops playing now, in the order of Clips (types that gave no sound are left out).
  const std::vector<AudioHandle>& Handles() const { return _handles; }

  void Start() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<AmbientAudioHelper>& type);

private:
  std::vector<AudioHandle> _handles;
  Engine::CompositeDisposable _subscriptions;
};

} // namespace Audio
