/*
 * Plays voices through one OpenAL device and context, which Open acquires and the destructor gives
 * back. A voice id is an index into _voices, and freed ids are used again. A voice may lack an
 * OpenAL source, in which case playback calls on it do nothing. Sample data is uploaded once per
 * clip by BufferOf and cached on the clip, while _buffers tracks which of those buffers still
 * belong to this open device.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace Engine {

// The backend holds the lasting strong reference and clips hold weak ones, so this object also
// identifies the backend: once it is gone, a clip knows its buffer name is dead.
struct OpenALAudioBackend::Buffers {
  std::unordered_set<ALuint> Names;
};

namespace {

// What a clip keeps of this backend: its buffer and who made it, so that a buffer of a closed
// device is never touched.
struct ClipBuffer {
  ALuint Name = 0;
  std::weak_ptr<OpenALAudioBackend::Buffers> Owner;
};

// OpenAL is right-handed with -Z ahead; the engine is left-handed with +Z ahead.
void ToAl(const Vector3& v, ALfloat* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

} // namespace

// Opens the default device. Each failing path fills in the reason and releases what was acquired
// so far, the context before the device.
std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(std::string& failure) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    failure = "OpenAL found no output device";
    return nullptr;
  }
  const ALCchar* specifier = alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE
                                 ? alcGetString(device, ALC_ALL_DEVICES_SPECIFIER)
                                 : alcGetString(device, ALC_DEVICE_SPECIFIER);
  std::string name = specifier ? specifier : "";
  // OpenAL Soft's null output accepts everything and plays nothing.
  if (name == "No Output") {
    alcCloseDevice(device);
    failure = "only OpenAL's null output is available";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    failure = "OpenAL could not create a context on \"" + name + "\"";
    return nullptr;
  }
  // Acts on the current context, so it has to come after alcMakeContextCurrent.
  alDistanceModel(AL_NONE);
  // The constructor is private, out of reach of std::make_unique.
  return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context, std::move(name)));
}

OpenALAudioBackend::OpenALAudioBackend(ALCdevice* device, ALCcontext* context, std::string name)
    : _device(device), _context(context), _deviceName(std::move(name)),
      _buffers(std::make_shared<Buffers>()) {}

// The order matters: OpenAL won't delete a buffer that is still attached to a source, so sources
// go first. Both need the context, which must stop being current before it is destroyed, and the
// device closes last.
OpenALAudioBackend::~OpenALAudioBackend() {
  for (Voice& v : _voices)
    if (v.Alive && v.Source) alDeleteSources(1, &v.Source);
  for (ALuint name : _buffers->Names) alDeleteBuffers(1, &name);
  // From here on the weak owners in the clips are expired, so clips that outlive the backend make
  // no OpenAL calls when they free their data.
  _buffers.reset();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(_context);
  alcCloseDevice(_device);
}

// Gives null for negative, out-of-range and freed ids. The pointer goes into a vector, so it must
// not be kept across CreateVoice, which may grow it.
OpenALAudioBackend::Voice* OpenALAudioBackend::Get(VoiceId voice) {
  if (voice < 0 || static_cast<size_t>(voice) >= _voices.size()) return nullptr;
  Voice& v = _voices[static_cast<size_t>(voice)];
  return v.Alive ? &v : nullptr;
}

const OpenALAudioBackend::Voice* OpenALAudioBackend::Get(VoiceId voice) const {
  return const_cast<OpenALAudioBackend*>(this)->Get(voice);
}

AudioBackend::VoiceId OpenALAudioBackend::CreateVoice() {
  VoiceId id;
  if (!_free.empty()) {
    id = _free.back();
    _free.pop_back();
  } else {
    id = static_cast<VoiceId>(_voices.size());
    _voices.emplace_back();
  }
  Voice& v = _voices[static_cast<size_t>(id)];
  // Clears what a former user of the id left behind. MixSent becomes false, so the first SetMix
  // sends every value to the new source.
  v = Voice{};
  v.Alive = true;
  // Discards an older error, so that the check below sees only the result of alGenSources.
  alGetError();
  alGenSources(1, &v.Source);
  if (alGetError() != AL_NO_ERROR) {
    // The id is still valid and must be destroyed like the others.
    v.Source = 0;
    if (!_sourceLimitReported) {
      _sourceLimitReported = true;
      Log::Error("Audio: OpenAL has no more sources to give; further sounds stay silent");
    }
  }
  return id;
}

void OpenALAudioBackend::DestroyVoice(VoiceId voice) {
  Voice* v = Get(voice);
  if (!v) return;
  if (v->Source) {
    alSourceStop(v->Source);
    // Detaches the buffer from the source, so the clip is free to delete it.
    alSourcei(v->Source, AL_BUFFER, 0);
    alDeleteSources(1, &v->Source);
  }
  *v = Voice{};
  // A second destroy of the same id stops at Get, so an id cannot enter the free list twice.
  _free.push_back(voice);
}

unsigned OpenALAudioBackend::BufferOf(const AudioClip& clip) {
  auto* held = static_cast<ClipBuffer*>(clip.BackendData().get());
  // A buffer from a closed backend has an expired owner, which locks to null and never equals
  // _buffers; the clip is then uploaded again.
  if (held && held->Owner.lock() == _buffers) return held->Name;
  ALuint name = 0;
  alGetError();
  alGenBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("Audio: OpenAL could not make a buffer for \"{}\"", clip.Name());
    return 0;
  }
  const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // The size is in bytes: 88200 samples of 16 bits make 176400.
  alBufferData(name, format, clip.Data().data(),
               static_cast<ALsizei>(clip.Data().size() * sizeof(std::int16_t)), clip.Frequency());
  _buffers->Names.insert(name);
  // The deleter runs when the last holder lets go. While the backend is open it deletes the buffer
  // and forgets the name, so the destructor does not delete it a second time.
  auto buffer = std::shared_ptr<ClipBuffer>(new ClipBuffer{name, _buffers}, [](ClipBuffer* b) {
    if (auto owner = b->Owner.lock()) {
      alDeleteBuffers(1, &b->Name);
      owner->Names.erase(b->Name);
    }
    delete b;
  });
  clip.BackendData() = buffer;
  return name;
}

void OpenALAudioBackend::SetClip(VoiceId voice, const AudioClip* clip) {
  Voice* v = Get(voice);
  if (!v) return;
  v->Clip = clip;
  v->PendingTime = 0.0;
  if (!v->Source) return;
  // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped first.
  alSourceStop(v->Source);
  alSourcei(v->Source, AL_BUFFER, clip ? static_cast<ALint>(BufferOf(*clip)) : 0);
}

void OpenALAudioBackend::Play(VoiceId voice) {
  Voice* v = Get(voice);
  if (!v || !v->Source || !v->Clip) return;
  ALint state = AL_INITIAL;
  alGetSourcei(v->Source, AL_SOURCE_STATE, &state);
  // alSourcePlay would restart a source that is already playing; to start over, call Stop first.
  if (state == AL_PLAYING) return;
  // A paused source resumes at its own offset; PendingTime counts only when starting from rest.
  const bool fromStop = state != AL_PAUSED;
  alSourcePlay(v->Source);
  if (fromStop && v->PendingTime > 0.0)
    alSourcef(v->Source, AL_SEC_OFFSET, static_cast<ALfloat>(v->PendingTime));
  // Once used it is cleared, so a voice that runs out reports 0 and next starts from the
  // beginning.
  v->PendingTime = 0.0;
}

void OpenALAudioBackend::Pause(VoiceId voice) {
  if (Voice* v = Get(voice); v && v->Source) alSourcePause(v->Source);
}

void OpenALAudioBackend::Stop(VoiceId voice) {
  Voice* v = Get(voice);
  if (!v) return;
  v->PendingTime = 0.0;
  if (v->Source) {
    alSourceStop(v->Source);
    alSourceRewind(v->Source);
  }
}

VoiceState OpenALAudioBackend::State(VoiceId voice) const {
  const Voice* v = Get(voice);
  if (!v || !v->Source) return VoiceState::Stopped;
  ALint state = AL_INITIAL;
  alGetSourcei(v->Source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

double OpenALAudioBackend::Time(VoiceId voice) const {
  const Voice* v = Get(voice);
  if (!v || !v->Source) return 0.0;
  // OpenAL keeps no useful offset for a source at rest, so the position waiting for Play is
  // reported.
  if (State(voice) == VoiceState::Stopped) return v->PendingTime;
  ALfloat seconds = 0.0f;
  alGetSourcef(v->Source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALAudioBackend::SetTime(VoiceId voice, double seconds) {
  Voice* v = Get(voice);
  if (!v || !v->Source || !v->Clip) return;
  // OpenAL refuses an offset at or past the end of the buffer.
  const double last = std::max(0.0, static_cast<double>(v->Clip->Length()) - 1.0 / v->Clip->Frequency());
  // For 2 seconds at 44100 Hz the limit is about 1.99998, so a request for 5 lands on the last
  // sample frame. The lower bound of 0 above keeps the range valid for an empty clip.
  seconds = std::clamp(seconds, 0.0, last);
  if (State(voice) == VoiceState::Stopped) {
    v->PendingTime = seconds;
    return;
  }
  alSourcef(v->Source, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
}

void OpenALAudioBackend::SetMix(VoiceId voice, const VoiceMix& mix) {
  Voice* v = Get(voice);
  if (!v || !v->Source) return;
  const VoiceMix& old = v->Mix;
  const bool all = !v->MixSent;
  if (all || old.Gain != mix.Gain) alSourcef(v->Source, AL_GAIN, mix.Gain);
  // OpenAL wants a positive pitch; a rate of 0 is as near as it gets to standing still.
  if (all || old.Pitch != mix.Pitch) alSourcef(v->Source, AL_PITCH, std::max(mix.Pitch, 0.001f));
  if (all || old.Loop != mix.Loop) alSourcei(v->Source, AL_LOOPING, mix.Loop ? AL_TRUE : AL_FALSE);
  if (all || old.Spatial != mix.Spatial || old.Position != mix.Position) {
    // A voice that is not spatial sits at offset zero relative to the listener, so it follows the
    // ear.
    alSourcei(v->Source, AL_SOURCE_RELATIVE, mix.Spatial ? AL_FALSE : AL_TRUE);
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    if (mix.Spatial) ToAl(mix.Position, position);
    alSourcefv(v->Source, AL_POSITION, position);
  }
  // Stored last, because old refers to this same field and the comparisons above need the former
  // values.
  v->Mix = mix;
  v->MixSent = true;
}

void OpenALAudioBackend::SetListener(const Vector3& position, const Quaternion& rotation) {
  ALfloat at[3];
  ToAl(position, at);
  alListenerfv(AL_POSITION, at);
  // Three floats for ahead, then three for up. Without rotation, ahead (0, 0, 1) becomes (0, 0,
  // -1), OpenAL's own default.
  ALfloat orientation[6];
  ToAl(rotation * Vector3(0.0f, 0.0f, 1.0f), orientation);
  ToAl(rotation * Vector3(0.0f, 1.0f, 0.0f), orientation + 3);
  alListenerfv(AL_ORIENTATION, orientation);
}

} // namespace Engine
