/*
 * Plays an animator controller on an object: keeps the current state, moves between states and
 * applies the blended pose. Enabled animators stand in one shared list, which a system in the
 * Animation phase walks each frame, calling Update with the frame time. Update advances the
 * playback times, finishes a running transition or looks for a new one, then hands state indices,
 * clip times and a blend weight to the pose. Callers steer it through parameters, whose setters
 * and getters all pass through Parameter for checking, and through Play and CrossFade. Setting a
 * controller restarts everything, so values set earlier are lost.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationHash.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

QUIVER_TYPE(Engine::Animator, "Engine.Animator") {
  type.Base<Engine::Behaviour>();
  type.Field("Speed", &Engine::Animator::Speed);
  type.Property<std::shared_ptr<Engine::AnimatorController>>(
      "Controller", [](Engine::Animator& a, std::shared_ptr<Engine::AnimatorController> c) { a.SetController(c); });
}

namespace Engine {

namespace {

std::vector<Animator*>& Animators() {
  static std::vector<Animator*> animators;
  return animators;
}

[[maybe_unused]] const bool s_registered = [] {
  Application::RegisterSystem(FramePhase::Animation, 0, [] {
    const float dt = Time::DeltaTime();
    auto& animators = Animators();
    for (size_t i = 0; i < animators.size(); ++i) animators[i]->Update(dt);
  });
  Application::RegisterResetHook([] { Animators().clear(); });
  return true;
}();

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
  case AnimatorParameterType::Float: return "float";
  case AnimatorParameterType::Int: return "integer";
  case AnimatorParameterType::Bool: return "bool";
  case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

// Bools and triggers are both switches and may be set through either call.
bool Compatible(AnimatorParameterType have, AnimatorParameterType wanted) {
  auto isSwitch = [](AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
  };
  return have == wanted || (isSwitch(have) && isSwitch(wanted));
}

} // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
  // An empty name hashes to 0, so without this check it would match an info whose hashes are both
  // 0.
  if (ShortNameHash == 0 && FullPathHash == 0) return false;
  const int hash = AnimationHash(name);
  return hash == ShortNameHash || hash == FullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Length > 0.0f && AnimationHash(tag) == TagHash; }

// The copy shares the controller but starts afresh: parameters take their defaults and playback
// begins in the default state.
Animator::Animator(const Animator& other) : Behaviour(other), Speed(other.Speed) { SetController(other._controller); }

int Animator::StringToHash(std::string_view name) { return AnimationHash(name); }

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  _controller = std::move(controller);
  Restart();
}

bool Animator::LoadController(const std::string& path) {
  SetController(Resources::Load<AnimatorController>(path));
  return _controller != nullptr;
}

void Animator::Restart() {
  _values.clear();
  _current = Playback{};
  _next = Playback{};
  _inTransition = false;
  _transitionTime = _transitionDuration = 0.0f;
  _pose.Unbind();
  if (!_controller) return;
  // _values runs parallel to the controller's Parameters, so one index serves both. A trigger
  // starts off even if its default says otherwise.
  for (const AnimatorParameter& p : _controller->Parameters) {
    Value v;
    v.Float = p.DefaultFloat;
    v.Int = p.DefaultInt;
    v.Bool = p.Type == AnimatorParameterType::Bool && p.DefaultBool;
    _values.push_back(v);
  }
  _current.State = _controller->DefaultState;
}

// Binding waits until the first Update that needs it, and Restart undoes it, so a new controller
// gets a fresh binding.
void Animator::EnsurePose() {
  if (_pose.IsBound() || !_controller || !GetTransform()) return;
  _pose.Bind(*GetTransform(), *_controller, GetGameObject()->Name);
}

void Animator::ReportNoController() const {
  if (_reportedNoController) return;
  _reportedNoController = true;
  Log::Warning("Animator on \"{}\" has no controller", GetGameObject() ? GetGameObject()->Name : std::string());
}

// Logs each id once per animator, since callers may run every frame. The name is null when the
// caller gave only an id.
void Animator::ReportUnknown(int hash, const std::string* name) const {
  if (std::find(_reported.begin(), _reported.end(), hash) != _reported.end()) return;
  _reported.push_back(hash);
  const std::string owner = GetGameObject() ? GetGameObject()->Name : std::string();
  if (name) Log::Error("Animator on \"{}\": controller \"{}\" has no parameter \"{}\"", owner, _controller->Name, *name);
  else Log::Error("Animator on \"{}\": controller \"{}\" has no parameter with id {}", owner, _controller->Name, hash);
}

// Returns an index for both Parameters and _values, or -1 after reporting a missing controller,
// unknown id or wrong type. Setters then do nothing and getters return a default.
int Animator::Parameter(int hash, const std::string* name, AnimatorParameterType wanted) const {
  if (!_controller) {
    ReportNoController();
    return -1;
  }
  const int index = _controller->FindParameter(hash);
  if (index < 0) {
    ReportUnknown(hash, name);
    return -1;
  }
  const AnimatorParameter& p = _controller->Parameters[static_cast<size_t>(index)];
  if (!Compatible(p.Type, wanted)) {
    if (std::find(_reported.begin(), _reported.end(), hash) == _reported.end()) {
      _reported.push_back(hash);
      Log::Error("Animator on \"{}\": parameter \"{}\" is a {}, not a {}",
                 GetGameObject() ? GetGameObject()->Name : std::string(), p.Name, TypeName(p.Type), TypeName(wanted));
    }
    return -1;
  }
  return index;
}

void Animator::SetValue(int hash, const std::string* name, AnimatorParameterType type, Value value) {
  const int index = Parameter(hash, name, type);
  if (index < 0) return;
  Value& v = _values[static_cast<size_t>(index)];
  switch (type) {
  case AnimatorParameterType::Float: v.Float = value.Float; break;
  case AnimatorParameterType::Int: v.Int = value.Int; break;
  case AnimatorParameterType::Bool:
  case AnimatorParameterType::Trigger: v.Bool = value.Bool; break;
  }
}

Animator::Value Animator::GetValue(int hash, const std::string* name, AnimatorParameterType type) const {
  const int index = Parameter(hash, name, type);
  return index < 0 ? Value{} : _values[static_cast<size_t>(index)];
}

void Animator::SetBool(const std::string& name, bool value) {
  Value v;
  v.Bool = value;
  SetValue(AnimationHash(name), &name, AnimatorParameterType::Bool, v);
}
void Animator::SetBool(int id, bool value) {
  Value v;
  v.Bool = value;
  SetValue(id, nullptr, AnimatorParameterType::Bool, v);
}
bool Animator::GetBool(const std::string& name) const { return GetValue(AnimationHash(name), &name, AnimatorParameterType::Bool).Bool; }
bool Animator::GetBool(int id) const { return GetValue(id, nullptr, AnimatorParameterType::Bool).Bool; }

void Animator::SetInteger(const std::string& name, int value) {
  Value v;
  v.Int = value;
  SetValue(AnimationHash(name), &name, AnimatorParameterType::Int, v);
}
void Animator::SetInteger(int id, int value) {
  Value v;
  v.Int = value;
  SetValue(id, nullptr, AnimatorParameterType::Int, v);
}
int Animator::GetInteger(const std::string& name) const { return GetValue(AnimationHash(name), &name, AnimatorParameterType::Int).Int; }
int Animator::GetInteger(int id) const { return GetValue(id, nullptr, AnimatorParameterType::Int).Int; }

void Animator::SetFloat(const std::string& name, float value) {
  Value v;
  v.Float = value;
  SetValue(AnimationHash(name), &name, AnimatorParameterType::Float, v);
}
void Animator::SetFloat(int id, float value) {
  Value v;
  v.Float = value;
  SetValue(id, nullptr, AnimatorParameterType::Float, v);
}
float Animator::GetFloat(const std::string& name) const {
  return GetValue(AnimationHash(name), &name, AnimatorParameterType::Float).Float;
}
float Animator::GetFloat(int id) const { return GetValue(id, nullptr, AnimatorParameterType::Float).Float; }

void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }
void Animator::SetTrigger(int id) { SetBool(id, true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }
void Animator::ResetTrigger(int id) { SetBool(id, false); }

bool Animator::HasParameter(const std::string& name) const {
  return _controller && _controller->FindParameter(AnimationHash(name)) >= 0;
}

bool Animator::CheckLayer(int layer) const {
  if (layer == 0) return true;
  if (std::find(_reported.begin(), _reported.end(), -1 - layer) == _reported.end()) {
    _reported.push_back(-1 - layer);
    Log::Error("Animator on \"{}\": there is no layer {}, only layer 0",
               GetGameObject() ? GetGameObject()->Name : std::string(), layer);
  }
  return false;
}

float Animator::Normalized(const Playback& p) const {
  if (!_controller || p.State < 0) return 0.0f;
  return p.Time / _controller->States[static_cast<size_t>(p.State)].Length;
}

float Animator::StateSpeed(int state) const {
  return state < 0 ? 0.0f : _controller->States[static_cast<size_t>(state)].Speed;
}

AnimatorStateInfo Animator::Info(const Playback& p) const {
  AnimatorStateInfo info;
  if (!_controller || p.State < 0) return info;
  const AnimatorState& s = _controller->States[static_cast<size_t>(p.State)];
  info.ShortNameHash = s.Hash;
  info.FullPathHash = s.FullPathHash;
  info.TagHash = s.TagHash;
  // Real seconds for one pass at the state's own speed: length 2 at speed -0.5 gives 4. At speed 0
  // the plain length is kept, which avoids dividing by zero.
  info.Length = s.Speed != 0.0f ? s.Length / std::fabs(s.Speed) : s.Length;
  info.NormalizedTime = Normalized(p);
  info.Speed = s.Speed;
  info.Loop = s.Loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  return CheckLayer(layer) ? Info(_current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  // _next keeps its last destination after a transition ends, so the flag must be checked.
  return CheckLayer(layer) && _inTransition ? Info(_next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return CheckLayer(layer) && _inTransition; }

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (!CheckLayer(layer)) return;
  if (!_controller) {
    ReportNoController();
    return;
  }
  const int state = _controller->FindState(AnimationHash(stateName));
  if (state < 0) {
    ReportUnknown(AnimationHash(stateName), &stateName);
    return;
  }
  // Drops a running transition and jumps at once; the pose follows at the next Update. A
  // normalizedTime of 0.5 in a state of length 2 sets Time to 1.
  _inTransition = false;
  _current.State = state;
  _current.Time = normalizedTime * _controller->States[static_cast<size_t>(state)].Length;
}

void Animator::CrossFade(const std::string& stateName, float seconds, int layer) {
  if (!CheckLayer(layer)) return;
  if (!_controller) {
    ReportNoController();
    return;
  }
  const int state = _controller->FindState(AnimationHash(stateName));
  if (state < 0) {
    ReportUnknown(AnimationHash(stateName), &stateName);
    return;
  }
  // During a transition the state being entered becomes the starting point, and the one being left
  // drops out of the blend.
  if (_inTransition) _current = _next;
  StartTransition(state, seconds, 0.0f);
}

// All conditions must hold, and an empty list holds, so a transition with neither conditions nor
// exit time is taken at the first chance.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.Conditions) {
    const AnimatorParameter& p = _controller->Parameters[static_cast<size_t>(c.Parameter)];
    const Value& v = _values[static_cast<size_t>(c.Parameter)];
    const float number = p.Type == AnimatorParameterType::Int ? static_cast<float>(v.Int) : v.Float;
    bool holds = false;
    switch (c.Mode) {
    case AnimatorConditionMode::If: holds = v.Bool; break;
    case AnimatorConditionMode::IfNot: holds = !v.Bool; break;
    case AnimatorConditionMode::Greater: holds = number > c.Threshold; break;
    case AnimatorConditionMode::Less: holds = number < c.Threshold; break;
    case AnimatorConditionMode::Equals: holds = number == c.Threshold; break;
    case AnimatorConditionMode::NotEqual: holds = number != c.Threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, float previous, float current) const {
  if (!t.HasExitTime) return true;
  const AnimatorState& s = _controller->States[static_cast<size_t>(_current.State)];
  // A looping state offers the exit once per loop (or once, for exit times past the first loop);
  // a state that plays once may leave any time after it.
  if (!s.Loop) return current >= t.ExitTime;
  // Tells whether the exit point was passed in this step. With exit time 0.75, going from 1.7 to
  // 1.8 gives floor(1.05) = 1 against floor(0.95) = 0 and so fires; from 1.8 to 1.9 both are 1 and
  // it does not.
  if (t.ExitTime < 1.0f) return std::floor(current - t.ExitTime) > std::floor(previous - t.ExitTime);
  return previous < t.ExitTime && t.ExitTime <= current;
}

bool Animator::TryTransitions(const std::vector<AnimatorTransition>& list, bool anyState, float previous,
                              float current) {
  // List order is priority: the first transition that passes is taken. Any-state entries leading
  // to the current state are skipped unless allowed, or they could restart it again and again.
  for (const AnimatorTransition& t : list) {
    if (anyState && t.Destination == _current.State && !t.CanTransitionToSelf) continue;
    if (ExitTimeReached(t, previous, current) && ConditionsHold(t)) {
      Begin(t);
      return true;
    }
  }
  return false;
}

void Animator::Begin(const AnimatorTransition& t) {
  // Only the triggers of the transition taken are used up; others stay set until their own
  // transition fires or they are reset.
  for (const AnimatorCondition& c : t.Conditions)
    if (_controller->Parameters[static_cast<size_t>(c.Parameter)].Type == AnimatorParameterType::Trigger)
      _values[static_cast<size_t>(c.Parameter)].Bool = false;
  // Without FixedDuration the duration is a share of the current state's real length: 0.25 of a
  // state of length 2 at speed 2 lasts 0.25 seconds.
  const float seconds = t.FixedDuration ? t.Duration : t.Duration * Info(_current).Length;
  StartTransition(t.Destination, seconds, t.Offset);
}

void Animator::StartTransition(int destination, float seconds, float offset) {
  _next.State = destination;
  _next.Time = offset * _controller->States[static_cast<size_t>(destination)].Length;
  // No blend time means an immediate switch, which also keeps Update from dividing by a zero
  // duration.
  if (seconds <= 0.0f) {
    _current = _next;
    _inTransition = false;
    return;
  }
  _inTransition = true;
  _transitionTime = 0.0f;
  _transitionDuration = seconds;
}

float Animator::ClipTime(const Playback& p) const {
  if (!_controller || p.State < 0) return 0.0f;
  const AnimatorState& s = _controller->States[static_cast<size_t>(p.State)];
  if (!s.Clip) return 0.0f;
  const float n = Normalized(p);
  // A loop keeps the fractional part, even running backwards (-0.25 gives 0.75), while a single
  // play holds its first or last moment. The fraction is then scaled to the clip's length, which
  // may differ from the state's.
  const float fraction = s.Loop ? n - std::floor(n) : std::clamp(n, 0.0f, 1.0f);
  return fraction * s.Clip->Length;
}

void Animator::Update(float dt) {
  if (!_controller || _current.State < 0) return;
  const float step = dt * Speed;
  // Written as a negation so that NaN is refused too. With a zero or negative step the pose is
  // left as it was.
  if (!(step > 0.0f)) return;
  EnsurePose();

  // Taken before the time advances, so that exit times can be tested against the stretch covered
  // in this frame.
  const float previous = Normalized(_current);
  _current.Time += step * StateSpeed(_current.State);
  bool arrived = false;
  if (_inTransition) {
    _next.Time += step * StateSpeed(_next.State);
    _transitionTime += step;
    if (_transitionTime >= _transitionDuration) {
      _current = _next;
      _inTransition = false;
      // After arrival, previous still belongs to the state just left and must not be compared with
      // the new one.
      arrived = true;
    }
  }
  // Transitions out of a state are looked at from the frame after it is entered; none interrupts a
  // running transition.
  if (!_inTransition && !arrived) {
    const float current = Normalized(_current);
    if (!TryTransitions(_controller->AnyStateTransitions, true, previous, current))
      TryTransitions(_controller->States[static_cast<size_t>(_current.State)].Transitions, false, previous, current);
  }

  // A transition begun in this frame has time 0, so its weight is 0 and the old state still shows
  // fully.
  const float weight = _inTransition ? std::clamp(_transitionTime / _transitionDuration, 0.0f, 1.0f) : 0.0f;
  _pose.Apply(_current.State, ClipTime(_current), _inTransition ? _next.State : -1, ClipTime(_next), weight);
}

void Animator::OnEnable() {
  // Guards against a second entry in the list, which would advance the animator twice per frame.
  if (_registered) return;
  _registered = true;
  Animators().push_back(this);
}

void Animator::OnDisable() {
  if (!_registered) return;
  _registered = false;
  // Playback and parameters are left alone, so enabling it again carries on from the same point.
  std::erase(Animators(), this);
}

} // namespace Engine
