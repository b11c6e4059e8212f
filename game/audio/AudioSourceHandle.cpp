#include "game/audio/AudioSourceHandle.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/BlockPool.h"
#include "engine/rx/Scheduler.h"

namespace Audio {

namespace {
void StopAndFree(Engine::AudioSource* source) {
  source->Stop();
  source->SetClip(nullptr);
}
} // namespace

AudioSourceHandle::AudioSourceHandle(Engine::AudioSource* source, bool loop) : _source(source), _loop(loop) {}

AudioSourceHandle::~AudioSourceHandle() {
  // While the application shuts down the sources go with their container anyway.
  if (!_source || Engine::Application::IsQuitting()) return;
  Engine::Scheduler::Main().NextFrame([source = _source] {
    if (Engine::AudioSource* s = source.Get()) StopAndFree(s);
  });
}

Engine::AudioSource* AudioSourceHandle::Source() const { return _source.Get(); }

float AudioSourceHandle::Length() const {
  Engine::AudioSource* source = _source.Get();
  return source && source->Clip() ? source->Clip()->Length() : 0.0f;
}

bool AudioSourceHandle::IsPlaying() const {
  Engine::AudioSource* source = _source.Get();
  return source && source->IsPlaying();
}

std::string AudioSourceHandle::GetAudioHandleClipName() const {
  Engine::AudioSource* source = _source.Get();
  return source && source->Clip() ? source->Clip()->Name() : std::string();
}

void AudioSourceHandle::Pause() {
  Engine::AudioSource* source = _source.Get();
  if (!source || !source->IsPlaying()) return;
  source->Pause();
  CancelRelease();
}

void AudioSourceHandle::Resume() {
  Engine::AudioSource* source = _source.Get();
  if (!source || source->IsPlaying()) return;
  source->Play();
  if (!_loop) ScheduleRelease(Length() - source->Time());
}

void AudioSourceHandle::Forward(float time) {
  if (Engine::AudioSource* source = _source.Get()) source->SetTime(time);
}

void AudioSourceHandle::Stop() {
  if (Engine::AudioSource* source = _source.Get()) {
    StopAndFree(source);
    _source.Reset();
  }
  CancelRelease();
}

void AudioSourceHandle::ScheduleRelease(float seconds) {
  CancelRelease();
  auto hold = Engine::MakePooled<std::shared_ptr<AudioSourceHandle>>(shared_from_this());
  _timerHold = hold;
  _releaseTimer = Engine::Scheduler::Main().Timer(seconds, [hold] {
    // Moved out first: the handle may go away as soon as the timer lets go of it.
    std::shared_ptr<AudioSourceHandle> self = std::move(*hold);
    if (self) self->Release();
  });
}

void AudioSourceHandle::CancelRelease() {
  _releaseTimer.Dispose();
  // Taken over here rather than reset in place, so that this handle outlives the function even
  // when the timer held the last reference.
  std::shared_ptr<AudioSourceHandle> timerReference;
  if (auto hold = _timerHold.lock()) timerReference = std::move(*hold);
  _timerHold.reset();
}

void AudioSourceHandle::Release() {
  _releaseTimer.Dispose();
  _timerHold.reset();
  if (Engine::AudioSource* source = _source.Get()) source->SetClip(nullptr);
  _source.Reset();
}

} // namespace Audio
