#pragma once
// Plays an AnimatorController on its object: keeps the controller's parameters, moves between
// states as transitions fire, and poses the object and its descendants from the states' clips,
// blending two states while a transition runs. Animators advance once per frame, after the
// updates and timers, on the frame's scaled delta times Speed. Parameters set during a frame are
// seen by the transitions at that frame's animator update.
//
// One layer (layer 0). A missing controller or an unknown parameter gives one error line (per
// name) and is otherwise ignored.
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorPose.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Animator : public Behaviour {
public:
  Animator() = default;
  // A copy plays the same controller from its default state with default parameters.
  Animator(const Animator& other);

  float Speed = 1.0f;

  const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }
  // Starts the controller from its default state with default parameter values.
  void SetController(std::shared_ptr<AnimatorController> controller);
  // Resources::Load of a controller asset; false (one error line) when there is none.
  bool LoadController(const std::string& path);

  static int StringToHash(std::string_view name);

  void SetBool(const std::string& name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(const std::string& name) const;
  bool GetBool(int id) const;
  void SetInteger(const std::string& name, int value);
  void SetInteger(int id, int value);
  int GetInteger(const std::string& name) const;
  int GetInteger(int id) const;
  void SetFloat(const std::string& name, float value);
  void SetFloat(int id, float value);
  float GetFloat(const std::string& name) const;
  float GetFloat(int id) const;
  void SetTrigger(const std::string& name);
  void SetTrigger(int id);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int id);
  bool HasParameter(const std::string& name) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  // The state being entered while a transition runs; an empty info (Length 0) otherwise.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  // Jumps to a state at once (cancelling any transition), at a normalized time.
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);
  // Starts a transition of `seconds` from the current state to the named one.
  void CrossFade(const std::string& stateName, float seconds, int layer = 0);

  // Advances by dt seconds (scaled by Speed): time, transitions, pose. The animation system calls
  // it every frame; tests may call it directly.
  void Update(float dt);
  using Behaviour::Update;

  void OnEnable() override;
  void OnDisable() override;

private:
  struct Playback {
    int State = -1;
    float Time = 0.0f; // seconds into the state, at its speed
  };
  struct Value {
    float Float = 0.0f;
    int Int = 0;
    bool Bool = false;
  };

  void Restart();
  void EnsurePose();
  int Parameter(int hash, const std::string* name, AnimatorParameterType wanted) const;
  void ReportUnknown(int hash, const std::string* name) const;
  void ReportNoController() const;
  bool CheckLayer(int layer) const;
  float Normalized(const Playback& p) const;
  float StateSpeed(int state) const;
  AnimatorStateInfo Info(const Playback& p) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t, float previous, float current) const;
  bool TryTransitions(const std::vector<AnimatorTransition>& list, bool anyState, float previous, float current);
  void Begin(const AnimatorTransition& t);
  void StartTransition(int destination, float seconds, float offset);
  float ClipTime(const Playback& p) const;
  void SetValue(int hash, const std::string* name, AnimatorParameterType type, Value value);
  Value GetValue(int hash, const std::string* name, AnimatorParameterType type) const;

  std::shared_ptr<AnimatorController> _controller;
  std::vector<Value> _values;
  Playback _current, _next;
  bool _inTransition = false;
  float _transitionTime = 0.0f;
  float _transitionDuration = 0.0f;
  AnimatorPose _pose;
  mutable std::vector<int> _reported; // unknown names already reported (hashes)
  mutable bool _reportedNoController = false;
  bool _registered = false;
};

} // namespace Engine
