#pragma once
// A mixer asset (JSON, e.g. "Audio/MainMixer"): a tree of named groups, each with a volume in
// decibels, and exposed parameters that set a group's volume by name. A source routed through a
// group plays at the gain 10^(dB/20) of the group times that of every group above it. Volumes are
// kept within [MinimumDecibels, MaximumDecibels]; at the minimum a group is silent, so a volume of
// minus infinity (the logarithm of 0) gives silence rather than NaN.
//
//   {"Groups": [{"Name": "Master"}, {"Name": "SFX", "Parent": "Master"}],
//    "ExposedParameters": [{"Name": "SFXVolume", "Group": "SFX"}]}
#include "engine/assets/Resources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct AudioMixerGroupData {
  std::string Name;
  std::string Parent;  // empty for a top group
  float Volume = 0.0f; // decibels
};

struct AudioMixerParameterData {
  std::string Name;
  std::string Group;
};

// One group of a mixer, as sources refer to it.
struct AudioMixerGroup {
  std::string Name;
  std::string Path; // "Master/SFX"
  int Parent = -1;
  float Decibels = 0.0f;
};

class AudioMixer {
public:
  static constexpr float MinimumDecibels = -80.0f;
  static constexpr float MaximumDecibels = 20.0f;

  // Designer data, read from the asset; Build turns it into the group tree.
  std::vector<AudioMixerGroupData> Groups;
  std::vector<AudioMixerParameterData> ExposedParameters;

  // Resolves parents and parameters; errors name the file and drop the faulty entry.
  void Build(const std::string& source);

  // Sets an exposed parameter in decibels; false (with an error line) for an unknown name or NaN.
  bool SetFloat(const std::string& name, float decibels);
  // The parameter's value in decibels; false when no parameter has that name.
  bool GetFloat(const std::string& name, float& decibels) const;
  // Back to the volumes of the asset.
  void ClearFloat(const std::string& name);

  // Index of the group with that exact name; -1 when there is none.
  int FindGroup(const std::string& name) const;
  // Index of the first group whose path ("Master/SFX") contains `subPath`; -1 when none does.
  int FindMatchingGroup(const std::string& subPath) const;
  const AudioMixerGroup* Group(int index) const;
  int GroupCount() const { return static_cast<int>(_groups.size()); }

  // Linear gain of a group including its parents; 1 for an index outside the mixer.
  float GroupGain(int index) const;

  // 10^(dB/20), and 0 at or below MinimumDecibels.
  static float DecibelsToGain(float decibels);

  // Counts changes of the group volumes (Build, SetFloat, ClearFloat), so that the sources can
  // tell that their gain stands.
  std::uint64_t Version() const { return _version; }

private:
  struct Parameter {
    std::string Name;
    int Group = -1;
  };
  const Parameter* FindParameter(const std::string& name) const;

  std::vector<AudioMixerGroup> _groups;
  std::vector<Parameter> _parameters;
  std::uint64_t _version = 0;
};

template <> struct ResourceLoader<AudioMixer> {
  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<AudioMixer> Load(const std::string& file);
};

} // namespace Engine
