#pragma once
// A level with a game core and an interface parent, the combat test templates of
// tests/assets/Combat, and recording stand-ins for the unit label, the target indicator and the bow.
#include "game/combat/DestructibleModel.h"
#include "game/core/GameCore.h"
#include "game/views/HudHooks.h"
#include "game/views/IBow.h"

#include "support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace Utils::Data {
struct CharacterInfo;
}

namespace Tests {

class RecordingLabel : public Views::IUnitLabel {
public:
  float MaxHealth = 0.0f;
  std::vector<float> Damages;
  std::vector<float> Healths;
  std::vector<Models::Side> Schemes;
  bool IndicatorShown = true;
  void Init(Engine::Transform*, const Engine::Vector3&, float maxHealth, bool) override {
    MaxHealth = maxHealth;
  }
  void UpdateVisuals(float health) override { Healths.push_back(health); }
  void SetColorScheme(Models::Side side) override { Schemes.push_back(side); }
  void SpawnDamage(float damage, const Engine::Vector3&) override { Damages.push_back(damage); }
  void SetIndicatorVisibility(bool state) override { IndicatorShown = state; }
};

class RecordingIndicator : public Views::ITargetIndicator {
public:
  Engine::Transform* Tracked = nullptr;
  bool Wanted = false;
  void SetTrackedTransform(Engine::Transform* t) override { Tracked = t; }
  void SetIndicatorVisibility(bool state) override { Wanted = state; }
};

class RecordingBow : public Views::IBow {
public:
  std::vector<std::string> Arrows;
  std::vector<Views::BowAnimState> States;
  void SetArrow(const std::shared_ptr<Items::Arrow>& arrow) override;
  void SetBowAnimState(Views::BowAnimState state) override { States.push_back(state); }
};

class CombatTest : public EngineTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // A level of a game core, a models parent and an interface parent for labels, plus the objects
  // given (JSON array text, may be empty).
  void LoadLevel(const std::string& objects = "");
  static Game::Core::GameCore* Core() { return Game::Core::GameCore::Instance(); }

  // A registered model made from a test template, handed out and put on a side.
  template <class T>
  std::shared_ptr<T> Make(const std::string& modelType, const std::string& variant, Models::Side side,
                          const Engine::Vector3& position = Engine::Vector3(0.0f)) {
    auto model =
        Core()->CreateModel(modelType, position, Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), variant);
    if (!model) return nullptr;
    model->Allocate();
    model->Side.Value(side);
    return std::dynamic_pointer_cast<T>(model);
  }
  static RecordingLabel* LabelOf(const Models::DestructibleModel& model);

  // Advances game time in frames of one physics step each.
  static void Seconds(double seconds);

  // The character the player model reads; none by default.
  static std::shared_ptr<Utils::Data::CharacterInfo>& Character();

private:
  std::vector<std::string> _savedRoots;
};

} // namespace Tests
