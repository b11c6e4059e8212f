/*
 * Builds an animation state machine from a JSON document, turning the names in it into hashes and
 * then into list indices. FromJson runs one Reader over the document in a fixed order: parameters,
 * states, the states' own transitions, any-state transitions, default state. Each step resolves
 * names against the lists filled before it, so changing the order would make valid names look
 * unknown. An unusable parameter, state or transition is logged with its source and skipped, while
 * a document that is not an object or yields no state gives null.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationHash.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Engine {

namespace {

// Names must match exactly, case included. On false, type keeps its old value and the caller drops
// the parameter.
bool ReadParameterType(const std::string& name, AnimatorParameterType& type) {
  if (name == "Float") type = AnimatorParameterType::Float;
  else if (name == "Int") type = AnimatorParameterType::Int;
  else if (name == "Bool") type = AnimatorParameterType::Bool;
  else if (name == "Trigger") type = AnimatorParameterType::Trigger;
  else return false;
  return true;
}

// Same contract as ReadParameterType: an exact match or false, with mode untouched on false.
bool ReadMode(const std::string& name, AnimatorConditionMode& mode) {
  if (name == "If") mode = AnimatorConditionMode::If;
  else if (name == "IfNot") mode = AnimatorConditionMode::IfNot;
  else if (name == "Greater") mode = AnimatorConditionMode::Greater;
  else if (name == "Less") mode = AnimatorConditionMode::Less;
  else if (name == "Equals") mode = AnimatorConditionMode::Equals;
  else if (name == "NotEqual") mode = AnimatorConditionMode::NotEqual;
  else return false;
  return true;
}

// Splits parameters into switches and numbers. Transition compares the answer with IsSwitchMode's
// to catch a mode that cannot test the parameter.
bool IsSwitch(AnimatorParameterType t) { return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger; }
bool IsSwitchMode(AnimatorConditionMode m) { return m == AnimatorConditionMode::If || m == AnimatorConditionMode::IfNot; }

// A missing key and a value of the wrong type both give the fallback, with no error line. Integers
// count as numbers, so 1 and 1.0 read alike.
float Number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
bool Flag(const nlohmann::json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Fills one controller from one document. It keeps only a reference to the controller, which must
// outlive it. Use a new Reader for each document: States walks _stateJson from the start and does
// not clear it.
class Reader {
public:
  Reader(AnimatorController& controller, std::string source) : _c(controller), _source(std::move(source)) {}

  void Parameters(const nlohmann::json& list) {
    if (!list.is_array()) {
      Error("\"parameters\" must be a list");
      return;
    }
    for (const auto& p : list) {
      AnimatorParameter param;
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
        Error("a parameter needs a \"name\"");
        continue;
      }
      param.Name = p["name"].get<std::string>();
      param.Hash = AnimationHash(param.Name);
      const std::string type = p.value("type", std::string("Bool"));
      if (!ReadParameterType(type, param.Type)) {
        Error("parameter \"" + param.Name + "\" has unknown type \"" + type + "\" (Float, Int, Bool or Trigger)");
        continue;
      }
      // Tested before the push, so the first definition of a repeated name wins. The comparison is
      // by hash, the key that conditions also use to find their parameter.
      if (_c.FindParameter(param.Hash) >= 0) {
        Error("parameter \"" + param.Name + "\" is defined twice");
        continue;
      }
      if (auto d = p.find("default"); d != p.end()) {
        // The JSON kind of the value, not the declared type, decides which fields are set. A
        // default of 2.7 gives DefaultFloat 2.7 and DefaultInt 2 (truncated) and leaves
        // DefaultBool false; a default of true sets DefaultBool alone.
        if (d->is_boolean()) param.DefaultBool = d->get<bool>();
        else if (d->is_number()) {
          param.DefaultFloat = d->get<float>();
          param.DefaultInt = static_cast<int>(d->get<double>());
        }
      }
      _c.Parameters.push_back(std::move(param));
    }
  }

  // States first (names and clips), transitions once every state is known.
  void States(const nlohmann::json& list) {
    if (!list.is_array()) {
      Error("\"states\" must be a list");
      return;
    }
    for (const auto& s : list) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        Error("a state needs a \"name\"");
        _stateJson.push_back(nullptr);
        continue;
      }
      AnimatorState state;
      state.Name = s["name"].get<std::string>();
      state.Hash = AnimationHash(state.Name);
      if (_c.FindState(state.Hash) >= 0) {
        Error("state \"" + state.Name + "\" is defined twice");
        _stateJson.push_back(nullptr);
        continue;
      }
      // FindState accepts this hash as well, so "Walk" and "Base Layer.Walk" lead to the same
      // state.
      state.FullPathHash = AnimationHash("Base Layer." + state.Name);
      state.Tag = s.value("tag", std::string());
      state.TagHash = AnimationHash(state.Tag);
      if (auto clip = s.find("clip"); clip != s.end()) {
        if (clip->is_string()) {
          state.Clip = Resources::Load<AnimationClip>(clip->get<std::string>());
        } else if (clip->is_object()) {
          state.Clip = AnimationClip::FromJson(*clip, _source + " (state \"" + state.Name + "\")");
          state.Clip->Name = state.Name;
        } else if (!clip->is_null()) {
          Error("state \"" + state.Name + "\": \"clip\" must be an asset path or a clip object");
        }
      }
      // A clip with no positive length counts as one second, and the override below accepts
      // positive values only, so Length is above zero for every state stored here.
      state.Length = state.Clip && state.Clip->Length > 0.0f ? state.Clip->Length : 1.0f;
      if (auto length = s.find("length"); length != s.end()) {
        if (length->is_number() && length->get<float>() > 0.0f) state.Length = length->get<float>();
        else Error("state \"" + state.Name + "\": \"length\" must be a positive number of seconds");
      }
      state.Loop = Flag(s, "loop", state.Clip ? state.Clip->Loop : false);
      state.Speed = Number(s, "speed", 1.0f);
      _c.States.push_back(std::move(state));
      // Points into the caller's document, which must stay alive and unchanged until the second
      // pass below has finished.
      _stateJson.push_back(&s);
    }
    // Pairs JSON entries with stored states; index moves only for accepted ones. With entries A, a
    // bad one, B, the list is {A, null, B} and the states are {A, B}, so B's transitions go to
    // index 1, not 2.
    size_t index = 0;
    for (const nlohmann::json* s : _stateJson) {
      if (!s) continue;
      // Holding a reference works because States no longer grows; a push_back during this loop
      // could move the elements.
      AnimatorState& state = _c.States[index++];
      if (auto t = s->find("transitions"); t != s->end())
        Transitions(*t, "state \"" + state.Name + "\"", state.Transitions, false);
    }
  }

  // Appends the usable transitions to out in document order. Dropped ones leave no gap, but
  // messages count positions in the JSON list: if entry 0 is bad, entry 1 becomes the first in out
  // and is still reported as "transition 1".
  void Transitions(const nlohmann::json& list, const std::string& owner, std::vector<AnimatorTransition>& out,
                   bool anyState) {
    if (!list.is_array()) {
      Error(owner + ": \"transitions\" must be a list");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorTransition t;
      if (Transition(list[i], owner + ", transition " + std::to_string(i), t, anyState)) out.push_back(std::move(t));
    }
  }

  void Error(const std::string& message) { Log::Error("{}: {}", _source, message); }

private:
  // Fills t and tells whether to keep it. On false t may be half filled, and Transitions discards
  // it. Parameters and States must be complete, since the indices stored here point into them.
  bool Transition(const nlohmann::json& j, const std::string& where, AnimatorTransition& t, bool anyState) {
    if (!j.is_object() || !j.contains("to") || !j["to"].is_string()) {
      Error(where + " needs a destination \"to\"; dropped");
      return false;
    }
    const std::string to = j["to"].get<std::string>();
    t.Destination = _c.FindState(AnimationHash(to));
    if (t.Destination < 0) {
      Error(where + " goes to unknown state \"" + to + "\"; dropped");
      return false;
    }
    t.Duration = Number(j, "duration", 0.0f);
    t.FixedDuration = Flag(j, "fixedDuration", true);
    t.HasExitTime = Flag(j, "hasExitTime", false);
    t.ExitTime = Number(j, "exitTime", 0.75f);
    t.Offset = Number(j, "offset", 0.0f);
    // For a state's own transitions this is false whatever the JSON says.
    t.CanTransitionToSelf = anyState && Flag(j, "canTransitionToSelf", false);
    if (auto conditions = j.find("conditions"); conditions != j.end()) {
      if (!conditions->is_array()) {
        Error(where + ": \"conditions\" must be a list; dropped");
        return false;
      }
      // One bad condition rejects the whole transition; skipping just that condition would let the
      // transition fire on fewer tests than were written.
      for (const auto& c : *conditions) {
        AnimatorCondition condition;
        const std::string param = c.is_object() ? c.value("parameter", std::string()) : std::string();
        condition.Parameter = _c.FindParameter(AnimationHash(param));
        if (condition.Parameter < 0) {
          Error(where + " tests unknown parameter \"" + param + "\"; dropped");
          return false;
        }
        const std::string mode = c.value("mode", std::string("If"));
        if (!ReadMode(mode, condition.Mode)) {
          Error(where + " has unknown condition mode \"" + mode + "\"; dropped");
          return false;
        }
        // Both sides must agree. A Bool with Greater compares true with false and is dropped, as
        // is a Float with If (false against true); an Int with Less passes.
        if (IsSwitch(_c.Parameters[static_cast<size_t>(condition.Parameter)].Type) != IsSwitchMode(condition.Mode)) {
          Error(where + " uses mode \"" + mode + "\", which does not suit parameter \"" + param + "\"; dropped");
          return false;
        }
        condition.Threshold = Number(c, "threshold", 0.0f);
        t.Conditions.push_back(condition);
      }
    }
    // An empty "conditions" list counts as none. Giving "exitTime" without "hasExitTime" is not
    // enough to keep the transition.
    if (t.Conditions.empty() && !t.HasExitTime) {
      Error(where + " has neither conditions nor an exit time and could never fire; dropped");
      return false;
    }
    return true;
  }

  AnimatorController& _c;
  std::string _source;
  std::vector<const nlohmann::json*> _stateJson;
};

} // namespace

// Returns the index of the first state whose short or full-path hash matches, or -1. Destination
// and DefaultState store such indices, so States must not be reordered once they are set.
int AnimatorController::FindState(int hash) const {
  for (size_t i = 0; i < States.size(); ++i)
    if (States[i].Hash == hash || States[i].FullPathHash == hash) return static_cast<int>(i);
  return -1;
}

// Returns an index into Parameters or -1. Conditions store it, so the order of the list must stay
// fixed after loading.
int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < Parameters.size(); ++i)
    if (Parameters[i].Hash == hash) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc, const std::string& source) {
  auto controller = std::make_shared<AnimatorController>();
  // The name is the file name without folder and extension: "Controllers/Soldier.json" gives
  // "Soldier".
  controller->Name = std::filesystem::path(source).stem().string();
  Reader reader(*controller, source);
  if (!doc.is_object()) {
    reader.Error("an animator controller must be an object");
    return nullptr;
  }
  if (doc.contains("parameters")) reader.Parameters(doc["parameters"]);
  if (doc.contains("states")) reader.States(doc["states"]);
  // Covers a missing list as well as one whose entries were all rejected. The default-state
  // message below reads States[0] and relies on this check.
  if (controller->States.empty()) {
    reader.Error("the controller has no states");
    return nullptr;
  }
  if (doc.contains("anyState")) reader.Transitions(doc["anyState"], "any state", controller->AnyStateTransitions, true);
  // Without this key DefaultState stays 0, the first accepted state; a value that names no state
  // logs an error and keeps 0 too.
  if (auto def = doc.find("defaultState"); def != doc.end()) {
    const int index = def->is_string() ? controller->FindState(AnimationHash(def->get<std::string>())) : -1;
    if (index < 0) reader.Error("\"defaultState\" names no state; starting in \"" + controller->States[0].Name + "\"");
    else controller->DefaultState = index;
  }
  return controller;
}

// Takes the place of the generic loader, which fills registered record fields; a controller needs
// its names resolved, so the parsed document goes to FromJson. The result is null if either step
// fails.
std::shared_ptr<AnimatorController> ResourceLoader<AnimatorController>::Load(const std::string& file) {
  std::string error;
  auto doc = ParseJsonFile(file, error);
  if (!doc) {
    Log::Error("{}", error);
    return nullptr;
  }
  return AnimatorController::FromJson(*doc, file);
}

} // namespace Engine
