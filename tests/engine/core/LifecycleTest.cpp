// Order of the component hooks through an object's life, as a table of scenarios.
#include "Recorder.h"
#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"

#include <functional>

namespace Tests {
namespace {

using Journal = std::vector<std::string>;

// Frames that each hold exactly one physics step.
void EngineTest_Step(int frames) {
  // Each call advances the clock by 0.02 s, so a scenario's expected FixedUpdate entries number
  // one per frame for a started, active component.
  for (int i = 0; i < frames; ++i) Engine::Application::Frame(0.02);
}

// One row of the table. Run starts with an empty journal, and Expected is compared as a whole, so
// an extra, missing or reordered entry fails the row.
struct LifecycleCase {
  const char* Name;
  // Sets the scene up and drives it; the journal is compared afterwards.
  std::function<void()> Run;
  Journal Expected;
};

// GoogleTest finds this overload by argument lookup and prints the scenario's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.Name; }

class LifecycleTest : public EngineTest, public ::testing::WithParamInterface<LifecycleCase> {};

// The parent is set before the component is added, so Awake and OnEnable run with the object
// already in its place. On an active object both hooks have been written by the time this returns.
Recorder* MakeRecorder(const std::string& label, Engine::Transform* parent = nullptr) {
  Engine::GameObject* go = Engine::GameObject::Create(label);
  if (parent) go->GetTransform()->SetParent(parent);
  Recorder* r = go->AddComponent<Recorder>();
  return r;
}

// Labels are assigned after AddComponent, so the Awake/OnEnable of AddComponent show "r".
const LifecycleCase kCases[] = {
    {"FullLife",
     [] {
       Recorder* r = MakeRecorder("a");
       r->Label = "a";
       EngineTest_Step(1);
       // Deactivating first separates the two endings: OnDisable comes from this call, and the
       // destruction that follows adds only OnDestroy. The last frame writes no update hooks
       // because the object is inactive.
       r->GetGameObject()->SetActive(false);
       Engine::Destroy(r->GetGameObject());
       EngineTest_Step(1);
     },
     {"r:Awake", "r:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable",
      "a:OnDestroy"}},
    {"CreatedDuringUpdateStartsNextFrame",
     [] {
       Recorder* a = MakeRecorder("a");
       a->Label = "a";
       // The new object wakes inside this call, between a:Update and a:LateUpdate, but gets no
       // Start or LateUpdate in that frame. Its label is not changed, so its entries stay "r". In
       // the second frame its Start comes before the first FixedUpdate of that frame.
       a->OnFirstUpdate = [](Recorder&) { MakeRecorder("b"); };
       EngineTest_Step(2);
     },
     {"r:Awake", "r:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "r:Awake", "r:OnEnable",
      "a:LateUpdate", "r:Start", "a:FixedUpdate", "r:FixedUpdate", "a:Update", "r:Update", "a:LateUpdate",
      "r:LateUpdate"}},
    {"InactiveTemplateWakesOnActivation",
     [] {
       Engine::GameObject* tpl = Engine::Resources::LoadTemplate("Templates/Sleeping");
       Engine::GameObject* copy = Engine::Instantiate(tpl);
       // The copy is still inactive, so this frame must write nothing. The "activate" marker being
       // the first expected entry proves it.
       EngineTest_Step(1);
       Recorder::Journal().push_back("activate");
       copy->SetActive(true);
       EngineTest_Step(1);
     },
     {"activate", "sleeper:Awake", "sleeper:OnEnable", "sleeper:Start", "sleeper:FixedUpdate",
      "sleeper:Update", "sleeper:LateUpdate"}},
    {"DisabledInOwnAwake",
     [] {
       Engine::GameObject* go = Engine::GameObject::Create("d");
       // Adding the component to an inactive object postpones Awake, which leaves time to set the
       // label and DisableInAwake. That is why the journal shows "d:Awake" and not "r:Awake".
       go->SetActive(false);
       Recorder* r = go->AddComponent<Recorder>();
       r->Label = "d";
       r->DisableInAwake = true;
       // Awake runs here and disables its own component, so neither OnEnable nor, in the next
       // frame, Start follows. Both wait for SetEnabled(true) after the marker: OnEnable first,
       // then Start with the next frame.
       go->SetActive(true);
       EngineTest_Step(1);
       Recorder::Journal().push_back("enable");
       r->SetEnabled(true);
       EngineTest_Step(1);
     },
     {"d:Awake", "enable", "d:OnEnable", "d:Start", "d:FixedUpdate", "d:Update", "d:LateUpdate"}},
    {"ParentDeactivationDisablesChildren",
     [] {
       Recorder* parent = MakeRecorder("p");
       parent->Label = "p";
       Recorder* child = MakeRecorder("c", parent->GetTransform());
       child->Label = "c";
       // Drops the entries from creating the two objects, leaving only what the parent's switch
       // causes.
       Recorder::Journal().clear();
       parent->GetGameObject()->SetActive(false);
       // A frame under an inactive parent writes nothing, not even Start. No frame follows the
       // reactivation, so the expected list ends with the two OnEnable entries, parent before
       // child.
       EngineTest_Step(1);
       parent->GetGameObject()->SetActive(true);
     },
     {"p:OnDisable", "c:OnDisable", "p:OnEnable", "c:OnEnable"}},
    {"MovingUnderAnInactiveParentDisablesAndBack",
     [] {
       Engine::GameObject* shelf = Engine::GameObject::Create("shelf");
       shelf->SetActive(false);
       Recorder* item = MakeRecorder("i");
       item->Label = "i";
       Recorder::Journal().clear();
       item->GetTransform()->SetParent(shelf->GetTransform());
       // Written right after SetParent, so "i:OnDisable" standing before it shows that the hook
       // runs inside the move and not at the next frame. The item's own active flag is never
       // touched: only its place in the hierarchy changes the answer.
       Recorder::Journal().push_back(item->GetGameObject()->ActiveInHierarchy() ? "active" : "inactive");
       EngineTest_Step(1);
       item->GetTransform()->SetParent(nullptr);
       Recorder::Journal().push_back(item->GetGameObject()->ActiveInHierarchy() ? "active" : "inactive");
     },
     {"i:OnDisable", "inactive", "i:OnEnable", "active"}},
};

TEST_P(LifecycleTest, HooksRunInOrder) {
  // The journal is static and outlives a scenario, so entries of an earlier one would otherwise
  // lead this list.
  Recorder::Journal().clear();
  GetParam().Run();
  EXPECT_EQ(Recorder::Journal(), GetParam().Expected);
}

// The generator makes each row's name the end of its test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Tests
