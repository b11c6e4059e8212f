/*
 * Holds the one audio backend, the registered sources and listeners, and the ear position they
 * share. The backend is created lazily by Backend(), and Install raises a generation number at
 * each replacement so that sources can tell their voice ids are stale. Two systems registered with
 * Application drive the frame: one advances the backend's clock, the other refreshes the listener
 * and then lets the sources send their mixes. Reset empties the registrations and may drop the
 * backend.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/TestAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/Platform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace {

// Sources and listeners are plain pointers that this state does not own, so each must be removed
// before its object is freed.
struct State {
  std::unique_ptr<AudioBackend> Backend;
  std::uint64_t Generation = 0;
  bool HeadlessRequested = false;
  bool FallbackWarned = false;
  std::vector<AudioSource*> Sources;
  std::vector<AudioListener*> Listeners;
  Vector3 ListenerPosition{0.0f, 0.0f, 0.0f};
  Quaternion ListenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t ListenerVersion = 0;
};

// Never destroyed: sources of objects torn down during static destruction still unregister.
State& S() {
  static State* state = new State();
  return *state;
}

// Every change of backend must go through here. Null removes the current one, and the generation
// rises then too, so voices of the destroyed backend are not used again.
void Install(std::unique_ptr<AudioBackend> backend) {
  S().Backend = std::move(backend);
  ++S().Generation;
}

// The simulated clock moves before anything of the frame runs, so that code reading a source's
// time in this frame's hooks sees the time that has passed.
void AdvanceClock() {
  // Without a backend there are no voices to move, so the clock does not cause a device to be
  // opened.
  if (S().Backend) S().Backend->FrameAdvance(Time::UnscaledDeltaTime(), Time::FrameCount());
}

void SyncFrame() {
  if (!S().Backend) return;
  // Must come before SyncSources, whose distance gains read the listener position; the other way
  // round they would lag a frame behind.
  AudioSystem::UpdateListener();
  AudioSystem::SyncSources();
}

// Registration happens during static initialization. The state lives in a function-local static,
// so it is ready whenever S() is first called.
const bool s_registered = [] {
  Application::RegisterSystem(FramePhase::Navigation, -1000, &AdvanceClock);
  Application::RegisterSystem(FramePhase::Draw, -1000, &SyncFrame);
  Application::RegisterResetHook(&AudioSystem::Reset);
  return true;
}();

} // namespace

// Before the first sound, setting the flag is enough, as Backend() reads it when it chooses. A
// device with no registered sources is dropped at once; otherwise Reset sees the flag and drops
// it.
void AudioSystem::UseHeadlessBackend() {
  S().HeadlessRequested = true;
  if (S().Backend && !S().Backend->IsSimulated()) {
    if (!S().Sources.empty()) {
      Log::Error(
          "Audio: the headless backend was asked for while {} sources play on the device; it takes over at "
          "the next reset",
          S().Sources.size());
      return;
    }
    Install(nullptr);
  }
}

bool AudioSystem::HeadlessRequested() { return S().HeadlessRequested; }

// The reference holds only until the next Install, so callers should fetch it again rather than
// store it.
AudioBackend& AudioSystem::Backend() {
  State& s = S();
  if (!s.Backend) {
    // A run without a window (tests, benchmarks, `--headless`) has no one to listen either.
    if (!s.HeadlessRequested && !Platform::IsHeadless()) {
      std::string failure;
      if (auto device = OpenALAudioBackend::Open(failure)) {
        Log::Info("Audio: playing through OpenAL on \"{}\"", device->DeviceName());
        Install(std::move(device));
        // `s` refers to the same state that Install has just written, so this is the new device.
        return *s.Backend;
      }
      // Later attempts would fail the same way; the whole run stays simulated.
      s.HeadlessRequested = true;
      if (!s.FallbackWarned) {
        s.FallbackWarned = true;
        Log::Warning(
            "Audio: no audio device could be opened ({}); sounds play on a simulated clock without output",
            failure);
      }
    }
    Install(std::make_unique<TestAudioBackend>());
  }
  return *s.Backend;
}

// Goes through Backend(), so asking can itself create the backend, even a real device. The cast
// relies on TestAudioBackend being the only backend that reports itself as simulated.
TestAudioBackend* AudioSystem::TestBackend() {
  AudioBackend& backend = Backend();
  return backend.IsSimulated() ? static_cast<TestAudioBackend*>(&backend) : nullptr;
}

std::uint64_t AudioSystem::BackendGeneration() { return S().Generation; }

const Vector3& AudioSystem::ListenerPosition() { return S().ListenerPosition; }
std::uint64_t AudioSystem::ListenerVersion() { return S().ListenerVersion; }
const Quaternion& AudioSystem::ListenerRotation() { return S().ListenerRotation; }

// Among several enabled listeners the one registered first wins. With neither a listener nor a
// main camera, the last known position and rotation stay in use.
void AudioSystem::UpdateListener() {
  State& s = S();
  const Transform* ear = nullptr;
  for (AudioListener* listener : s.Listeners)
    if (listener->IsActiveAndEnabled()) {
      ear = listener->GetTransform();
      break;
    }
  if (!ear)
    if (Camera* camera = Camera::Main()) ear = camera->GetTransform();
  if (ear) {
    const Vector3 position = ear->Position();
    // Rotation does not count, because distance gain depends on position alone.
    if (position != s.ListenerPosition) ++s.ListenerVersion;
    s.ListenerPosition = position;
    s.ListenerRotation = ear->Rotation();
  }
  if (s.Backend) s.Backend->SetListener(s.ListenerPosition, s.ListenerRotation);
}

void AudioSystem::SyncSources() {
  // SyncVoice must not add or remove sources, as that would invalidate this loop; it uses only an
  // existing voice and so does not register anything.
  for (AudioSource* source : S().Sources) source->SyncVoice();
}

// A source already in the list is not added twice, so it is synced once per pass and one removal
// is enough.
void AudioSystem::AddSource(AudioSource* source) {
  auto& list = S().Sources;
  if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

// Removing an absent source does nothing, which matters after Reset has cleared the list and the
// sources are destroyed later.
void AudioSystem::RemoveSource(AudioSource* source) {
  auto& list = S().Sources;
  list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

void AudioSystem::AddListener(AudioListener* listener) {
  auto& list = S().Listeners;
  if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
  auto& list = S().Listeners;
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

// Counts sources that hold a registered voice, whether or not they are playing.
int AudioSystem::SourceCount() { return static_cast<int>(S().Sources.size()); }

void AudioSystem::Reset() {
  State& s = S();
  // Emptied before the backend may be replaced: ReleaseVoice skips the removal for a stale voice,
  // so an entry left here could outlive its source.
  s.Sources.clear();
  s.Listeners.clear();
  s.ListenerPosition = Vector3(0.0f);
  s.ListenerRotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  ++s.ListenerVersion;
  // A device stays open across resets (opening one is slow); a simulated clock starts afresh.
  if (s.Backend && (s.Backend->IsSimulated() || s.HeadlessRequested)) Install(nullptr);
}

} // namespace Engine
