/*
 * Plays a click through the audio manager, or does nothing when there is none.
 */
#include "game/ui/UiSounds.h"

#include "game/audio/AudioManager.h"

namespace UI {

void PlayButtonSound(Audio::ClipType clip) {
  if (auto* audio = Audio::AudioManager::Instance()) audio->Play2DAudio(clip, 1.0f);
}

} // namespace UI
