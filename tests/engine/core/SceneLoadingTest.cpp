// Scene files: what a designer's mistakes produce, and loading in the background.
#include "Recorder.h"
#include "support/EngineTest.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace Tests {

// Has one field for each kind of value the scene reader converts. The defaults of Speed, Count and
// Title differ from zero and empty, so a kept default can be told from a cleared field.
class Settings : public Engine::Behaviour {
public:
  float Speed = 1.0f;
  int Count = 2;
  std::string Title = "none";
  std::vector<int> Steps;
  Engine::Ref<Engine::GameObject> Buddy;
};

} // namespace Tests

// Scene files name the component and its fields by these strings. A key that is not listed, such
// as "Colour" in the test below, is reported as unknown.
QUIVER_TYPE(Tests::Settings, "Tests.Settings") {
  type.Base<Engine::Behaviour>();
  type.Field("Speed", &Tests::Settings::Speed);
  type.Field("Count", &Tests::Settings::Count);
  type.Field("Title", &Tests::Settings::Title);
  type.Field("Steps", &Tests::Settings::Steps);
  type.Field("Buddy", &Tests::Settings::Buddy);
}

namespace Tests {
namespace {

class SceneLoadingTest : public EngineTest {};

TEST_F(SceneLoadingTest, DesignerMistakesGiveOneLineEachAndLoadingGoesOn) {
  // The scene's name comes back as "Broken.json" at the head of each message.
  LoadSceneFromJson("Broken", R"({
    "objects": [
      { "name": "Crate", "components": [
          { "type": "Tests.Settings", "Speed": "fast", "Count": 7, "Colour": 3, "Buddy": { "ref": "nobody" },
            "Steps": [1, "two", 3] },
          { "type": "Tests.Missing" } ] },
      { "name": "Ghost", "template": "Templates/DoesNotExist" },
      { "name": "Fine", "components": [{ "type": "Tests.Settings", "Title": "ok" }] }
    ]})");

  // One line for each of the six mistakes. Only their presence is checked, not the order in which
  // they are logged.
  const char* expected[] = {
      "Broken.json: object \"Crate\", field \"Speed\": expected a number, got a string",
      "Broken.json: object \"Crate\", field \"Colour\": unknown field of Tests.Settings",
      "Broken.json: object \"Crate\", field \"Steps[1]\": expected a whole number, got a string",
      "Broken.json: object \"Crate\": unknown component type \"Tests.Missing\"",
      "Broken.json: object \"Ghost\", field \"template\": missing template \"Templates/DoesNotExist\"",
      "Broken.json: object \"Crate\", field \"Buddy\": dangling reference to \"nobody\"",
  };
  for (const char* line : expected) EXPECT_TRUE(Log.Contains(line)) << line;
  // With each line found above, a count of six also rules out further errors, such as a second
  // report of the same mistake.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), static_cast<int>(std::size(expected)));

  auto* crate = Engine::FindObjectByName("Crate")->GetComponent<Settings>();
  EXPECT_FLOAT_EQ(crate->Speed, 1.0f) << "a wrong value keeps the default";
  EXPECT_EQ(crate->Count, 7) << "the good fields of the same component are read";
  // The bad element keeps its place as 0, so [1, "two", 3] becomes {1, 0, 3} and later elements do
  // not shift.
  EXPECT_EQ(crate->Steps, (std::vector<int>{1, 0, 3}));
  EXPECT_FALSE(crate->Buddy);
  EXPECT_NE(Engine::FindObjectByName("Ghost"), nullptr) << "an object whose template is missing still exists";
  EXPECT_EQ(Engine::FindObjectByName("Fine")->GetComponent<Settings>()->Title, "ok");
}

TEST_F(SceneLoadingTest, ReferencesResolveToObjectsAndComponents) {
  // A refers to "b" before that object appears in the list, so references can only be resolved
  // once the objects exist. The reference goes by "id" and not by "name", which is "B" here.
  LoadSceneFromJson("Linked", R"({
    "objects": [
      { "name": "A", "components": [{ "type": "Tests.Settings", "Buddy": { "ref": "b" } }] },
      { "id": "b", "name": "B", "tag": "Player", "layer": "Arrow", "position": [1, 2, 3], "rotation": [0, 90, 0] }
    ]})");
  auto* a = Engine::FindObjectByName("A")->GetComponent<Settings>();
  Engine::GameObject* b = Engine::FindObjectByName("B");
  EXPECT_EQ(a->Buddy.Get(), b);
  EXPECT_EQ(b->Tag, "Player");
  // The file gives the layer by name and the object holds its number: "Arrow" is 8.
  EXPECT_EQ(b->Layer, 8);
  // Heading 90 turns forward from +Z to +X, so the rotation in the file is read in degrees.
  EXPECT_NEAR(b->GetTransform()->Forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(SceneLoadingTest, UnknownSceneIsReportedByName) {
  EXPECT_FALSE(Engine::SceneManager::LoadScene("Nowhere"));
  EXPECT_TRUE(Log.Contains("Scene \"Nowhere\" could not be loaded: there is no scene of that name"));
}

// tests/assets/scenes/BrokenSyntax.json closes a list with a brace on line 3, column 38.
TEST_F(SceneLoadingTest, ASceneFileThatCannotBeParsedFailsTheLoadAndNamesTheSpot) {
  // A named scene is made active first, so that a failed load can be seen to leave it in place.
  Engine::SceneManager::LoadEmptyScene("Before");
  EXPECT_FALSE(Engine::SceneManager::LoadScene("BrokenSyntax"));
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "Before");
  EXPECT_TRUE(Log.ContainsPart("BrokenSyntax.json: not valid JSON"));
  EXPECT_TRUE(Log.ContainsPart("line 3, column 38"));

  // Without this the message of the direct load above would satisfy the last check, even if the
  // background load logged nothing.
  Log.Clear();
  auto op = Engine::SceneManager::LoadSceneAsync("BrokenSyntax");
  // Bounds the wait, so a load that never finishes fails the test instead of hanging it. The
  // steady clock is not moved by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!op->IsDone() && std::chrono::steady_clock::now() < deadline) {
    StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(op->IsDone());
  // A failed load also counts as done, so code that waits on IsDone must look at Failed before it
  // relies on the new scene.
  EXPECT_TRUE(op->Failed());
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "Before");
  EXPECT_TRUE(Log.ContainsPart("line 3, column 38"));
}

TEST_F(SceneLoadingTest, BackgroundLoadHoldsAtNineTenthsAndKeepsSurvivors) {
  Engine::SceneManager::LoadEmptyScene("First");
  Engine::GameObject* survivor = Engine::GameObject::Create("Survivor");
  Engine::DontDestroyOnLoad(survivor);
  Engine::Ref<Engine::GameObject> survivorRef(survivor);
  // Held by weak handles and not plain pointers, because the switch of scenes destroys this object
  // and the handle is read afterwards.
  Engine::Ref<Engine::GameObject> local(Engine::GameObject::Create("Local"));
  std::vector<std::string> changes;
  // Added after "First" became active, so that change is not recorded. The old scene is passed by
  // name and the new one as a pointer.
  Engine::SceneManager::AddActiveSceneChangedHandler(
      [&](const std::string& previous, Engine::Scene* next) { changes.push_back(previous + "->" + next->Name()); });

  auto op = Engine::SceneManager::LoadSceneAsync("Second");
  // Set before the first frame is stepped, so the load cannot activate its scene ahead of the
  // checks.
  op->AllowSceneActivation = false;
  // The file is read on a worker; give it time even on a busy machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Progress stops at 0.9 while activation is held back, so waiting for 1.0 or for IsDone would
  // run into the deadline.
  while (op->Progress() < 0.9f && std::chrono::steady_clock::now() < deadline) {
    StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  // More frames after the file is ready show that the hold lasts and is not just a delay of one
  // frame.
  StepFrames(5);
  EXPECT_FALSE(op->IsDone()) << "held until activation is allowed";
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "First");
  EXPECT_TRUE(local);
  // Components of the held scene are labelled "new". rfind with position 0 tests the start of the
  // entry only: it gives 0 on a match and npos otherwise.
  for (const std::string& entry : Recorder::Journal())
    EXPECT_NE(entry.rfind("new:", 0), 0u) << "nothing of the held scene wakes: " << entry;

  // Leaves only what activation causes for the exact comparison below.
  Recorder::Journal().clear();
  op->AllowSceneActivation = true;
  // One frame is enough for the whole switch. The new components wake and are enabled in it but do
  // not start yet, as the journal shows.
  StepFrames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "Second");
  EXPECT_FALSE(local) << "the old scene's objects are gone";
  EXPECT_TRUE(survivorRef) << "objects marked to survive stay";
  // Exactly one notice is expected, so the held frames must not have announced a change.
  EXPECT_EQ(changes, (std::vector<std::string>{"First->Second"}));
  EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"new:Awake", "new:OnEnable"}));
  // A missing key would give the fallback 0 and fail the comparison instead of throwing.
  EXPECT_FLOAT_EQ(Engine::SceneManager::ActiveScene()->Settings().value("agentRadius", 0.0f), 0.4f);
}

} // namespace
} // namespace Tests
