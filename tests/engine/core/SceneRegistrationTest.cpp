// Components registered with a scene while its update phase walks the component list.
#include "support/EngineTest.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

#include <map>
#include <string>

namespace Tests {
namespace {

class SceneRegistrationTest : public EngineTest {};

// Counts its updates per object name; one of them may move another object to the persistent scene.
class UpdateCounter : public Engine::Behaviour {
public:
  static std::map<std::string, int>& Counts() {
    static std::map<std::string, int> counts;
    return counts;
  }
  Engine::GameObject* MoveOnUpdate = nullptr;

  void Update() override {
    ++Counts()[GetGameObject()->Name];
    if (MoveOnUpdate) {
      Engine::DontDestroyOnLoad(MoveOnUpdate);
      MoveOnUpdate = nullptr;
    }
  }
};

// The moved object is older than the last persistent one, so its components belong in the middle
// of the persistent scene's list, before the walk's position: every component still runs exactly
// once in that frame.
TEST_F(SceneRegistrationTest, AnObjectMovedToThePersistentSceneDuringUpdateShiftsNoOne) {
  UpdateCounter::Counts().clear();
  Engine::GameObject* first = Engine::GameObject::Create("First");
  auto* mover = first->AddComponent<UpdateCounter>();
  Engine::DontDestroyOnLoad(first);
  Engine::GameObject* level = Engine::GameObject::Create("Level");
  level->AddComponent<UpdateCounter>();
  Engine::GameObject* last = Engine::GameObject::Create("Last");
  last->AddComponent<UpdateCounter>();
  Engine::DontDestroyOnLoad(last);
  StepFrames(1);
  UpdateCounter::Counts().clear();

  mover->MoveOnUpdate = level;
  StepFrames(1);
  EXPECT_EQ(UpdateCounter::Counts(), (std::map<std::string, int>{{"First", 1}, {"Level", 1}, {"Last", 1}}));
  StepFrames(1); // and in creation order from then on
  EXPECT_EQ(UpdateCounter::Counts(), (std::map<std::string, int>{{"First", 2}, {"Level", 2}, {"Last", 2}}));
}

} // namespace
} // namespace Tests
