/*
 * Turns the group and parameter lists of a mixer asset into a working mixer and computes group
 * gains. Groups and ExposedParameters stay as they were read, while _groups and _parameters are
 * built from them and hold the live volumes. SetFloat changes a live volume through an exposed
 * parameter and ClearFloat returns it to the listed one. Both raise _version, as Build does, so a
 * change can be noticed by comparing numbers.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

QUIVER_TYPE(Engine::AudioMixerGroupData, "Engine.AudioMixerGroupData") {
  type.Field("Name", &Engine::AudioMixerGroupData::Name);
  type.Field("Parent", &Engine::AudioMixerGroupData::Parent);
  type.Field("Volume", &Engine::AudioMixerGroupData::Volume);
}

QUIVER_TYPE(Engine::AudioMixerParameterData, "Engine.AudioMixerParameterData") {
  type.Field("Name", &Engine::AudioMixerParameterData::Name);
  type.Field("Group", &Engine::AudioMixerParameterData::Group);
}

// ReadDataAsset gives up on a type the registry does not know, and only fields named here can be
// set from the file.
QUIVER_TYPE(Engine::AudioMixer, "Engine.AudioMixer") {
  type.Field("Groups", &Engine::AudioMixer::Groups);
  type.Field("ExposedParameters", &Engine::AudioMixer::ExposedParameters);
}

namespace Engine {

namespace {
float ClampDecibels(float decibels) {
  // NaN would pass straight through std::clamp, so callers deal with it beforehand.
  return std::clamp(decibels, AudioMixer::MinimumDecibels, AudioMixer::MaximumDecibels);
}
} // namespace

std::shared_ptr<AudioMixer> ResourceLoader<AudioMixer>::Load(const std::string& file) {
  auto mixer = ReadDataAsset<AudioMixer>(file);
  // Reading fills only the public lists; until Build runs there are no groups to look up.
  if (mixer) mixer->Build(file);
  return mixer;
}

// Starts from empty lists, so it can be run again, but indices and Parameter pointers obtained
// earlier no longer hold.
void AudioMixer::Build(const std::string& source) {
  ++_version;
  _groups.clear();
  _parameters.clear();
  for (const AudioMixerGroupData& data : Groups) {
    // FindGroup sees only the groups accepted so far, so the first of two with the same name is
    // kept.
    if (data.Name.empty() || FindGroup(data.Name) >= 0) {
      Log::Error("{}: mixer group \"{}\" is unnamed or named twice; it is left out", source, data.Name);
      continue;
    }
    AudioMixerGroup group;
    group.Name = data.Name;
    group.Decibels = ClampDecibels(std::isnan(data.Volume) ? 0.0f : data.Volume);
    // Parents come before their children, which also rules out cycles.
    if (!data.Parent.empty()) {
      group.Parent = FindGroup(data.Parent);
      // The group is still added, as a root without a parent.
      if (group.Parent < 0)
        Log::Error("{}: mixer group \"{}\" names the unknown parent \"{}\" (parents are listed first)",
                   source, data.Name, data.Parent);
    }
    // The parent's path is already complete, so "Drums" under "Master/Music" becomes
    // "Master/Music/Drums".
    group.Path =
        group.Parent >= 0 ? _groups[static_cast<size_t>(group.Parent)].Path + "/" + group.Name : group.Name;
    _groups.push_back(std::move(group));
  }
  for (const AudioMixerParameterData& data : ExposedParameters) {
    const int group = FindGroup(data.Group);
    if (data.Name.empty() || group < 0 || FindParameter(data.Name)) {
      Log::Error("{}: exposed parameter \"{}\" is unnamed, named twice or names the unknown group \"{}\"",
                 source, data.Name, data.Group);
      continue;
    }
    // The stored index stays right because groups are only added or removed by Build.
    _parameters.push_back({data.Name, group});
  }
}

const AudioMixer::Parameter* AudioMixer::FindParameter(const std::string& name) const {
  for (const Parameter& p : _parameters)
    if (p.Name == name) return &p;
  return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
  const Parameter* parameter = FindParameter(name);
  if (!parameter) {
    Log::Error("AudioMixer: no exposed parameter \"{}\"", name);
    return false;
  }
  if (std::isnan(decibels)) {
    Log::Error("AudioMixer: \"{}\" cannot be set to NaN", name);
    return false;
  }
  // Out-of-range values are clamped, not refused, so GetFloat may return a different number from
  // the one passed in.
  _groups[static_cast<size_t>(parameter->Group)].Decibels = ClampDecibels(decibels);
  ++_version;
  return true;
}

// Leaves `decibels` untouched when the parameter does not exist.
bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
  const Parameter* parameter = FindParameter(name);
  if (!parameter) return false;
  decibels = _groups[static_cast<size_t>(parameter->Group)].Decibels;
  return true;
}

void AudioMixer::ClearFloat(const std::string& name) {
  const Parameter* parameter = FindParameter(name);
  if (!parameter) return;
  AudioMixerGroup& group = _groups[static_cast<size_t>(parameter->Group)];
  ++_version;
  for (const AudioMixerGroupData& data : Groups)
    if (data.Name == group.Name) group.Decibels = ClampDecibels(std::isnan(data.Volume) ? 0.0f : data.Volume);
}

int AudioMixer::FindGroup(const std::string& name) const {
  for (size_t i = 0; i < _groups.size(); ++i)
    if (_groups[i].Name == name) return static_cast<int>(i);
  return -1;
}

// Matches any part of the path and returns the first hit in list order: "Music" finds
// "Master/Music" before its child "Master/Music/Drums".
int AudioMixer::FindMatchingGroup(const std::string& subPath) const {
  for (size_t i = 0; i < _groups.size(); ++i)
    if (_groups[i].Path.find(subPath) != std::string::npos) return static_cast<int>(i);
  return -1;
}

const AudioMixerGroup* AudioMixer::Group(int index) const {
  return index >= 0 && index < GroupCount() ? &_groups[static_cast<size_t>(index)] : nullptr;
}

// Multiplies gains up to the root, which equals adding decibels: -20 dB inside a parent at -20 dB
// gives 0.1 × 0.1 = 0.01. An index that fits no group gives 1, leaving the sound unchanged.
float AudioMixer::GroupGain(int index) const {
  float gain = 1.0f;
  // The depth is bounded by the group count, since parents always precede their children.
  for (const AudioMixerGroup* group = Group(index); group; group = Group(group->Parent))
    gain *= DecibelsToGain(group->Decibels);
  return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
  // The lowest level counts as full silence, and one silent group mutes everything beneath it.
  if (!(decibels > MinimumDecibels)) return 0.0f; // also NaN
  // Amplitude scale, where 20 dB is a factor of ten: 0 dB gives 1 and -20 dB gives 0.1.
  return std::pow(10.0f, std::min(decibels, MaximumDecibels) / 20.0f);
}

} // namespace Engine
