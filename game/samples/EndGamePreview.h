#pragma once
// Behaviour of the end-game sample scenes: plays the part of a finished level 2 - its own scene is
// listed as that level for the run, its scenario ends as won or lost with the given score - and
// opens the end-game panel, so the panel can be looked at without playing a level.
#include "engine/core/Component.h"

namespace Sandbox {

class EndGamePreview : public Engine::Behaviour {
public:
  bool Won = true;
  float Score = 1000.0f;
  bool EnableRewardedAds = true;
  int LevelIndex = 1;

  void Awake() override;
  void Start() override;
};

} // namespace Sandbox
