/*
 * Registers the component with AudioSystem on enable and withdraws it on disable, destroy and
 * destruction; RemoveListener can therefore run several times for one listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioSystem.h"

QUIVER_TYPE(Engine::AudioListener, "Engine.AudioListener") { type.Base<Engine::Behaviour>(); }

namespace Engine {

AudioListener::~AudioListener() { AudioSystem::RemoveListener(this); }

void AudioListener::OnEnable() { AudioSystem::AddListener(this); }
void AudioListener::OnDisable() { AudioSystem::RemoveListener(this); }
void AudioListener::OnDestroy() { AudioSystem::RemoveListener(this); }

} // namespace Engine
