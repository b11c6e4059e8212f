/*
 * Checks the game's data files for mistakes and gathers each as one line of text, without starting
 * a level. Validate first loads the string table and the pool rows, then checks the campaign
 * tables, then walks the scene files and the view and UI templates. The order matters, because the
 * tables fill the set of campaign levels that the scene checks look files up in. A scene is judged
 * twice: as raw JSON, for what names or wires what, and as the reader built it, for values that
 * load but cannot play. Faults add up in the object while the checks carry on, so one run reports
 * as much as it can.
 */
#include "game/campaign/LevelValidator.h"

#include "game/ai/AgentAction.h"
#include "game/core/GameEventFactory.h"
#include "game/core/pooling/PoolableType.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/flow/DoorSpawnFlowElement.h"
#include "game/scenario/flow/HitTargetFlowElement.h"
#include "game/scenario/flow/SimpleFlowElements.h"
#include "game/scenario/flow/TutorialFlowElement.h"
#include "game/scenario/flow/WaveScenarioFlowElement.h"
#include "game/ui/hud/MapFlowView.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>

namespace Game::Campaign {

namespace {

// These must equal the names the types are registered under. IsA answers false for a name the
// registry lacks, so a renamed base type would leave its steps or conditions unrecognised and
// their checks would not run.
constexpr const char* StepBase = "Game.Scenario.FlowElements.ScenarioFlowElement";
constexpr const char* ConditionBase = "Game.Scenario.StateElements.ScenarioStateElementBase";
// Compared by exact name rather than through IsA, so a type derived from it does not count as a
// scenario in the JSON checks.
constexpr const char* ScenarioType = "Game.Scenario.Scenario";

// Component fields that name pool kinds, hold markers, or hold string-table keys.
const std::set<std::string> PoolKindFields = {"PoolableType", "Poolable", "_types", "Types"};
// Fields are matched by name alone, in whatever component and at whatever nesting they occur. A
// new field that holds a string key has to be added here before its keys are checked.
const std::set<std::string> StringKeyFields = {"ObjectiveDescriptionKey", "_infoKey", "Key", "InfoKey"};

// False when either name is not registered, so callers can pass type names straight from a file.
bool IsA(const std::string& typeName, const char* baseName) {
  const Engine::TypeInfo* info = Engine::TypeRegistry::Find(typeName);
  const Engine::TypeInfo* base = Engine::TypeRegistry::Find(baseName);
  return info && base && info->IsA(base->Type);
}

// The base itself is left out. Registered names come in no order this code relies on, so they are
// sorted to give the same list on each run.
std::vector<std::string> KindsOf(const char* baseName) {
  std::vector<std::string> out;
  for (const std::string& name : Engine::TypeRegistry::NamesFor(typeid(Engine::Component)))
    if (name != baseName && IsA(name, baseName)) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

// Whether the name is one of the pooled kinds' names (the reader reports the others).
bool InEnumeration(const std::string& name) {
  // Tries the values 1 to 255 and compares their names; 0 is left out, so its name does not count
  // as a pool kind. Values without a name come back null or empty and are skipped.
  for (int i = 1; i < 256; ++i) {
    const char* known = Game::Pooling::PoolableTypeName(static_cast<Game::Pooling::PoolableType>(i));
    if (known && *known && name == known) return true;
  }
  return false;
}

// Every string the value holds (one, or the strings of a list).
std::vector<std::string> Strings(const nlohmann::json& value) {
  // Anything that is neither a string nor a list gives an empty result, and list items that are
  // not strings are passed over, so callers need no type check of their own.
  std::vector<std::string> out;
  if (value.is_string()) out.push_back(value.get<std::string>());
  if (value.is_array())
    for (const auto& item : value)
      if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

// Every id the value references ({"ref": id} or a list of them).
std::vector<std::string> Refs(const nlohmann::json& value) {
  // Takes both shapes a reference field can have: {"ref": "a"} gives one id, and [{"ref": "a"},
  // {"ref": "b"}] gives two. Items of another shape are skipped.
  std::vector<std::string> out;
  if (value.is_object() && value.contains("ref") && value["ref"].is_string()) out.push_back(value["ref"]);
  if (value.is_array())
    for (const auto& item : value)
      if (item.is_object() && item.contains("ref") && item["ref"].is_string()) out.push_back(item["ref"]);
  return out;
}

// One component of a scene file as level data: where it is and what it says.
struct ComponentEntry {
  std::string Object;
  // Empty when the object has no id. Such a step or condition cannot be matched with a reference,
  // so it later counts as not wired.
  std::string ObjectId;
  std::string Type;
  // Points into the parsed document, which must outlive the index and stay unchanged while it is
  // used.
  const nlohmann::json* Desc = nullptr;
};

struct SceneIndex {
  std::vector<ComponentEntry> Components;
  // id -> the component types of the object (or the one component) with that id.
  std::map<std::string, std::vector<std::string>> Ids;
};

// Walks the object tree depth first, listing an object's components before those of its children.
// Entries of the wrong shape are skipped, since the scene reader does its own checks on the same
// document.
void IndexObjects(const nlohmann::json& list, SceneIndex& index) {
  if (!list.is_array()) return;
  for (const auto& object : list) {
    if (!object.is_object()) continue;
    const std::string name = object.value("name", std::string("GameObject"));
    const std::string id =
        object.contains("id") && object["id"].is_string() ? object["id"].get<std::string>() : "";
    std::vector<std::string> types;
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
      for (const auto& c : *comps) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        const std::string type = c["type"];
        types.push_back(type);
        index.Components.push_back({name, id, type, &c});
        // A component's own id stands for that one component, so its list holds a single type,
        // while an object's id stands for all of the object's components.
        if (c.contains("id") && c["id"].is_string()) index.Ids[c["id"].get<std::string>()] = {type};
      }
    // Written even when the object has no typed components. An id with an empty list is known but
    // is of no kind, which differs from an id that is missing from the map.
    if (!id.empty()) index.Ids[id] = types;
    if (auto children = object.find("children"); children != object.end()) IndexObjects(*children, index);
  }
}

// Visits every designer value of a component, also inside nested rows (a wave's door infos, a hit
// step's groups), with the field name it sits under.
void ForEachValue(const nlohmann::json& value,
                  const std::function<void(const std::string&, const nlohmann::json&)>& f,
                  const std::string& field = "") {
  if (value.is_object()) {
    // Each field is passed on whole before its contents are visited. For {"Types": ["A", "B"],
    // "rows": [{"Poolable": "C"}]} the callback gets Types with the list, then rows with its list,
    // then Poolable with "C". Plain strings in a list get no call of their own, which is why
    // callbacks use Strings.
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key() == "type" || it.key() == "ref") continue;
      f(it.key(), it.value());
      if (it.value().is_object() || it.value().is_array()) ForEachValue(it.value(), f, it.key());
    }
  } else if (value.is_array()) {
    for (const auto& item : value)
      if (item.is_object()) ForEachValue(item, f, field);
  }
}

} // namespace

std::vector<std::string> LevelValidator::StepKinds() { return KindsOf(StepBase); }
std::vector<std::string> LevelValidator::ConditionKinds() { return KindsOf(ConditionBase); }

// Actions are registered under their maker type and not as components, so the registry lists them
// directly. The sort is also a precondition of the binary search in ValidateTemplate.
std::vector<std::string> LevelValidator::ActionKinds() {
  std::vector<std::string> out = Engine::TypeRegistry::NamesFor(typeid(Game::AI::AgentActionMaker));
  std::sort(out.begin(), out.end());
  return out;
}

// Only records the fault and never stops the caller; a caller that cannot go on must return or
// continue itself.
void LevelValidator::Fault(const std::string& file, const std::string& message) {
  _faults.push_back(file + ": " + message);
}

// Fills the set of usable keys once per validator. The flag is set before the file is read, so a
// missing or broken table is reported once and not again for each scene.
void LevelValidator::LoadStrings() {
  if (_stringsLoaded) return;
  _stringsLoaded = true;
  const std::string path = Engine::Resources::FindFile("Localization.json");
  std::string text;
  if (path.empty() || !Engine::Resources::ReadFile(path, text)) {
    Fault("Localization.json", "the string table is missing");
    return;
  }
  // With these arguments the parser returns a discarded value instead of throwing on bad text, so
  // the result must be tested before use. The other parse calls here work the same way.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.contains("Languages") || !doc["Languages"].is_array() ||
      doc["Languages"].empty()) {
    Fault("Localization.json", "the string table does not read as a list of languages");
    return;
  }
  // A key counts only when every language has it; a key some languages lack is a fault itself.
  std::map<std::string, int> seen;
  // An object holds a key once, so a key's count is the number of languages that have it. With 3
  // languages, a key found in 2 is reported and kept out of the set, so each use of it is reported
  // as unknown too. A language without Words still counts in the total.
  const int languages = static_cast<int>(doc["Languages"].size());
  for (const auto& language : doc["Languages"])
    if (language.contains("Words") && language["Words"].is_object())
      for (auto it = language["Words"].begin(); it != language["Words"].end(); ++it) ++seen[it.key()];
  for (const auto& [key, count] : seen) {
    if (count == languages)
      _strings.insert(key);
    else
      Fault("Localization.json", "the key \"" + key + "\" is in " + std::to_string(count) + " of " +
                                     std::to_string(languages) + " languages");
  }
}

// Meaningful only after LoadStrings; before that no key is known.
bool LevelValidator::HasString(const std::string& key) const { return _strings.count(key) > 0; }

// Reads each pool row once per validator and keeps its kind with its view variant. Scene checks
// use the kinds, and UsedActions follows the variants to the view files.
void LevelValidator::LoadPoolKinds() {
  if (_poolsLoaded) return;
  _poolsLoaded = true;
  for (const std::string& path : Engine::Resources::ListFolder("PoolableObjects", ".json")) {
    const std::string file = Engine::Resources::FindFile(path + ".json");
    std::string text;
    Engine::Resources::ReadFile(file, text);
    const nlohmann::json row = nlohmann::json::parse(text, nullptr, false);
    const std::string shown = path + ".json";
    if (row.is_discarded() || !row.is_object()) {
      Fault(shown, "does not read as a pool row");
      continue;
    }
    const std::string kind = row.value("PoolableType", std::string());
    const std::string model = row.value("ModelType", std::string());
    const std::string variant = row.value("VariantName", std::string());
    if (kind.empty()) Fault(shown, "has no PoolableType");
    if (!Engine::TypeRegistry::Find(model)) Fault(shown, "names the unknown model type \"" + model + "\"");
    if (Engine::Resources::FindFile("Views/" + variant + ".json").empty())
      Fault(shown, "names the missing view template \"Views/" + variant + "\"");
    // A row with an unknown model or a missing view is still kept, so its one mistake does not
    // also raise a missing-row fault at each place the kind is used.
    if (!kind.empty()) _poolKinds.emplace_back(kind, variant);
  }
}

// Loads the tables it needs itself, but the campaign rules apply only to files already in the
// level set, which ValidateTables fills.
void LevelValidator::ValidateScene(const std::string& file, const nlohmann::json& doc) {
  LoadStrings();
  LoadPoolKinds();
  // The reader's own checks: types, fields, values, templates and references.
  Engine::Scene scratch("validate");
  {
    Engine::LogCapture capture;
    // Builds the scene into a throwaway one and turns the captured error lines into faults; lower
    // log levels are ignored. The lines are stored as they are, without the file prefix that Fault
    // adds.
    Engine::SceneReader::BuildScene(doc, file, scratch);
    for (const Engine::LogLine& line : capture.Lines())
      if (line.Level == Engine::LogLevel::Error) _faults.push_back(line.Text);
  }
  if (!doc.is_object() || !doc.contains("objects")) return;
  // Judges the built scene, where defaults and templates are already applied. The checks after it
  // read the raw JSON, because they need the field names and ids as written.
  ValidateScript(file, scratch);

  SceneIndex index;
  IndexObjects(doc["objects"], index);
  // An id fits a base type when at least one of its components does, so a step may share its
  // object with other components.
  const auto hasKind = [](const std::vector<std::string>& types, const char* base) {
    return std::any_of(types.begin(), types.end(), [base](const std::string& t) { return IsA(t, base); });
  };
  const auto poolKindExists = [this](const std::string& kind) {
    return std::any_of(_poolKinds.begin(), _poolKinds.end(),
                       [&](const auto& row) { return row.first == kind; });
  };

  std::set<std::string> stepIds, conditionIds, wiredSteps, wiredConditions;
  const ComponentEntry* scenario = nullptr;
  int scenarios = 0;
  bool player = false;
  // The first pass gathers ids and wiring from all components. Whether a step is wired can only be
  // decided afterwards, because the component that plays it may come later in the file.
  for (const ComponentEntry& entry : index.Components) {
    const std::string where = "object \"" + entry.Object + "\" (" + entry.Type + ")";
    const bool isStep = IsA(entry.Type, StepBase);
    const bool isCondition = IsA(entry.Type, ConditionBase);
    // Only the campaign's levels count as using a kind; samples and tests do not.
    const bool counts = _levels.count(file) > 0;
    if (isStep && counts) _usedSteps.insert(entry.Type);
    if (isCondition && counts) _usedConditions.insert(entry.Type);
    if (isStep) {
      stepIds.insert(entry.ObjectId);
    }
    if (isCondition) {
      conditionIds.insert(entry.ObjectId);
    }
    if (entry.Type == ScenarioType) {
      ++scenarios;
      // Points into the index, whose list no longer grows here. With several scenarios the last
      // one found is kept, and the wiring below is read from that one alone.
      scenario = &entry;
    }
    ForEachValue(*entry.Desc, [&](const std::string& field, const nlohmann::json& value) {
      if (PoolKindFields.count(field))
        for (const std::string& kind : Strings(value)) {
          // A name the enumeration lacks is the reader's fault line; a kind without a pool row is ours.
          if (!poolKindExists(kind) && InEnumeration(kind))
            Fault(file, where + ", field \"" + field + "\": the pool kind \"" + kind +
                            "\" has no row in PoolableObjects");
          else if (counts)
            _usedPoolKinds.insert(kind);
          // Only the field PoolableType marks the player's place. The name "Player" in one of the
          // other pool fields does not satisfy the campaign rule below.
          if (kind == "Player" && field == "PoolableType") player = true;
        }
      if (StringKeyFields.count(field) && value.is_string() && !value.get<std::string>().empty() &&
          !HasString(value.get<std::string>()))
        Fault(file,
              where + ", field \"" + field + "\": unknown string key \"" + value.get<std::string>() + "\"");
      // A published info event carries its key as a value.
      if (field == "_eventInfos" && value.is_array())
        for (const auto& info : value)
          if (info.is_object() && info.value("Name", std::string()) == "InfoKey" &&
              !HasString(info.value("Value", std::string())))
            Fault(file, where + ": unknown string key \"" + info.value("Value", std::string()) + "\"");
      // Steps another step plays or watches are wired through that step.
      if (field == "_subFlowElement" || field == "_doorSpawn")
        for (const std::string& id : Refs(value)) {
          wiredSteps.insert(id);
          auto it = index.Ids.find(id);
          // An id that is not in the index is passed over, since unresolved references belong to
          // the reader's checks. Only an id that exists but has no step component is a fault here.
          if (it != index.Ids.end() && !hasKind(it->second, StepBase))
            Fault(file, where + ", field \"" + field + "\": \"" + id + "\" is not a step");
        }
    });
  }

  const bool isLevel = scenarios > 0;
  if (scenarios > 1) Fault(file, "holds " + std::to_string(scenarios) + " scenarios; a level has one");
  if (scenario) {
    const nlohmann::json& desc = *scenario->Desc;
    // The reader names a listed object of the wrong kind; here the lists only say what is wired.
    const auto wire = [&](const char* field, std::set<std::string>& wired) {
      if (desc.contains(field))
        for (const std::string& id : Refs(desc[field])) wired.insert(id);
    };
    // Adds to the steps already found through other steps, so a step counts as wired when either
    // the scenario or another step refers to it. Conditions are wired by the scenario's two lists
    // only.
    wire("FlowElements", wiredSteps);
    wire("FailElements", wiredConditions);
    wire("SuccessElements", wiredConditions);
    if (!desc.contains("FlowElements") || Refs(desc["FlowElements"]).empty())
      Fault(file, "the scenario has no steps");
    for (const ComponentEntry& entry : index.Components) {
      if (IsA(entry.Type, StepBase) && !wiredSteps.count(entry.ObjectId))
        Fault(file, "the step \"" + entry.Object +
                        "\" is neither in the scenario's steps nor played by another step");
      if (IsA(entry.Type, ConditionBase) && !wiredConditions.count(entry.ObjectId))
        Fault(file, "the condition \"" + entry.Object + "\" is in neither of the scenario's condition lists");
    }
  } else if (!stepIds.empty() || !conditionIds.empty()) {
    // A scene with no scenario, steps or conditions passes, so scenes that are not levels can sit
    // in the same folder.
    Fault(file, "has steps or conditions but no scenario to run them");
  }
  if (_levels.count(file) && !isLevel) Fault(file, "is listed in SceneInfos but has no scenario");
  if (_levels.count(file) && !player) Fault(file, "is a campaign level without a player marker");
}

namespace {

// The cast also finds components of types derived from T. The pointers belong to the scene and are
// valid only as long as it is.
template <class T> std::vector<T*> ComponentsOf(const Engine::Scene& scene) {
  std::vector<T*> out;
  for (Engine::GameObject* object : scene.AllObjects())
    for (const auto& component : object->Components())
      if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
  return out;
}

std::string Named(const Engine::Component& component) {
  return "\"" + component.GetGameObject()->Name + "\"";
}

} // namespace

// The script as the reader built it, defaults and templates applied: data that loads but could
// never play (a wave of no units, a step listed twice, a tutorial that plays itself, a map piece
// the map lacks, a level that can be neither won nor lost by a condition).
void LevelValidator::ValidateScript(const std::string& file, const Engine::Scene& scene) {
  namespace FE = Game::Scenario::FlowElements;
  // Each empty group gets its own fault, numbered from 0 as in the list.
  for (const auto* step : ComponentsOf<FE::HitTargetFlowElement>(scene))
    for (size_t i = 0; i < step->_hitTargets.size(); ++i)
      if (step->_hitTargets[i].Authorings.empty())
        Fault(file, "the hit step " + Named(*step) + ": group " + std::to_string(i) + " has no markers");
  for (const auto* wave : ComponentsOf<FE::WaveScenarioFlowElement>(scene)) {
    if (wave->WaveSpawnAmount <= 0)
      Fault(file, "the wave " + Named(*wave) + " spawns " + std::to_string(wave->WaveSpawnAmount) +
                      " units (WaveSpawnAmount); a wave needs 1 or more");
    // Holds for an empty list and for one whose entries are all null; a single usable spawn point
    // is enough. The doors below are judged in the same way.
    if (std::none_of(wave->_spawnPoints.begin(), wave->_spawnPoints.end(), [](const auto& p) { return p; }))
      Fault(file, "the wave " + Named(*wave) + " has no spawn points");
  }
  for (const auto* doors : ComponentsOf<FE::DoorSpawnFlowElement>(scene)) {
    if (doors->_waveSpawnAmount <= 0)
      Fault(file, "the door spawn " + Named(*doors) + " spawns " + std::to_string(doors->_waveSpawnAmount) +
                      " units (_waveSpawnAmount); a wave needs 1 or more");
    if (std::none_of(doors->_doorInfos.begin(), doors->_doorInfos.end(),
                     [](const auto& d) { return d.Door; }))
      Fault(file, "the door spawn " + Named(*doors) + " has no doors to spawn at");
  }
  // The test is written as "not at least 0" so that a NaN duration fails as well; a plain "less
  // than 0" would let it through. A wait of exactly 0 is accepted.
  for (const auto* wait : ComponentsOf<FE::WaitFlowElement>(scene))
    if (!(wait->_waitDuration >= 0.0f))
      Fault(file, "the wait " + Named(*wait) + " lasts " + fmt::format("{}", wait->_waitDuration) +
                      " seconds; a wait cannot be negative");

  // Must be complete before the tutorial steps are looked at, because both of their checks ask
  // whether a step is in the scenario's own list.
  std::set<const FE::ScenarioFlowElement*> flow;
  for (const auto* scenario : ComponentsOf<Game::Scenario::Scenario>(scene)) {
    for (const auto& entry : scenario->FlowElements) {
      const FE::ScenarioFlowElement* step = entry.Get();
      // Inserting fails when the step is already in the set. The list A, B, A gives one fault for
      // the second A, and a third A would give another. Null entries are skipped.
      if (step && !flow.insert(step).second)
        Fault(file, "the step " + Named(*step) + " is in the scenario's steps more than once");
    }
    if (scenario->FailElements.empty() && scenario->SuccessElements.empty())
      Fault(file, "the scenario has no fail and no success condition");
  }
  for (const auto* tutorial : ComponentsOf<FE::TutorialFlowElement>(scene)) {
    const FE::ScenarioFlowElement* sub = tutorial->_subFlowElement.Get();
    if (sub && flow.count(sub))
      Fault(file, "the step " + Named(*sub) + " is the sub-step of " + Named(*tutorial) +
                      " and also in the scenario's steps, so it would be played twice");
    // Only the chain is judged here (what the sub-step itself needs is known once the level runs),
    // and once, at the step of the flow that would start it.
    if (!flow.count(tutorial)) continue;
    const std::string why = tutorial->Unresolved();
    // A test for how the text begins. It depends on the wording Unresolved returns, so a change to
    // that opening there must be made here too, or a looping chain would no longer be reported.
    if (why.rfind("its sub-step chain", 0) == 0)
      Fault(file, "the tutorial step " + Named(*tutorial) + " would play itself: " + why);
  }
  // Tries each event on a throwaway instance: the factory creates it by name and its values are
  // set one by one, so names and conversions are tested by the factory's own code.
  for (const auto* publisher : ComponentsOf<FE::EventPublisherFlowElement>(scene)) {
    Engine::LogCapture quiet; // the factory's own lines would only repeat the faults
    std::unique_ptr<Core::GameEvent> evnt = Core::GameEventFactory::Create(publisher->_eventTypeString);
    if (!evnt) {
      Fault(file, "the event step " + Named(*publisher) + " names the unknown event class \"" +
                      publisher->_eventTypeString + "\"");
      // Without an event there is nothing to set the values on, so they are not checked until the
      // class name is right.
      continue;
    }
    for (size_t i = 0; i < publisher->_eventInfos.size(); ++i) {
      const FE::EventInfo& info = publisher->_eventInfos[i];
      const Core::EventPropertyResult result =
          Core::GameEventFactory::SetProperty(*evnt, info.Name, info.Type, info.Value);
      if (result == Core::EventPropertyResult::UnknownValueType)
        Fault(file, "the event step " + Named(*publisher) + ", _eventInfos[" + std::to_string(i) +
                        "]: unknown value type \"" + info.Type + "\"");
      else if (result == Core::EventPropertyResult::BadValue)
        Fault(file, "the event step " + Named(*publisher) + ", _eventInfos[" + std::to_string(i) + "]: \"" +
                        info.Value + "\" does not convert to " + info.Type);
    }
  }
  const std::vector<UI::MapFlowView*> maps = ComponentsOf<UI::MapFlowView>(scene);
  for (const auto* step : ComponentsOf<FE::MapFlowElement>(scene)) {
    // Reported for each map step, since without a map there is no piece count to compare with.
    if (maps.empty()) {
      Fault(file, "the map step " + Named(*step) + " has no map view in the level to show");
      continue;
    }
    // Pieces are counted on the first map view found. Valid indexes run from 0 to one less than
    // the count: with 4 pieces, 3 passes and 4 is a fault. The count is made signed so that it
    // compares properly with a negative index.
    const int pieces = static_cast<int>(maps.front()->_mapPieces.size());
    if (step->_unlockedPieceIndex < 0 || step->_unlockedPieceIndex >= pieces)
      Fault(file, "the map step " + Named(*step) + " shows piece " +
                      std::to_string(step->_unlockedPieceIndex) + "; the map has " + std::to_string(pieces) +
                      " pieces");
  }
}

// Builds the template into a throwaway scene for the reader's errors, then checks the action names
// in the raw JSON, at whatever depth they stand.
void LevelValidator::ValidateTemplate(const std::string& file, const nlohmann::json& doc) {
  {
    Engine::LogCapture capture;
    Engine::Scene store("validate-templates");
    Engine::SceneReader::BuildTemplate(doc, file, store);
    for (const Engine::LogLine& line : capture.Lines())
      if (line.Level == Engine::LogLevel::Error) _faults.push_back(line.Text);
  }
  const std::vector<std::string> actions = ActionKinds();
  ForEachValue(doc, [&](const std::string& field, const nlohmann::json& value) {
    if (field != "AgentActions") return;
    for (const std::string& name : Strings(value))
      if (!std::binary_search(actions.begin(), actions.end(), name))
        Fault(file, "AgentActions names the unknown action kind \"" + name + "\"");
  });
}

// Follows each pool kind the campaign levels use to its view file and collects the action names
// there. It draws on what the scene checks recorded, so before a validation run the result is
// empty.
std::set<std::string> LevelValidator::UsedActions() const {
  std::set<std::string> out;
  for (const auto& [kind, variant] : _poolKinds) {
    if (!_usedPoolKinds.count(kind)) continue;
    std::string text;
    if (!Engine::Resources::ReadFile(Engine::Resources::FindFile("Views/" + variant + ".json"), text))
      continue;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    ForEachValue(doc, [&](const std::string& field, const nlohmann::json& value) {
      if (field == "AgentActions")
        for (const std::string& name : Strings(value)) out.insert(name);
    });
  }
  return out;
}

void LevelValidator::ValidateTables() {
  LoadStrings();
  // On failure it records the fault and returns false, which skips only that table's block, so the
  // other tables are still checked.
  const auto read = [this](const std::string& name, nlohmann::json& out) {
    std::string text;
    const std::string path = Engine::Resources::FindFile(name + ".json");
    if (path.empty() || !Engine::Resources::ReadFile(path, text)) {
      Fault(name + ".json", "is missing");
      return false;
    }
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
      Fault(name + ".json", "is not valid JSON");
      return false;
    }
    return true;
  };
  nlohmann::json infos, scores, inventories;
  size_t levels = 0;
  if (read("SceneInfos", infos)) {
    const nlohmann::json& list = infos.value("SceneInfos", nlohmann::json::array());
    // Sets how many rows the two tables below must have. If SceneInfos cannot be read the number
    // stays 0, so they raise no row-count faults that only follow from that.
    levels = list.size();
    if (levels == 0) Fault("SceneInfos.json", "lists no levels");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string name = list[i].value("SceneName", std::string());
      // Must be spelled exactly as EachFile names the file, since the scene checks look the level
      // up by this string. It is added even when the scene is missing.
      _levels.insert("scenes/" + name + ".json");
      const std::string row = "entry " + std::to_string(i) + " (\"" + name + "\")";
      if (Engine::Resources::FindFile("scenes/" + name + ".json").empty())
        Fault("SceneInfos.json", row + " names a scene that does not exist");
      // The index must equal the row's position, counted from 0. A row without one reads as -1,
      // which matches no position and is therefore reported.
      if (list[i].value("SceneIndex", -1) != static_cast<int>(i))
        Fault("SceneInfos.json", row + " has the level index " +
                                     std::to_string(list[i].value("SceneIndex", -1)) + " instead of " +
                                     std::to_string(i));
      // A level named Gate needs the keys Scenario_Gate and Scenario_Description_Gate, each
      // reported separately.
      for (const std::string& key : {"Scenario_" + name, "Scenario_Description_" + name})
        if (!HasString(key)) Fault("SceneInfos.json", row + " has no string \"" + key + "\"");
      if (Engine::Resources::FindAsset("UI/LoadingScreens/" + name, {".png", ".jpg"}).empty())
        Fault("SceneInfos.json", row + " has no loading picture \"UI/LoadingScreens/" + name + "\"");
    }
  }
  if (read("ScoreConfig", scores)) {
    const nlohmann::json& steps = scores.value("ScoreSteps", nlohmann::json::array());
    // More rows than levels are accepted; only a level without a row is a fault.
    if (steps.size() < levels)
      Fault("ScoreConfig.json",
            "has " + std::to_string(steps.size()) + " rows for " + std::to_string(levels) + " levels");
    for (size_t i = 0; i < steps.size(); ++i) {
      const nlohmann::json& limits = steps[i].value("Limits", nlohmann::json::array());
      // Needs exactly three numbers, each above 0 and greater than the one before: 10, 20, 30
      // passes, while 10, 10, 30 fails at the second. The loop stops at the first failure, so the
      // previous limit is known to be a number when it is compared.
      bool rising = limits.size() == 3;
      for (size_t j = 0; rising && j < limits.size(); ++j)
        rising = limits[j].is_number() && limits[j].get<double>() > 0.0 &&
                 (j == 0 || limits[j].get<double>() > limits[j - 1].get<double>());
      if (!rising)
        Fault("ScoreConfig.json", "row " + std::to_string(i) + " needs three rising star limits above 0");
    }
  }
  if (read("ScenarioInventories", inventories)) {
    const nlohmann::json& rows = inventories.value("Inventories", nlohmann::json::array());
    if (rows.size() < levels)
      Fault("ScenarioInventories.json",
            "has " + std::to_string(rows.size()) + " rows for " + std::to_string(levels) + " levels");
    // The kind names are the keys used in the data and must match it letter for letter. A count
    // written as 5.0 is refused, because the parser stores it as a floating-point number.
    for (size_t i = 0; i < rows.size(); ++i)
      for (const char* kind : {"Standart", "Heavy", "Fire"})
        if (!rows[i].contains(kind) || !rows[i][kind].is_number_integer() || rows[i][kind].get<int>() < 0)
          Fault("ScenarioInventories.json",
                "row " + std::to_string(i) + " needs a whole number of " + kind + " arrows, 0 or more");
  }
  LoadPoolKinds();
}

namespace {
// Hands over each JSON file of the folder in sorted order, so faults come out in the same order on
// each run. A file that does not parse is still passed on, as a discarded value, and the callback
// has to test for that first.
void EachFile(const std::string& folder,
              const std::function<void(const std::string&, const nlohmann::json&)>& f) {
  std::vector<std::string> paths = Engine::Resources::ListFolder(folder, ".json");
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    std::string text;
    Engine::Resources::ReadFile(Engine::Resources::FindFile(path + ".json"), text);
    f(path + ".json", nlohmann::json::parse(text, nullptr, false));
  }
}
} // namespace

std::vector<std::string> LevelValidator::ValidateCampaign() { return Validate(true); }
std::vector<std::string> LevelValidator::ValidateAll() { return Validate(false); }

std::vector<std::string> LevelValidator::Validate(bool campaignOnly) {
  LoadStrings();
  LoadPoolKinds();
  // Has to run before the scenes: it fills the set of levels that decides which scenes a campaign
  // run checks and which uses count as the campaign's.
  ValidateTables();
  EachFile("scenes", [this, campaignOnly](const std::string& file, const nlohmann::json& doc) {
    // A campaign run skips scenes that SceneInfos does not list, but the templates below are
    // checked in both modes.
    if (campaignOnly && !_levels.count(file)) return;
    if (doc.is_discarded())
      Fault(file, "is not valid JSON");
    else
      ValidateScene(file, doc);
  });
  for (const char* folder : {"Views", "UI"})
    EachFile(folder, [this](const std::string& file, const nlohmann::json& doc) {
      if (doc.is_discarded())
        Fault(file, "is not valid JSON");
      else
        ValidateTemplate(file, doc);
    });
  // Returns a copy of all faults the object holds. They are not cleared between calls, so a
  // separate run needs a new validator, as in RunCommand.
  return _faults;
}

// Prints one fault per line on standard output and returns an exit code, 0 for no faults and 1
// otherwise, so a script can test the result. The log level is not restored afterwards.
int LevelValidator::RunCommand() {
  LevelValidator validator;
  // The faults are the output; the reader's own log lines would only repeat them.
  Engine::Log::SetLevel("off");
  const std::vector<std::string> faults = validator.ValidateAll();
  for (const std::string& fault : faults) std::cout << fault << '\n';
  std::cout.flush();
  return faults.empty() ? 0 : 1;
}

} // namespace Game::Campaign
