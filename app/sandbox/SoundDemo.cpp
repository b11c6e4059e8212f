/*
 * Runs on two paths. Start begins the music and a repeating timer whose ticks call PlayNext, while
 * Update turns key presses into ChangeVolume calls. The audio manager is looked up afresh on each
 * use and may be absent, but the music handle and the timer are kept so that OnDestroy can end
 * them.
 */
#include "app/sandbox/SoundDemo.h"

#include "game/audio/AudioManager.h"
#include "game/services/InterlevelData.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/input/Input.h"
#include "engine/rx/Scheduler.h"

#include <algorithm>
#include <cmath>

QUIVER_TYPE(Sandbox::SoundDemo, "Sandbox.SoundDemo") {
  type.Base<Engine::Behaviour>();
  type.Field("Interval", &Sandbox::SoundDemo::Interval);
  type.Field("Radius", &Sandbox::SoundDemo::Radius);
  type.Field("MusicVolume", &Sandbox::SoundDemo::MusicVolume);
  type.Field("Effects", &Sandbox::SoundDemo::Effects);
  type.Field("Groups", &Sandbox::SoundDemo::Groups);
  type.Field("Marker", &Sandbox::SoundDemo::Marker);
}

namespace Sandbox {

void SoundDemo::Start() {
  Audio::AudioManager* manager = Audio::AudioManager::Instance();
  if (!manager) return;
  _music = manager->Play2DAudio(Audio::ClipType::MusicMenu, MusicVolume, true);
  _timer = Engine::Scheduler::Main().Interval(Interval, [this] { PlayNext(); });
}

void SoundDemo::OnDestroy() {
  // The tick captures this, so the timer must not outlive the component. The music handle is empty
  // when Start found no manager.
  _timer.Dispose();
  if (_music) _music->Stop();
}

void SoundDemo::PlayNext() {
  Audio::AudioManager* manager = Audio::AudioManager::Instance();
  const int count = static_cast<int>(Effects.size() + Groups.size());
  // An empty pair of lists has to leave here, before the modulo divides by count.
  if (!manager || count == 0) return;
  // Effects and Groups count as one list, effects first: with 3 effects and 2 groups, index 3
  // plays Groups[0] and index 5 wraps to 0.
  const int index = _next++ % count;
  // Round the listener, a little further on each time.
  const float angle = 2.4f * static_cast<float>(_next);
  // The height is scaled as well: a Radius of 6 puts the sound 3 units up.
  const Engine::Vector3 at =
      GetTransform()->Position() + Engine::Vector3(std::sin(angle), 0.5f, std::cos(angle)) * Radius;
  if (Marker) Marker->SetPosition(at);
  Audio::AudioHandle handle =
      index < static_cast<int>(Effects.size())
          ? manager->Play3DAudio(Effects[static_cast<size_t>(index)], at, 1.0f)
          : manager->Play3DAudio(Groups[static_cast<size_t>(index) - Effects.size()], at, 1.0f);
  if (handle) {
    Engine::Log::Info("SoundDemo: {} at ({:.1f}, {:.1f}, {:.1f})", handle->GetAudioHandleClipName(), at.x,
                      at.y, at.z);
    Engine::RunStats::Add("sound_demo_plays");
  }
}

void SoundDemo::Update() {
  if (Engine::Input::GetKeyDown(Engine::KeyCode::Alpha1)) ChangeVolume("SFXVolume", -0.1f);
  if (Engine::Input::GetKeyDown(Engine::KeyCode::Alpha2)) ChangeVolume("SFXVolume", 0.1f);
  if (Engine::Input::GetKeyDown(Engine::KeyCode::Minus)) ChangeVolume("MusicVolume", -0.1f);
  if (Engine::Input::GetKeyDown(Engine::KeyCode::Equals)) ChangeVolume("MusicVolume", 0.1f);
}

// The parameter names the mixer's volume and also picks the setting; anything but "SFXVolume"
// changes the music.
void SoundDemo::ChangeVolume(const std::string& parameter, float delta) {
  Utils::Data::InterlevelData* data = Utils::Data::InterlevelData::Instance();
  Audio::AudioManager* manager = Audio::AudioManager::Instance();
  if (!data || !data->ApplicationConfig || !manager) return;
  Utils::Data::ApplicationConfig& config = *data->ApplicationConfig;
  float& volume = parameter == "SFXVolume" ? config.SFXVolume : config.MusicVolume;
  // volume refers into the config, so this must come before Save. Rounding to tenths keeps
  // repeated steps from drifting, and the clamp turns 1.0 + 0.1 back into 1.0.
  volume = std::clamp(std::round((volume + delta) * 10.0f) / 10.0f, 0.0f, 1.0f);
  manager->SetVolume(parameter, volume);
  config.Save();
  Engine::Log::Info("SoundDemo: {} = {:.1f}", parameter, volume);
}

} // namespace Sandbox
