#pragma once
// The simple steps of a level's script: waiting, reaching a score, publishing a bus event,
// switching an animation, the player's controls, the dodge button and the revive settings.
#include "game/audio/ClipType.h"
#include "game/scenario/flow/ScenarioFlowElement.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
}
namespace Game::Core {
class ModelAuthoring;
}
namespace Models {
class DestructibleModel;
}

namespace Game::Scenario::FlowElements {

// Completes `_waitDuration` game seconds after it starts (never inside Play, even for 0).
class WaitFlowElement : public ScenarioFlowElement {
public:
  void Play() override;
  float _waitDuration = 0.0f;

private:
  Engine::Disposable _d;
};

// Completes the first frame the level score is at least TargetScore. While it plays, the markers of
// `_targets` that can still earn score are shown, so the player sees what to shoot; a target's
// marker goes when it can score no more (destroyed, or an archery target already scored).
class ScoreFlowElement : public ScenarioFlowElement {
public:
  void Play() override;
  void ElementUpdate() override;
  float TargetScore = 0.0f;
  std::vector<Engine::Ref<Core::ModelAuthoring>> _targets;

protected:
  void OnCreated() override;

private:
  void ShowMarkers(bool state);

  std::vector<std::weak_ptr<Models::DestructibleModel>> _targetModels;
  bool _isPlaying = false;
};

// One property assignment of a published event: the property, its value type and the value text.
struct EventInfo {
  std::string Name;
  std::string Type;
  std::string Value;
};

// Publishes a bus event named by its class, with properties set from text, then completes.
class EventPublisherFlowElement : public ScenarioFlowElement {
public:
  void Play() override;
  std::string _eventTypeString;
  std::vector<EventInfo> _eventInfos;
};

// Sets a bool of an animation controller, plays a sound and completes when the state it enters
// has played (or at once).
class SetAnimationStateFlowElement : public ScenarioFlowElement {
public:
  void Play() override;
  std::string _stateName;
  bool _value = false;
  Engine::Ref<Engine::Animator> _animator;
  bool _dontWaitToComplete = false;
  Audio::ClipType _sound = Audio::ClipType::None;

private:
  Engine::Disposable _d;
};

// Enables or disables the player's drawing and shooting, then completes.
class ChangeControllerStateFlowElement : public ScenarioFlowElement {
public:
  void Play() override;
  bool ControllerState = false;
};

// Shows the dodge button when `_dodgeState` is set (it never hides it), then completes.
class EnableDodgeFlowElement : public ScenarioFlowElement {
public:
  void Play() override;
  bool _dodgeState = false;
};

// Configures the revive of a lost level, then completes.
class SetRewardedHealFlowElement : public ScenarioFlowElement {
public:
  void Play() override;
  bool EnableAds = false;
  bool KillMeleeUnitsInRange = false;
  float KillRange = 0.0f;
};

// Shows a piece of the level map and completes when the player has seen it; without a map view in
// the scene it waits for ever.
class MapFlowElement : public ScenarioFlowElement {
public:
  void Play() override;
  std::string Unresolved() const override;
  int _unlockedPieceIndex = 0;
};

} // namespace Game::Scenario::FlowElements
