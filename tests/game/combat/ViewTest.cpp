/*
 * Drives soldiers, barrels and the player through their models or the message bus, then reads what
 * the views made of it from animator flags, rigidbodies, labels, camera shakers and the vibration
 * count. Each test starts from a level holding just the main camera and makes its own models from
 * named prefabs. Some effects are checked right after the call, while others, such as label
 * visibility and the dodge's height, need frames stepped first, at 60 frames to the second.
 */
#include "CombatTestKit.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/views/HumanView.h"
#include "game/views/PlayerView.h"
#include "game/views/TargetViews.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "game/services/InterlevelData.h"

#include <gtest/gtest.h>

#include <set>

namespace Tests {
namespace {

using namespace Models;
using Engine::Vector3;

class ViewTest : public CombatTest {
protected:
  // The camera stands at the origin, 1.6 up and unrotated, so it looks along +Z; the label test
  // places its soldiers by that.
  void SetUp() override {
    CombatTest::SetUp();
    LoadLevel(R"({"name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0],
                  "components": [{"type": "Engine.Camera"}]})");
  }
};

TEST_F(ViewTest, ASoldierShowsOneAnimationStateAtATime) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  Engine::Animator* animator = soldier->HumanView()->AnimationController();
  ASSERT_NE(animator, nullptr);
  // One soldier goes through all three states in turn, so a flag left on by the previous state
  // would raise the count to 2.
  for (auto state : {Views::AnimStates::Walk, Views::AnimStates::Attack, Views::AnimStates::Run}) {
    soldier->SetAnimState(state);
    int on = 0;
    for (int i = 0; i < Views::AnimStatesCount; ++i) {
      const bool value = animator->GetBool(Views::AnimStateName(static_cast<Views::AnimStates>(i)));
      on += value ? 1 : 0;
      if (value) {
        EXPECT_EQ(static_cast<Views::AnimStates>(i), state);
      }
    }
    EXPECT_EQ(on, 1);
  }
  // A soldier view without an animation controller takes no state at all.
  auto statue = Make<HumanModel>("Models.HumanModel", "TestStatue", Side::Red);
  statue->SetAnimState(Views::AnimStates::Walk);
  // The refused state is not even remembered: the view still reports Idle after being asked for
  // Walk.
  EXPECT_EQ(statue->HumanView()->CurrentAnimState(), Views::AnimStates::Idle);
}

TEST_F(ViewTest, AFriendPicksOneOfFourAttacks) {
  auto friendly = Make<HumanModel>("Models.HumanModel", "TestFriend", Side::Blue);
  std::set<int> seen;
  // Setting Attack again while already attacking must draw a new type. With even odds, 200 draws
  // miss one of the four about 4 times in 10^25 runs, so the random choice does not make the test
  // flaky.
  for (int i = 0; i < 200; ++i) {
    friendly->SetAnimState(Views::AnimStates::Attack);
    const int type = friendly->HumanView()->AnimationController()->GetInteger("AttackType");
    EXPECT_GE(type, 0);
    EXPECT_LT(type, Views::FriendlyInfantryView::AttackCount);
    seen.insert(type);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(ViewTest, AFallMakesTheBodyFreeAndAnotherHandOutGivesItBackToTheAgent) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  auto* view = soldier->HumanView();
  auto* body = view->GetGameObject()->AddComponent<Engine::Rigidbody>();
  view->Bind(soldier); // looks its body up again
  view->SetPhysicsDriven(true);
  EXPECT_TRUE(body->UseGravity);
  EXPECT_FALSE(body->IsKinematic);
  // Release and Allocate stand in for a trip through the pool. The view and its body are the same
  // objects afterwards, so the free-fall settings would carry over to the next life unless they
  // were reset.
  soldier->Release();
  soldier->Allocate();
  EXPECT_FALSE(body->UseGravity);
  EXPECT_TRUE(body->IsKinematic);
  EXPECT_TRUE(soldier->Agent()->IsActive());
}

TEST_F(ViewTest, ALabelBehindTheCameraStaysHiddenEvenWhileAlive) {
  auto ahead = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Vector3(0, 0, 10));
  auto behind = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Vector3(0, 0, -10));
  StepFrames(3);
  EXPECT_TRUE(LabelOf(*ahead)->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(LabelOf(*behind)->GetGameObject()->ActiveSelf());
  behind->Hit(10, nullptr, 1); // the health setter shows it; the frame hides it again
  StepFrames(1);
  EXPECT_FALSE(LabelOf(*behind)->GetGameObject()->ActiveSelf());
  // Turned round, the camera sees it.
  Engine::Camera::Main()->GetTransform()->SetEulerAngles(Vector3(0, 180, 0));
  // The half turn makes the camera look along -Z, so the two labels must swap; it takes a frame
  // for them to follow.
  StepFrames(1);
  EXPECT_TRUE(LabelOf(*behind)->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(LabelOf(*ahead)->GetGameObject()->ActiveSelf());
}

TEST_F(ViewTest, TwoExplosionsMakeOneShakerParent) {
  auto player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  auto first = Make<ExplosiveModel>("Models.ExplosiveModel", "TestBarrel", Side::Neutral, Vector3(0, 0, 10));
  auto second =
      Make<ExplosiveModel>("Models.ExplosiveModel", "TestBarrel", Side::Neutral, Vector3(30, 0, 10));
  // No frame runs between the two hits or before the checks, so neither shake has had time to end
  // and one shaker must hold both.
  first->Hit(10, player, 1);
  second->Hit(10, player, 1);
  int parents = 0;
  for (auto* shaker : Engine::FindObjectsOfType<Engine::CameraShake>(true)) {
    ++parents;
    EXPECT_EQ(shaker->GetGameObject()->Name, "PlayerParent");
    EXPECT_EQ(player->Transform()->Parent(), shaker->GetTransform());
    EXPECT_EQ(shaker->ActiveShakes(), 2);
  }
  // Also fails when no shaker exists, a case in which the loop above would check nothing.
  EXPECT_EQ(parents, 1);
}

TEST_F(ViewTest, ADodgeTakesTwoSecondsAndIgnoresPressesMeanwhile) {
  auto player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue, Vector3(0, 1.65f, 0));
  StepFrames(1);
  auto* view = player->PlayerView();
  Game::Core::MessageBus::Publish(Game::Core::DodgeEvent{});
  // The dodge begins inside Publish, before any frame is stepped.
  EXPECT_TRUE(view->IsDodging());
  StepFrames(30); // 0.5 s: down
  EXPECT_NEAR(view->GetTransform()->Position().y, 0.65f, 0.02f);
  StepFrames(30); // 1 s: held down, and a second press does nothing
  EXPECT_NEAR(view->GetTransform()->Position().y, 0.65f, 0.02f);
  // Sent 1 s in: had it restarted the dodge, the view would still be dodging at the 2.1 s check
  // below.
  Game::Core::MessageBus::Publish(Game::Core::DodgeEvent{});
  StepFrames(48); // 1.8 s: still on the way up after the hold
  EXPECT_TRUE(view->IsDodging());
  EXPECT_LT(view->GetTransform()->Position().y, 1.64f);
  StepFrames(18); // 2.1 s: back up and done
  EXPECT_NEAR(view->GetTransform()->Position().y, 1.65f, 0.01f);
  EXPECT_FALSE(view->IsDodging());
  // Presses are ignored only during a dodge; once it has ended, the next one starts another.
  Game::Core::MessageBus::Publish(Game::Core::DodgeEvent{});
  EXPECT_TRUE(view->IsDodging());
}

TEST_F(ViewTest, ThePlayerViewHandsItsModelToTheHealthPanelAndItsBow) {
  std::shared_ptr<Models::Entity> panelModel;
  // Set before the player is made, because the view hands its model over while Make runs.
  Views::HudHooks::SetHealthPanelBinder(
      [&](const std::shared_ptr<Models::Entity>& model) { panelModel = model; });
  auto player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  // The lambda holds a reference to a local of this test, so it must not stay installed after the
  // test returns.
  Views::HudHooks::SetHealthPanelBinder(nullptr);
  EXPECT_EQ(panelModel, std::static_pointer_cast<Models::Entity>(player));
  EXPECT_FALSE(LabelOf(*player)->IndicatorShown);
}

TEST_F(ViewTest, AHurtVibratesOnlyWhenTheSettingsAllowIt) {
  auto player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  StepFrames(1);
  auto* data = Utils::Data::InterlevelData::Current();
  ASSERT_TRUE(data && data->ApplicationConfig);
  // Switched after the player exists, so the setting has to be read at each hurt and not once at
  // creation.
  data->ApplicationConfig->IsVibrationEnabled = false;
  // The count belongs to the device, not to this test, so the checks compare against a starting
  // value and not zero.
  const int before = Engine::Device::VibrationCount();
  player->Hit(10, nullptr, 1);
  EXPECT_EQ(Engine::Device::VibrationCount(), before);
  data->ApplicationConfig->IsVibrationEnabled = true;
  player->Hit(10, nullptr, 1);
  EXPECT_EQ(Engine::Device::VibrationCount(), before + 1);
}

} // namespace
} // namespace Tests
