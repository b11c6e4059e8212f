#pragma once
// A state machine of animation states, as a data asset (Resources::Load<AnimatorController>, e.g.
// "Animation/Controllers/Soldier"):
//
//   {"parameters": [{"name": "Walk", "type": "Bool"}, {"name": "AttackType", "type": "Int", "default": 0},
//                   {"name": "Blend", "type": "Float"}, {"name": "fire", "type": "Trigger"}],
//    "defaultState": "Idle",
//    "states": [
//      {"name": "Idle", "clip": "Animation/Clips/Idle", "loop": true,
//       "transitions": [{"to": "Walk", "duration": 0.25, "conditions": [{"parameter": "Walk", "mode": "If"}]}]},
//      {"name": "Attack", "clip": {...inline clip...}, "speed": 1.5, "length": 0.8,
//       "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0.9, "duration": 0.1}]}],
//    "anyState": [{"to": "Death", "conditions": [{"parameter": "Death", "mode": "If"}]}]}
//
// A state's length is its own "length", else its clip's, else one second; "loop" defaults to the
// clip's. Transitions: conditions all hold (If / IfNot for bools and triggers; Greater, Less,
// Equals, NotEqual against "threshold" for ints and floats); "hasExitTime" adds that the state's
// normalized time has reached "exitTime" (each loop, for looping states); "duration" is in seconds
// (or in the source state's normalized time with "fixedDuration": false); "offset" is where the
// destination starts, in its normalized time. Any-state transitions are checked first and do not
// re-enter the current state unless "canTransitionToSelf" is true. A transition that fires consumes
// the triggers of its conditions. Mistakes (unknown states or parameters, wrong modes) are
// reported with the file name and the transition is dropped.
#include "engine/animation/AnimationClip.h"
#include "engine/assets/Resources.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string Name;
  int Hash = 0;
  AnimatorParameterType Type = AnimatorParameterType::Bool;
  float DefaultFloat = 0.0f;
  int DefaultInt = 0;
  bool DefaultBool = false;
};

struct AnimatorCondition {
  int Parameter = -1; // index into the controller's parameters
  AnimatorConditionMode Mode = AnimatorConditionMode::If;
  float Threshold = 0.0f;
};

struct AnimatorTransition {
  int Destination = -1; // state index
  std::vector<AnimatorCondition> Conditions;
  float Duration = 0.0f;
  bool FixedDuration = true;
  bool HasExitTime = false;
  float ExitTime = 0.75f;
  float Offset = 0.0f;
  bool CanTransitionToSelf = false; // any-state transitions only
};

struct AnimatorState {
  std::string Name;
  int Hash = 0;
  int FullPathHash = 0; // of "Base Layer.<Name>"
  std::string Tag;
  int TagHash = 0;
  std::shared_ptr<AnimationClip> Clip;
  float Length = 1.0f;
  bool Loop = false;
  float Speed = 1.0f;
  std::vector<AnimatorTransition> Transitions;
};

class AnimatorController {
public:
  std::string Name;
  std::vector<AnimatorParameter> Parameters;
  std::vector<AnimatorState> States;
  std::vector<AnimatorTransition> AnyStateTransitions;
  int DefaultState = 0;

  int FindState(int hash) const;
  int FindParameter(int hash) const;

  // None (with an error line) when the document has no usable state.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, const std::string& source);
};

template <>
struct ResourceLoader<AnimatorController> {
  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<AnimatorController> Load(const std::string& file);
};

} // namespace Engine
