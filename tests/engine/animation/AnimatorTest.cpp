// The Animator's state machine on the test soldier controller (tests/assets/Animation).
#include "support/EngineTest.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <nlohmann/json.hpp>

namespace Tests {
namespace {

using Engine::Animator;
using Engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Turn about y in degrees, with angles above 180 folded to negative: 350 becomes -10. Without the
// fold, a pose a hair below zero could read near 360 and fail a comparison with 0.
float Heading(const Engine::Transform* t) {
  const float y = Engine::Quat::EulerAngles(t->LocalRotation()).y;
  return y > 180.0f ? y - 360.0f : y;
}

// Builds the chain Soldier, Body, Arm with the animator on the root, since clips find their
// targets by child path. Calling Update by hand lets a test pick exact time steps.
class AnimatorTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::GameObject* soldier = Engine::GameObject::Create("Soldier");
    Engine::GameObject* body = Engine::GameObject::Create("Body");
    body->GetTransform()->SetParent(soldier->GetTransform(), false);
    Engine::GameObject* arm = Engine::GameObject::Create("Arm");
    arm->GetTransform()->SetParent(body->GetTransform(), false);
    // The arm rests at x = 0.5 while Idle and Walk put it at x = 0, so the pose checks also prove
    // that a clip has written it.
    arm->GetTransform()->SetLocalPosition({0.5f, 0.0f, 0.0f});
    Body = body->GetTransform();
    Arm = arm->GetTransform();
    Anim = soldier->AddComponent<Animator>();
    ASSERT_TRUE(Anim->LoadController("Animation/Controllers/TestSoldier"));
  }

  bool CurrentIs(const char* name) const { return Anim->GetCurrentAnimatorStateInfo().IsName(name); }

  Animator* Anim = nullptr;
  Engine::Transform* Body = nullptr;
  Engine::Transform* Arm = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndCountsNormalizedTime) {
  Engine::AnimatorStateInfo info = Anim->GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_FALSE(info.IsName("Walk"));
  EXPECT_TRUE(info.IsTag("Calm"));
  EXPECT_EQ(info.ShortNameHash, Animator::StringToHash("Idle"));
  EXPECT_FLOAT_EQ(info.Length, 2.0f);
  EXPECT_TRUE(info.Loop);
  EXPECT_FALSE(Anim->IsInTransition());

  Anim->Update(0.5f);
  // Normalized time is seconds over the state's length: 0.5 / 2 = 0.25, and after 3 more seconds
  // 3.5 / 2 = 1.75, where the whole part counts finished loops.
  EXPECT_FLOAT_EQ(Anim->GetCurrentAnimatorStateInfo().NormalizedTime, 0.25f);
  Anim->Update(3.0f); // looping: the count of passes keeps growing
  EXPECT_FLOAT_EQ(Anim->GetCurrentAnimatorStateInfo().NormalizedTime, 1.75f);
  ExpectNear(Arm->LocalPosition(), {0.0f, 1.0f, 0.0f});
}

TEST_F(AnimatorTest, BoolTransitionBlendsTheTwoPosesAndArrives) {
  Anim->SetBool("Walk", true);
  EXPECT_FALSE(Anim->IsInTransition()); // parameters are seen at the animator's update
  // The update that starts a transition adds nothing to its blend. Idle stays current and Walk is
  // the next state until the blend ends.
  Anim->Update(0.1f);
  ASSERT_TRUE(Anim->IsInTransition());
  EXPECT_TRUE(CurrentIs("Idle"));
  EXPECT_TRUE(Anim->GetNextAnimatorStateInfo().IsName("Walk"));

  // 0.1 s into a 0.25 s transition: 40 % of Walk (arm at z = 0.1, body turned 9 degrees) over Idle
  // (arm at y = 1, body at rest).
  Anim->Update(0.1f);
  ExpectNear(Arm->LocalPosition(), {0.0f, 0.6f, 0.04f});
  EXPECT_NEAR(Heading(Body), 0.4f * 9.0f, 1e-2f);

  // Now 0.3 s into the 0.25 s blend, so Walk is current. Its clock has run since the transition
  // started, which gives z = 0.3 and, at 90 degrees a second, a heading of 27.
  Anim->Update(0.2f);
  EXPECT_FALSE(Anim->IsInTransition());
  EXPECT_TRUE(CurrentIs("Walk"));
  ExpectNear(Arm->LocalPosition(), {0.0f, 0.0f, 0.3f});
  EXPECT_NEAR(Heading(Body), 27.0f, 1e-2f);

  Anim->SetBool("Walk", false);
  Anim->Update(0.1f);
  EXPECT_TRUE(Anim->GetNextAnimatorStateInfo().IsName("Idle"));
  Anim->Update(0.3f);
  EXPECT_TRUE(CurrentIs("Idle"));
  // Idle does not animate the body: back at its rest pose.
  EXPECT_NEAR(Heading(Body), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
  Anim->SetTrigger("fire");
  // A trigger reads as a set bool while it is pending; the update that starts its transition
  // clears it.
  EXPECT_TRUE(Anim->GetBool("fire"));
  Anim->Update(0.1f);
  EXPECT_TRUE(Anim->GetNextAnimatorStateInfo().IsName("Fire"));
  EXPECT_FALSE(Anim->GetBool("fire"));
  Anim->Update(0.1f);
  EXPECT_TRUE(CurrentIs("Fire"));
  Anim->Update(0.5f); // past its end: back to Idle at once (no blend)
  EXPECT_TRUE(CurrentIs("Idle"));
  EXPECT_FALSE(Anim->IsInTransition());
  // A further second in Idle shows that the consumed trigger does not fire again.
  Anim->Update(1.0f);
  EXPECT_TRUE(CurrentIs("Idle"));

  // A reset trigger fires nothing; one that no transition uses stays set until one does.
  Anim->SetTrigger("fire");
  Anim->ResetTrigger("fire");
  Anim->Update(0.1f);
  EXPECT_FALSE(Anim->IsInTransition());
  // Walk has to be true here, or the transition back to Idle would start at the next update and
  // spoil the check that nothing leaves the state.
  Anim->SetBool("Walk", true);
  Anim->Play("Walk");
  Anim->SetTrigger(Animator::StringToHash("fire"));
  Anim->Update(0.1f);
  EXPECT_TRUE(CurrentIs("Walk"));
  EXPECT_FALSE(Anim->IsInTransition());
  EXPECT_TRUE(Anim->GetBool("fire"));
  // One update starts the blend out of Walk and the next finishes it. The trigger, still pending,
  // then fires from Idle on the update after.
  Anim->SetBool("Walk", false);
  Anim->Update(0.1f);
  Anim->Update(0.3f);
  ASSERT_TRUE(CurrentIs("Idle"));
  Anim->Update(0.1f);
  EXPECT_TRUE(Anim->GetNextAnimatorStateInfo().IsName("Fire"));
  EXPECT_FALSE(Anim->GetBool("fire"));
}

TEST_F(AnimatorTest, NextStateInfoGivesTheLengthOfTheStateBeingEntered) {
  // Outside a transition the next-state info is empty: its length is 0 and the name does not
  // match.
  EXPECT_EQ(Anim->GetNextAnimatorStateInfo().Length, 0.0f);
  EXPECT_FALSE(Anim->GetNextAnimatorStateInfo().IsName("Idle"));

  Anim->SetBool("Death", true);
  Anim->Update(0.05f);
  ASSERT_TRUE(Anim->IsInTransition());
  EXPECT_TRUE(Anim->GetNextAnimatorStateInfo().IsName("Death"));
  EXPECT_FLOAT_EQ(Anim->GetNextAnimatorStateInfo().Length, 1.5f);
  EXPECT_FLOAT_EQ(Anim->GetCurrentAnimatorStateInfo().Length, 2.0f);

  // A state played at double speed lasts half its length.
  Anim->Play("Idle");
  // Death has to be cleared, or its transition, which can start from any state, could compete with
  // the one to Attack.
  Anim->SetBool("Death", false);
  Anim->SetBool("Attack", true);
  Anim->Update(0.05f);
  EXPECT_TRUE(Anim->GetNextAnimatorStateInfo().IsName("Attack"));
  EXPECT_FLOAT_EQ(Anim->GetNextAnimatorStateInfo().Length, 0.4f);
}

TEST_F(AnimatorTest, ExitTimeOfAStateThatPlaysOnce) {
  Anim->Play("Attack");
  Anim->Update(0.3f); // 0.6 s of a 0.8 s state at double speed
  EXPECT_FLOAT_EQ(Anim->GetCurrentAnimatorStateInfo().NormalizedTime, 0.75f);
  EXPECT_FALSE(Anim->IsInTransition());
  Anim->Update(0.15f);
  ASSERT_TRUE(Anim->IsInTransition());
  EXPECT_TRUE(Anim->GetNextAnimatorStateInfo().IsName("Idle"));
}

// The exit is offered only when the clock crosses its mark, and the Blend condition must hold at
// that moment. The clock reads 0.6, 0.9, 1.4 and 1.6: Blend is still low at the 0.5 mark, and once
// it is 1 the next crossing is at 1.5, so Run waits for the last update.
TEST_F(AnimatorTest, ExitTimeOfALoopingStateIsOfferedOncePerLoop) {
  Anim->SetBool("Walk", true);
  Anim->Play("Walk");
  Anim->Update(0.6f); // the 0.5 mark passes while Blend is still low
  Anim->SetFloat("Blend", 1.0f);
  Anim->Update(0.3f);
  Anim->Update(0.5f);
  EXPECT_TRUE(CurrentIs("Walk")) << "left before the next loop's exit point";
  Anim->Update(0.2f); // 1.6: past the second loop's 0.5 mark
  EXPECT_TRUE(CurrentIs("Run"));
}

TEST_F(AnimatorTest, IntegerConditionsPickTheTransition) {
  struct Case {
    int AttackType;
    const char* Expected;
  };
  for (const Case c : {Case{2, "Heavy"}, Case{1, "Attack"}, Case{0, "Attack"}}) {
    SCOPED_TRACE(c.AttackType);
    // Restarting Idle drops the state or blend left by the previous round.
    Anim->Play("Idle");
    Anim->SetInteger("AttackType", c.AttackType);
    Anim->SetBool("Attack", true);
    Anim->Update(0.05f);
    const bool heavy = std::string(c.Expected) == "Heavy"; // no blend into Heavy
    // Heavy is already current after the one update, while Attack is still being blended into and
    // shows up as the next state.
    EXPECT_TRUE(heavy ? CurrentIs(c.Expected) : Anim->GetNextAnimatorStateInfo().IsName(c.Expected));
    Anim->SetBool("Attack", false);
  }
  EXPECT_EQ(Anim->GetInteger("AttackType"), 0);
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotReenterItsDestination) {
  Anim->Play("Walk");
  // Stays set to the end, so the condition still holds while Death plays and only the rule against
  // re-entry keeps the state running.
  Anim->SetBool("Death", true);
  Anim->Update(0.1f);
  Anim->Update(0.2f);
  ASSERT_TRUE(CurrentIs("Death"));
  for (int i = 0; i < 3; ++i) {
    Anim->Update(1.0f);
    EXPECT_FALSE(Anim->IsInTransition());
  }
  // Death's clock started with its transition: 0.2 s from the second update plus three seconds
  // makes 3.2 s of a 1.5 s state. A re-entry would have reset the count.
  EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo().NormalizedTime, 3.2f / 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOncePerNameAndIgnored) {
  Anim->SetBool("Nope", true);
  Anim->SetBool("Nope", false);
  EXPECT_FALSE(Anim->GetBool("Nope"));
  Anim->SetInteger("Walk", 3); // a bool, not an integer
  Anim->SetInteger("Walk", 4);
  Anim->SetFloat(12345, 1.0f);
  // Six calls give three errors: one for "Nope", one for the type clash on "Walk", and one for the
  // id that matches no parameter.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 3);
  EXPECT_TRUE(Log.Contains("Animator on \"Soldier\": controller \"TestSoldier\" has no parameter \"Nope\""));
  EXPECT_TRUE(Log.Contains("Animator on \"Soldier\": parameter \"Walk\" is a bool, not a integer"));
  EXPECT_TRUE(Log.ContainsPart("has no parameter with id 12345"));
  EXPECT_FALSE(Anim->GetBool("Walk"));
  EXPECT_TRUE(Anim->HasParameter("Walk"));
  EXPECT_FALSE(Anim->HasParameter("Nope"));
  // Bools and triggers are both switches.
  Anim->SetTrigger("Walk");
  EXPECT_TRUE(Anim->GetBool("Walk"));
}

TEST_F(AnimatorTest, MissingControllerGivesOneErrorAndNothingElse) {
  // The failed load also drops the controller loaded in SetUp: the state info turns empty, and the
  // calls below have no effect and add nothing to the single error.
  EXPECT_FALSE(Anim->LoadController("Animation/Controllers/Missing"));
  Anim->SetBool("Walk", true);
  Anim->SetTrigger("fire");
  Anim->Play("Walk");
  Anim->Update(0.1f);
  EXPECT_EQ(Anim->GetCurrentAnimatorStateInfo().Length, 0.0f);
  EXPECT_FALSE(Anim->GetCurrentAnimatorStateInfo().IsName("Walk"));
  EXPECT_FALSE(Anim->IsInTransition());
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(AnimatorTest, FramesAdvanceAnimatorsOnScaledTime) {
  StepFrames(30, 1.0 / 60.0);
  // 30 frames are 0.5 s of Idle's 2 s. The next 60 frames last 1 s, halved by the time scale and
  // doubled by Speed, so they add another half pass and reach 0.75.
  EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo().NormalizedTime, 0.25f, 1e-4f);
  Engine::Time::SetTimeScale(0.5f);
  Anim->Speed = 2.0f;
  StepFrames(60, 1.0 / 60.0); // 0.5 s of game time at double speed
  EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo().NormalizedTime, 0.75f, 1e-4f);
  Anim->SetEnabled(false);
  StepFrames(60, 1.0 / 60.0);
  EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo().NormalizedTime, 0.75f, 1e-4f);
}

class AnimatorSceneTest : public EngineTest {};

TEST_F(AnimatorSceneTest, SceneFilesNameTheControllerAndCopiesStartAfresh) {
  nlohmann::json doc = {
      {"objects",
       {{{"name", "Archer"},
         {"components", {{{"type", "Engine.Animator"}, {"Controller", "Animation/Controllers/TestSoldier"}, {"Speed", 1.5}}}}},
        {{"name", "Broken"},
         {"components", {{{"type", "Engine.Animator"}, {"Controller", "Animation/Controllers/Missing"}}}}}}}};
  LoadSceneFromJson("Animated", doc.dump());
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
  EXPECT_TRUE(Log.ContainsPart("Animation/Controllers/Missing"));

  auto* archer = Engine::FindObjectByName("Archer")->GetComponent<Animator>();
  ASSERT_NE(archer->Controller(), nullptr);
  EXPECT_FLOAT_EQ(archer->Speed, 1.5f);
  archer->SetBool("Walk", true);
  // Half a second at speed 1.5 is 0.75 s of animation, enough to start and finish the 0.25 s blend
  // into Walk.
  StepFrames(30, 1.0 / 60.0);
  EXPECT_TRUE(archer->GetCurrentAnimatorStateInfo().IsName("Walk"));

  Engine::GameObject* copy = Engine::Instantiate(archer->GetGameObject());
  auto* copied = copy->GetComponent<Animator>();
  // The copy shares the controller but not the running state: the original is in Walk with its
  // bool set, the copy is in Idle with it clear.
  EXPECT_EQ(copied->Controller(), archer->Controller());
  EXPECT_TRUE(copied->GetCurrentAnimatorStateInfo().IsName("Idle"));
  EXPECT_FALSE(copied->GetBool("Walk"));

  auto* broken = Engine::FindObjectByName("Broken")->GetComponent<Animator>();
  // An animator whose controller failed to load must stay quiet afterwards, both on a setter and
  // during frames: the error count remains at the one from loading.
  broken->SetBool("Walk", true);
  StepFrames(5, 1.0 / 60.0);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
}

} // namespace
} // namespace Tests
