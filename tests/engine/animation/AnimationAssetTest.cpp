// Reading clips and controllers: interpolation of the tracks, condition modes, and the reports of
// authoring mistakes.
#include "support/EngineTest.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <random>

namespace Tests {
namespace {

using Engine::AnimationClip;
using Engine::AnimatorController;
using Engine::Vector3;
using nlohmann::json;

// Feeds hand-built curves and in-memory JSON to the animation readers and checks the outcome at
// two depths: tracks are sampled directly at chosen times, and controllers are run by an Animator
// on a new GameObject. Sampling takes a base or rest value that fills the axes a track has no
// curve for. Faulty input is judged by what survives loading or playing and by the text captured
// in the fixture's Log.
class AnimationAssetTest : public EngineTest {};

// An Euler track keeps the rotation of the last angles it turned; every answer, kept or new, is
// bit for bit what Euler gives for the sampled angles, over random times that repeat, stay on held
// keys, and switch between two tracks, two rest poses and partial tracks.
TEST_F(AnimationAssetTest, EulerTracksAnswerWhatEulerGivesForTheSampledAngles) {
  auto curve = [](std::vector<Engine::Keyframe> keys) { return Engine::AnimationCurve(std::move(keys)); };
  Engine::AnimationTrack full, partial;
  full.Channel = partial.Channel = Engine::AnimationChannel::LocalEulerAngles;
  full.Axes[0] = curve({{0.0f, 10.0f}, {0.5f, 40.0f}, {1.0f, -20.0f}});
  full.Axes[1] = curve({{0.0f, 90.0f}, {1.0f, 90.0f}}); // constant
  full.Axes[2] = curve({{0.2f, 0.0f}, {0.8f, 30.0f}});  // held at both ends
  full.HasAxis[0] = full.HasAxis[1] = full.HasAxis[2] = true;
  // Only Y has a curve, so X and Z come from the rest pose. The same time then gives different
  // angles under the two rests, and a rotation kept by time alone would be wrong.
  partial.Axes[1] = curve({{0.0f, -45.0f}, {1.0f, 45.0f}});
  partial.HasAxis[1] = true;
  const Engine::Quaternion rests[] = {Engine::Quat::Euler(5.0f, 0.0f, 0.0f),
                                      Engine::Quat::Euler(0.0f, 0.0f, 70.0f)};
  // Times past the last key repeat its angles: the full track gives (-20, 90, 30) at both 1.0 and
  // 1.5, so a different time can still call for the kept rotation.
  const float times[] = {0.0f, 0.1f, 0.2f, 0.5f, 0.9f, 1.0f, 1.5f};

  std::mt19937 rng(12);
  int kept = 0;
  for (int i = 0; i < 2000; ++i) {
    const Engine::AnimationTrack& track = rng() % 2 ? full : partial;
    const Engine::Quaternion& rest = rests[rng() % 2];
    const float time = rng() % 3 ? times[rng() % 7] : std::uniform_real_distribution<float>(0.0f, 1.2f)(rng);
    // The full track overwrites every axis, so zero serves as its base; the partial one needs the
    // rest pose as Euler angles, the base SampleRotation must also use for the results to agree.
    const Engine::Vector3 base = &track == &full ? Vector3(0.0f) : Engine::Quat::EulerAngles(rest);
    const Engine::Vector3 angles = track.SampleVector(time, base);
    const Engine::Quaternion plain = Engine::Quat::Euler(angles.x, angles.y, angles.z);
    // This must run before SampleRotation, which may replace LastEuler. Equal bits mean the track
    // already holds the rotation for these angles; memcmp also tells 0.0 from -0.0, which == would
    // not.
    if (std::memcmp(&angles, &track.LastEuler, sizeof(angles)) == 0) ++kept;
    const Engine::Quaternion sampled = track.SampleRotation(time, rest);
    ASSERT_EQ(std::memcmp(&sampled, &plain, sizeof(plain)), 0) << "sample " << i << " at " << time;
  }
  // Without this count the loop could pass while hardly meeting repeated angles, leaving the kept
  // answer untested.
  EXPECT_GT(kept, 100) << "the kept answer was used";
}

TEST_F(AnimationAssetTest, VectorTracksInterpolateAsAsked) {
  struct Case {
    const char* Interpolation;
    float Time;
    float Expected; // y of a track through (0, 0), (1, 2), (2, 2)
  };
  // Linear at 0.25 gives 2 * 0.25 = 0.5. A constant track holds the left key's 0 at 0.9 and
  // switches to 2 exactly at 1.0. Times -1 and 5 lie outside the keys and take the end values, 0
  // and 2.
  const Case cases[] = {
      {"linear", 0.25f, 0.5f}, {"linear", 1.5f, 2.0f},  {"constant", 0.9f, 0.0f}, {"constant", 1.0f, 2.0f},
      {"smooth", 1.0f, 2.0f},  {"linear", -1.0f, 0.0f}, {"linear", 5.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Interpolation) + " at " + std::to_string(c.Time));
    auto clip = AnimationClip::FromJson(json{{"tracks",
                                              {{{"path", "A"},
                                                {"property", "localPosition"},
                                                {"interpolation", c.Interpolation},
                                                {"keys", {{0, 1, 0, 0}, {1, 1, 2, 0}, {2, 1, 2, 0}}}}}}},
                                        "test");
    ASSERT_EQ(clip->Tracks.size(), 1u);
    EXPECT_FLOAT_EQ(clip->Length, 2.0f);
    const Vector3 v = clip->Tracks[0].SampleVector(c.Time, Vector3(9.0f));
    EXPECT_NEAR(v.y, c.Expected, 1e-5f);
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
  }
  // Smooth keys ease: slower than linear at the start, through the middle key's slope after.
  auto smooth = AnimationClip::FromJson(json{{"tracks",
                                              {{{"path", ""},
                                                {"property", "localScale"},
                                                {"interpolation", "smooth"},
                                                {"keys", {{0, 0, 0, 0}, {1, 0, 2, 0}, {2, 0, 2, 0}}}}}}},
                                        "test");
  // A straight line to the middle key would give exactly 0.5 here, so the strict bound is what
  // tells easing from linear.
  EXPECT_LT(smooth->Tracks[0].SampleVector(0.25f, Vector3(0.0f)).y, 0.5f);
}

TEST_F(AnimationAssetTest, PerAxisCurvesLeaveOtherAxesAtRest) {
  // The stated length of 3 wins over the last key's time of 1.
  auto clip = AnimationClip::FromJson(json{{"length", 3.0},
                                           {"tracks",
                                            {{{"path", "Bow"},
                                              {"property", "localScale"},
                                              {"curves", {{"y", {{0, 1, 0, 0}, {1, 2, 0, 0}}}}}}}}},
                                      "test");
  ASSERT_EQ(clip->Tracks.size(), 1u);
  EXPECT_FLOAT_EQ(clip->Length, 3.0f);
  // The base's 7 and 8 return untouched for x and z, while its 0 for y gives way to the curve.
  const Vector3 v = clip->Tracks[0].SampleVector(0.5f, Vector3(7.0f, 0.0f, 8.0f));
  EXPECT_FLOAT_EQ(v.x, 7.0f);
  EXPECT_FLOAT_EQ(v.y, 1.5f); // flat tangents: the Hermite midpoint
  EXPECT_FLOAT_EQ(v.z, 8.0f);
}

TEST_F(AnimationAssetTest, RotationTracksTakeQuaternionsOrEulerAngles) {
  const Engine::Quaternion identity = Engine::Quat::Identity();
  // The count of numbers in a key picks its form: five are a time and a quaternion (x, y, z, w),
  // four are a time and Euler angles in degrees. 0.7071068 is the sine and cosine of 45, half of
  // 90, so the first two tracks describe the same quarter turn about Y.
  auto clip = AnimationClip::FromJson(
      json{{"tracks",
            {{{"path", ""},
              {"property", "localRotation"},
              {"keys", {{0, 0, 0, 0, 1}, {1, 0, 0.7071068, 0, 0.7071068}}}},
             {{"path", ""}, {"property", "localRotation"}, {"keys", {{0, 0, 0, 0}, {1, 0, 90, 0}}}},
             {{"path", ""}, {"property", "localEulerAngles"}, {"keys", {{0, 0, 0, 0}, {1, 0, 270, 0}}}}}}},
      "test");
  ASSERT_EQ(clip->Tracks.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Engine::Quaternion half = clip->Tracks[static_cast<size_t>(i)].SampleRotation(0.5f, identity);
    EXPECT_NEAR(Engine::Quat::Angle(half, Engine::Quat::Euler(0, 45, 0)), 0.0f, 0.05f);
  }
  // Euler curves may turn further than the shorter arc: 270 degrees over the second, so 135 half-way.
  const Engine::Quaternion turned = clip->Tracks[2].SampleRotation(0.5f, identity);
  // Blending the end rotations along the shorter arc would head for -90 and reach -45 half-way,
  // 180 degrees from the value expected here.
  EXPECT_NEAR(Engine::Quat::Angle(turned, Engine::Quat::Euler(0, 135, 0)), 0.0f, 0.05f);
}

TEST_F(AnimationAssetTest, MalformedTracksAreSkippedWithAReason) {
  // The second track fails because its key has only two numbers. The third is well formed and must
  // survive, since a bad track costs only itself; messages number tracks by their place in the
  // array.
  auto clip = AnimationClip::FromJson(
      json{{"tracks",
            {{{"path", "A"}, {"property", "colour"}, {"keys", {{0, 1, 1, 1}}}},
             {{"path", "A"}, {"property", "localPosition"}, {"keys", {{0, 1}}}},
             {{"path", "A"}, {"property", "localPosition"}, {"keys", {{0, 1, 2, 3}}}}}}},
      "Clips/Bad.json");
  EXPECT_EQ(clip->Tracks.size(), 1u);
  EXPECT_TRUE(Log.ContainsPart("Clips/Bad.json: track 0 skipped: unknown property \"colour\""));
  EXPECT_TRUE(Log.ContainsPart("Clips/Bad.json: track 1 skipped: keys are [time, x, y, z]"));
}

// Puts the transition under test on state A. B has no way out and no start state is named, so the
// animator begins in A, the first listed, and being in B proves that the transition fired.
json TwoStates(const json& transition, const char* parameterType) {
  return json{{"parameters", {{{"name", "n"}, {"type", parameterType}}}},
              {"states", {{{"name", "A"}, {"transitions", {transition}}}, {{"name", "B"}}}}};
}

TEST_F(AnimationAssetTest, ConditionModesCompareAgainstTheThreshold) {
  struct Case {
    const char* Mode;
    const char* Type;
    float Value;
    bool Fires;
  };
  // Greater and Less are strict: 0.5 against a threshold of 0.5 fires neither.
  const Case cases[] = {
      {"Greater", "Float", 0.6f, true}, {"Greater", "Float", 0.5f, false}, {"Less", "Float", 0.4f, true},
      {"Less", "Float", 0.5f, false},   {"Equals", "Int", 2.0f, true},     {"Equals", "Int", 3.0f, false},
      {"NotEqual", "Int", 3.0f, true},  {"NotEqual", "Int", 2.0f, false},  {"If", "Bool", 1.0f, true},
      {"IfNot", "Bool", 1.0f, false},   {"IfNot", "Bool", 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Mode) + " " + std::to_string(c.Value));
    const float threshold = std::string(c.Type) == "Int" ? 2.0f : 0.5f;
    auto controller = AnimatorController::FromJson(
        TwoStates(
            {{"to", "B"}, {"conditions", {{{"parameter", "n"}, {"mode", c.Mode}, {"threshold", threshold}}}}},
            c.Type),
        "modes");
    ASSERT_NE(controller, nullptr);
    // A transition dropped while loading would also never fire, and the cases that expect no
    // change would pass for the wrong reason.
    ASSERT_EQ(controller->States[0].Transitions.size(), 1u);
    Engine::GameObject* go = Engine::GameObject::Create("Tester");
    auto* animator = go->AddComponent<Engine::Animator>();
    animator->SetController(controller);
    if (std::string(c.Type) == "Float")
      animator->SetFloat("n", c.Value);
    else if (std::string(c.Type) == "Int")
      animator->SetInteger("n", static_cast<int>(c.Value));
    else
      animator->SetBool("n", c.Value != 0.0f);
    animator->Update(0.1f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().IsName("B"), c.Fires);
  }
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(AnimationAssetTest, ControllerMistakesDropTheTransitionWithAReport) {
  struct Case {
    json Transition;
    const char* Message;
  };
  // Each entry breaks one rule. The parameter is declared as Bool below, which is why Greater does
  // not suit it.
  const Case cases[] = {
      {{{"to", "Nowhere"}, {"conditions", {{{"parameter", "n"}}}}},
       "goes to unknown state \"Nowhere\"; dropped"},
      {{{"to", "B"}, {"conditions", {{{"parameter", "m"}}}}}, "tests unknown parameter \"m\"; dropped"},
      {{{"to", "B"}, {"conditions", {{{"parameter", "n"}, {"mode", "Greater"}}}}},
       "uses mode \"Greater\", which does not suit parameter \"n\"; dropped"},
      {{{"to", "B"}}, "has neither conditions nor an exit time and could never fire; dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    // Cleared per case, so the message found below can come only from this controller.
    Log.Clear();
    auto controller = AnimatorController::FromJson(TwoStates(c.Transition, "Bool"), "Controllers/Bad.json");
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->States[0].Transitions.empty());
    EXPECT_TRUE(Log.Contains(std::string("Controllers/Bad.json: state \"A\", transition 0 ") + c.Message))
        << (Log.Lines().empty() ? "" : Log.Lines()[0].Text);
  }
  Log.Clear();
  // A controller without states is refused outright with null, while a bad transition still leaves
  // a usable one.
  EXPECT_EQ(AnimatorController::FromJson(json{{"states", json::array()}}, "Controllers/Empty.json"), nullptr);
  EXPECT_TRUE(Log.Contains("Controllers/Empty.json: the controller has no states"));
}

TEST_F(AnimationAssetTest, PathsThatNameNoChildAreReportedOnceAndSkipped) {
  // Two tracks share the missing path and the animator is updated twice, which gives four
  // occasions to warn where one warning is expected. The empty path means the animator's own
  // object, which still moves to y = 3.
  auto controller = AnimatorController::FromJson(
      json{{"states",
            {{{"name", "A"},
              {"clip",
               {{"tracks",
                 {{{"path", "Missing/Arm"}, {"property", "localPosition"}, {"keys", {{0, 1, 1, 1}}}},
                  {{"path", "Missing/Arm"}, {"property", "localScale"}, {"keys", {{0, 2, 2, 2}}}},
                  {{"path", ""}, {"property", "localPosition"}, {"keys", {{0, 0, 3, 0}}}}}}}}}}}},
      "paths");
  ASSERT_NE(controller, nullptr);
  Engine::GameObject* go = Engine::GameObject::Create("Lonely");
  auto* animator = go->AddComponent<Engine::Animator>();
  animator->SetController(controller);
  animator->Update(0.1f);
  animator->Update(0.1f);
  EXPECT_EQ(go->GetTransform()->LocalPosition(), Vector3(0.0f, 3.0f, 0.0f));
  EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 1);
  EXPECT_TRUE(Log.Contains("Animator on \"Lonely\": no child \"Missing/Arm\" to animate"));
}

} // namespace
} // namespace Tests
