#pragma once
// The narrow doors through which a level's scenario reaches the parts of the game that present
// and report it: the end-of-level panel, the level statistics, the map display and the HUD's
// world-to-canvas conversion. Each is found (or made) when needed; a level whose scene has none of
// them still plays, headless included, and the scenario simply skips that part.
#include "engine/math/Vector.h"

#include <functional>
#include <memory>

namespace Game::Scenario {

// Implemented by the level's panel manager: shows the end-of-level panel.
class IScenarioPanels {
public:
  virtual ~IScenarioPanels() = default;
  virtual void ShowEndGamePanel() = 0;
};

// Implemented by the level statistics sender: reports one finished level.
class ILevelStatsSender {
public:
  virtual ~ILevelStatsSender() = default;
  virtual void SendStats(int levelNumber, float score, bool isSuccessful) = 0;
};

// Implemented by the HUD's map view: shows the map with pieces 0 to `index`, animating the last,
// and calls back when the player has seen it.
class IMapFlowView {
public:
  virtual ~IMapFlowView() = default;
  virtual void ShowMapPiece(int index, std::function<void()> onCompleted) = 0;
};

// Implemented by the HUD's interface manager: a world position as a position on its canvas.
class IWorldToCanvas {
public:
  virtual ~IWorldToCanvas() = default;
  virtual Engine::Vector2 WorldToCanvasSpace(const Engine::Vector3& world) const = 0;
};

class ScenarioHooks {
public:
  using StatsSenderFactory = std::function<std::unique_ptr<ILevelStatsSender>()>;
  using LevelIndexSource = std::function<int()>;

  // The statistics layer installs how a level's sender is made; none installed: no statistics.
  static void SetStatsSenderFactory(StatsSenderFactory factory) { StatsFactory() = std::move(factory); }
  static std::unique_ptr<ILevelStatsSender> CreateStatsSender();

  // The scene list installs how the active scene's level index is found. Without it the index
  // is looked up in the resource "SceneInfos" ({"SceneInfos": [{"SceneName", "SceneIndex"}]}) by
  // the active scene's name; −1 when the scene is not a listed level.
  static void SetLevelIndexSource(LevelIndexSource source) { IndexSource() = std::move(source); }
  static int CurrentLevelIndex();

private:
  static StatsSenderFactory& StatsFactory();
  static LevelIndexSource& IndexSource();
};

} // namespace Game::Scenario
