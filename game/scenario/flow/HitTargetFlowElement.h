#pragma once
// Groups of targets to hit or destroy. Each group counts each of its targets once (a Kill group
// only when a health change brings it to zero); the step completes when every group is complete.
// Its progress line lists every group's text with a count for groups of two or more.
#include "game/scenario/flow/ScenarioFlowElement.h"
#include "game/services/CallbackList.h"

#include <optional>
#include <string>
#include <vector>

namespace Game::Core {
class ModelAuthoring;
}
namespace Views {
class DestructibleView;
}
namespace Models {
class DestructibleModel;
}
namespace Utils::Localization {
class LocalizationManager;
}

namespace Game::Scenario::FlowElements {

struct HitTarget {
  std::vector<Engine::Ref<Core::ModelAuthoring>> Authorings;
  bool Kill = false;
  // True: Key is the whole localized line; false: Key fills the common hit or kill line.
  bool _customLocalization = false;
  std::string Key;
  int _counter = 0;
  std::vector<bool> _hits;
};

class HitTargetFlowElement : public ScenarioFlowElement {
public:
  std::vector<HitTarget> _hitTargets;
  bool Blink = false;

  void Play() override;
  void TargetHit(size_t group, size_t index);
  void RefreshText();
  int GroupsCompleted() const { return _groupCounter; }

  void OnDestroy() override;

protected:
  void OnCreated() override;

private:
  std::string GroupLine(const HitTarget& group) const;

  // A hit on a target of the level that this step does not count gives the player a short line
  // saying so (ObjectiveNoticeEvent), instead of silence.
  void WatchOtherTargets();

  struct Counted {
    size_t Group = 0;
    size_t Index = 0;
    std::weak_ptr<Models::DestructibleModel> Model;
  };
  std::vector<Counted> _counted;
  Engine::CompositeDisposable _otherHits;
  int _groupCounter = 0;
  bool _isPlaying = false;
  std::vector<Engine::Ref<Views::DestructibleView>> _views;
  std::optional<Utils::CallbackList::Handle> _languageHandler;
  Engine::Ref<Utils::Localization::LocalizationManager> _localization;
};

} // namespace Game::Scenario::FlowElements
