/*
 * Turns the JSON of an animation clip into tracks and samples those tracks at a given time.
 * Loading parses the file and passes it to FromJson, which has ReadTrack check one track at a
 * time, sort its keys and store them either as a curve per axis or as parallel lists of times and
 * quaternions. Sampling depends on that choice: quaternion tracks are searched by time, while
 * Euler tracks evaluate their curves and convert the angles. A track that can't be used is logged
 * with its reason and left out, and the other tracks still load.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace Engine {

namespace {

enum class Interpolation { Linear, Smooth, Constant };

struct Key {
  float Time;
  // Up to four values: x, y, z, w for a quaternion key, the first three for other keys.
  float Values[4];
};

// Reads [t, v0, v1, ...] or {"time": t, "value": [v0, ...]} with exactly `count` values.
bool ReadKey(const nlohmann::json& j, int count, Key& key) {
  const nlohmann::json* values = nullptr;
  // Index of the first value: 1 in the array form, where the time comes first, and 0 in the object
  // form. With count 3, [0.5, 0, 1.2, 0] has four entries and its values start at index 1.
  size_t first = 0;
  if (j.is_array()) {
    if (j.size() != static_cast<size_t>(count) + 1 || !j[0].is_number()) return false;
    key.Time = j[0].get<float>();
    values = &j;
    first = 1;
  } else if (j.is_object() && j.contains("time") && j["time"].is_number() && j.contains("value") &&
             j["value"].is_array() && j["value"].size() == static_cast<size_t>(count)) {
    key.Time = j["time"].get<float>();
    values = &j["value"];
  } else {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const nlohmann::json& v = (*values)[first + static_cast<size_t>(i)];
    if (!v.is_number()) return false;
    key.Values[i] = v.get<float>();
  }
  // Sorting, slopes and the clip length all work on the time, so it must be finite.
  return std::isfinite(key.Time);
}

// A curve through the keys' values of one axis with tangents for the interpolation.
AnimationCurve AxisCurve(const std::vector<Key>& keys, int axis, Interpolation mode) {
  std::vector<Keyframe> frames;
  frames.reserve(keys.size());
  const size_t n = keys.size();
  for (size_t i = 0; i < n; ++i) {
    Keyframe k(keys[i].Time, keys[i].Values[axis]);
    // Two keys at the same time give dt 0; the slope is then 0 instead of a division by zero.
    auto slope = [&](size_t a, size_t b) {
      const float dt = keys[b].Time - keys[a].Time;
      return dt > 0.0f ? (keys[b].Values[axis] - keys[a].Values[axis]) / dt : 0.0f;
    };
    switch (mode) {
    case Interpolation::Linear:
      // Each side takes the slope to its own neighbour, so the curve may bend at a key. For values
      // 0, 2, 2 at times 0, 1, 2 the middle key gets 2 coming in and 0 going out; smooth mode
      // gives it (2 - 0) / (2 - 0) = 1 on both sides.
      k.InTangent = i > 0 ? slope(i - 1, i) : 0.0f;
      k.OutTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
      break;
    case Interpolation::Smooth:
      // Catmull-Rom style: the slope between the neighbours; flat at the ends.
      k.InTangent = k.OutTangent = (i > 0 && i + 1 < n) ? slope(i - 1, i + 1) : 0.0f;
      break;
    case Interpolation::Constant:
      k.InTangent = k.OutTangent = Mathf::Infinity;
      break;
    }
    frames.push_back(k);
  }
  return AnimationCurve(std::move(frames));
}

bool ReadChannel(const std::string& name, AnimationChannel& channel) {
  if (name == "localPosition")
    channel = AnimationChannel::LocalPosition;
  else if (name == "localRotation")
    channel = AnimationChannel::LocalRotation;
  else if (name == "localEulerAngles")
    channel = AnimationChannel::LocalEulerAngles;
  else if (name == "localScale")
    channel = AnimationChannel::LocalScale;
  else
    return false;
  return true;
}

// The largest key time over the axis curves and the rotation list, never below 0. Rotation times
// are sorted on loading, so the last one is the largest.
float LastKeyTime(const AnimationTrack& track) {
  float last = 0.0f;
  for (int a = 0; a < 3; ++a)
    if (track.HasAxis[a] && track.Axes[a].Length() > 0)
      last = std::max(last, track.Axes[a].Keys().back().Time);
  if (!track.RotationTimes.empty()) last = std::max(last, track.RotationTimes.back());
  return last;
}

// Fills one track from its JSON; false (with the reason) when it cannot be used.
bool ReadTrack(const nlohmann::json& j, const std::string& source, AnimationTrack& track, std::string& why) {
  if (!j.is_object()) {
    why = "a track must be an object";
    return false;
  }
  track.Path = j.value("path", std::string());
  const std::string property = j.value("property", std::string());
  if (!ReadChannel(property, track.Channel)) {
    why = "unknown property \"" + property +
          "\" (localPosition, localRotation, localEulerAngles or localScale)";
    return false;
  }
  Interpolation mode = Interpolation::Linear;
  const std::string interpolation = j.value("interpolation", std::string("linear"));
  if (interpolation == "smooth")
    mode = Interpolation::Smooth;
  else if (interpolation == "constant")
    mode = Interpolation::Constant;
  else if (interpolation != "linear") {
    why = "unknown interpolation \"" + interpolation + "\"";
    return false;
  }

  // When a track has both "curves" and "keys", the curves win. The interpolation name is still
  // checked above but has no effect on them.
  if (j.contains("curves")) {
    // A quaternion's components can't be keyed independently and still form a rotation, so
    // per-axis curves are refused here.
    if (track.Channel == AnimationChannel::LocalRotation) {
      why = "localRotation takes keys; use localEulerAngles for per-axis curves";
      return false;
    }
    const nlohmann::json& curves = j["curves"];
    if (!curves.is_object()) {
      why = "\"curves\" must be an object of \"x\", \"y\", \"z\" curves";
      return false;
    }
    ReadContext ctx(source);
    static const char* axes[3] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
      if (!curves.contains(axes[a])) continue;
      // Names the field being read by path, property and axis, such as Bow.localScale.y.
      ScopedName field(ctx.FieldName, track.Path + "." + property + "." + axes[a]);
      JsonRead(track.Axes[a], curves[axes[a]], ctx);
      track.HasAxis[a] = track.Axes[a].Length() > 0;
    }
    // Checked after the loop, so the remaining axes are still read when one of them fails.
    if (ctx.Errors > 0) {
      why = "unreadable curves";
      return false;
    }
    // With no keyed axis this fails and leaves the reason empty; FromJson then reports that the
    // track animates nothing.
    return track.HasAxis[0] || track.HasAxis[1] || track.HasAxis[2];
  }

  const nlohmann::json* keysJson = j.contains("keys") ? &j["keys"] : nullptr;
  if (!keysJson || !keysJson->is_array() || keysJson->empty()) {
    why = "a track needs \"keys\" or \"curves\"";
    return false;
  }
  std::vector<Key> keys;
  if (track.Channel == AnimationChannel::LocalRotation) {
    // Quaternions (x, y, z, w) or Euler angles, decided by the first key.
    const bool euler = (*keysJson)[0].is_array()
                           ? (*keysJson)[0].size() == 4
                           : (*keysJson)[0].is_object() && (*keysJson)[0].contains("value") &&
                                 (*keysJson)[0]["value"].is_array() && (*keysJson)[0]["value"].size() == 3;
    // The first key fixes the form for the whole track: a later key with another number of values
    // rejects the track.
    for (const auto& kj : *keysJson) {
      Key key{};
      if (!ReadKey(kj, euler ? 3 : 4, key)) {
        why =
            euler ? "rotation keys are [time, pitch, heading, roll]" : "rotation keys are [time, x, y, z, w]";
        return false;
      }
      keys.push_back(key);
    }
    // Sampling takes the first and last entries as the ends and searches between them, so the
    // times must ascend. The stable sort keeps keys of equal time in file order.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
    // The file lists x, y, z, w but the Quaternion constructor takes w first, hence Values[3] in
    // front. Normalizing corrects rounded input: 0.7071 twice gives a squared length of about
    // 0.99998.
    for (const Key& key : keys) {
      const Quaternion q =
          euler ? Quat::Euler(key.Values[0], key.Values[1], key.Values[2])
                : Quat::Normalize(Quaternion(key.Values[3], key.Values[0], key.Values[1], key.Values[2]));
      track.RotationTimes.push_back(key.Time);
      track.Rotations.push_back(q);
    }
    // Rotation keys know only stepping and blending, so "smooth" plays the same as "linear" here.
    track.RotationSteps = mode == Interpolation::Constant;
    return true;
  }
  for (const auto& kj : *keysJson) {
    Key key{};
    if (!ReadKey(kj, 3, key)) {
      why = "keys are [time, x, y, z]";
      return false;
    }
    keys.push_back(key);
  }
  // AxisCurve takes slopes between neighbouring entries, so the keys must be in time order first.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
  for (int a = 0; a < 3; ++a) {
    track.Axes[a] = AxisCurve(keys, a, mode);
    track.HasAxis[a] = true;
  }
  return true;
}

} // namespace

Vector3 AnimationTrack::SampleVector(float time, const Vector3& rest) const {
  Vector3 v = rest;
  for (int a = 0; a < 3; ++a)
    if (HasAxis[a]) v[a] = Axes[a].Evaluate(time);
  return v;
}

Quaternion AnimationTrack::SampleRotation(float time, const Quaternion& rest) const {
  if (Channel == AnimationChannel::LocalEulerAngles) {
    // With all three axes keyed, the base is overwritten completely, so the conversion of rest to
    // Euler angles is skipped. Otherwise the unkeyed axes take their angles from rest.
    const Vector3 base = (HasAxis[0] && HasAxis[1] && HasAxis[2]) ? Vector3(0.0f) : Quat::EulerAngles(rest);
    const Vector3 e = SampleVector(time, base);
    // Compared bit for bit, so that a kept answer is always the one Euler gives for these angles.
    if (std::memcmp(&e, &LastEuler, sizeof(e)) != 0) {
      // Angles and rotation are stored together, since the next call trusts the pair. LastEuler
      // starts as NaN, so ordinary angles never match before the first conversion.
      LastEuler = e;
      LastEulerRotation = Quat::Euler(e.x, e.y, e.z);
    }
    return LastEulerRotation;
  }
  if (Rotations.empty()) return rest;
  // Times outside the keys hold the end rotation; wrapping a looping time is up to the caller.
  // These two exits also guarantee a key on both sides of the time below.
  if (time <= RotationTimes.front()) return Rotations.front();
  if (time >= RotationTimes.back()) return Rotations.back();
  const size_t next = static_cast<size_t>(std::upper_bound(RotationTimes.begin(), RotationTimes.end(), time) -
                                          RotationTimes.begin());
  // The upper bound is the first key later than time, so prev is at or before it. With keys at 0,
  // 0.5 and 1, time 0.6 gives next 2, prev 1 and t 0.2.
  const size_t prev = next - 1;
  if (RotationSteps) return Rotations[prev];
  const float span = RotationTimes[next] - RotationTimes[prev];
  const float t = span > 0.0f ? (time - RotationTimes[prev]) / span : 1.0f;
  return Quat::Slerp(Rotations[prev], Rotations[next], t);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& doc, const std::string& source) {
  auto clip = std::make_shared<AnimationClip>();
  clip->Name = std::filesystem::path(source).stem().string();
  if (!doc.is_object()) {
    Log::Error("{}: an animation clip must be an object", source);
    // The caller gets an empty, named clip of length 0 here, not null; Load returns null only when
    // the file can't be parsed.
    return clip;
  }
  clip->Loop = doc.value("loop", false);
  if (doc.contains("tracks") && doc["tracks"].is_array()) {
    for (size_t i = 0; i < doc["tracks"].size(); ++i) {
      AnimationTrack track;
      std::string why;
      if (ReadTrack(doc["tracks"][i], source, track, why))
        clip->Tracks.push_back(std::move(track));
      else
        Log::Error("{}: track {} skipped: {}", source, i, why.empty() ? "it animates nothing" : why);
    }
  } else if (doc.contains("tracks")) {
    Log::Error("{}: \"tracks\" must be a list", source);
  }
  float last = 0.0f;
  // Only tracks that were kept count towards the length; with none it stays 0.
  for (const AnimationTrack& track : clip->Tracks) last = std::max(last, LastKeyTime(track));
  clip->Length = last;
  // A given length replaces the last key's time, whether shorter or longer. A bad one is logged
  // and the key time stays.
  if (doc.contains("length")) {
    if (doc["length"].is_number() && doc["length"].get<float>() > 0.0f)
      clip->Length = doc["length"].get<float>();
    else
      Log::Error("{}: \"length\" must be a positive number of seconds", source);
  }
  return clip;
}

std::shared_ptr<AnimationClip> ResourceLoader<AnimationClip>::Load(const std::string& file) {
  std::string error;
  auto doc = ParseJsonFile(file, error);
  if (!doc) {
    Log::Error("{}", error);
    return nullptr;
  }
  return AnimationClip::FromJson(*doc, file);
}

} // namespace Engine
