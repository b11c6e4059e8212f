#pragma once
// A playable level for the aiming tests: a game core, the player (camera, bow) from the aiming
// test templates in tests/assets/Aiming, soldiers, the aiming widgets on a canvas with an event
// system, the aim controller, the look controllers and their manager, the trajectory preview and
// the camera manager. Scripted fingers drive it like a player.
#include "game/aiming/AimController.h"
#include "game/aiming/AimControllerView.h"
#include "game/aiming/Bow.h"
#include "game/aiming/CameraManager.h"
#include "game/aiming/ControllerManager.h"
#include "game/core/GameCore.h"

#include "engine/math/Vector.h"

#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace Models {
class HumanModel;
class PlayerModel;
} // namespace Models

namespace Tests {

class AimLevel : public EngineTest {
protected:
  struct Soldier {
    Engine::Vector3 Position{0.0f};
    // Where it walks to at the level start; none when equal to Position.
    Engine::Vector3 WalkTo{0.0f};
    bool Walks = false;
  };
  struct Layout {
    std::vector<Soldier> Soldiers;
    // A wall across the range at this z (0: none), from the ground up to WallHeight.
    float WallZ = 0.0f;
    float WallHeight = 1.0f;
    bool Desktop = false;
    // An arrow switcher, and fire and heavy arrows besides the standard ones.
    bool Switcher = false;
    int Arrows = 20;
  };

  void SetUp() override;
  void TearDown() override;

  // Loads the level, waits for the models, and gives the player Arrows standard arrows.
  void Load(const Layout& layout);

  static Game::Core::GameCore* Core() { return Game::Core::GameCore::Instance(); }
  std::shared_ptr<Models::PlayerModel> Player() const;
  std::vector<std::shared_ptr<Models::HumanModel>> Soldiers() const;
  Game::Aim::Bow* Bow() const;
  Engine::Camera* PlayerCamera() const;
  Engine::Vector2 ShootButtonCentre() const;

  // Advances game time in frames of one physics step each.
  static void Seconds(double seconds);
  // Turns the player's camera to face the point, the way the slider and look handlers leave it.
  void Face(const Engine::Vector3& point);

  Game::Aim::AimController* Aim = nullptr;
  Game::Aim::AimControllerView* View = nullptr;
  Game::Aim::CameraManager* Cameras = nullptr;
  Game::Aim::ControllerManager* Manager = nullptr;

private:
  std::vector<std::string> _savedRoots;
};

} // namespace Tests
