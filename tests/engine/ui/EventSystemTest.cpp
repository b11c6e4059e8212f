// Pointer routing: the topmost widget that takes input gets the press, canvas groups can let
// pointers through, clicks need the release over the pressed object, drags start past a threshold.
#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventRelay.h"

#include <string>
#include <vector>

namespace Tests {
namespace {

using Engine::PointerPhase;
using Engine::Vector2;

// Records what reaches one object.
class Probe : public Engine::Behaviour,
              public Engine::IPointerDownHandler,
              public Engine::IPointerUpHandler,
              public Engine::IPointerClickHandler,
              public Engine::IBeginDragHandler,
              public Engine::IDragHandler,
              public Engine::IEndDragHandler,
              public Engine::IPointerEnterHandler,
              public Engine::IPointerExitHandler {
public:
  // Not owned. It must be set before the first event arrives, because Note uses it unchecked;
  // AddProbe does this.
  std::vector<std::string>* Log = nullptr;
  // Entries have the form "Name:event". Presses() filters on the part from the colon on, so a new
  // event name must keep this form.
  void Note(const char* what) { Log->push_back(GetGameObject()->Name + ":" + what); }
  void OnPointerDown(Engine::PointerEventData&) override { Note("down"); }
  void OnPointerUp(Engine::PointerEventData&) override { Note("up"); }
  void OnPointerClick(Engine::PointerEventData&) override { Note("click"); }
  void OnBeginDrag(Engine::PointerEventData&) override { Note("begin"); }
  void OnDrag(Engine::PointerEventData&) override { Note("drag"); }
  void OnEndDrag(Engine::PointerEventData&) override { Note("end"); }
  void OnPointerEnter(Engine::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(Engine::PointerEventData&) override { Note("exit"); }
};

class EventSystemTest : public UiTest {
protected:
  // Takes any component and puts the probe on that component's object, so the result of MakeImage
  // can be passed straight in.
  Probe* AddProbe(Engine::Component* on) {
    auto* p = on->GetGameObject()->AddComponent<Probe>();
    // All probes of a test write to the one list, which makes the order of events between
    // different objects checkable.
    p->Log = &Events;
    return p;
  }
  // Only presses, releases, clicks and drags (enter and exit left out).
  std::vector<std::string> Presses() const {
    // The search includes the colon, so an object called "Center" keeps its "Center:down" entry
    // although its name contains "enter".
    std::vector<std::string> out;
    for (const auto& e : Events)
      if (e.find(":enter") == std::string::npos && e.find(":exit") == std::string::npos) out.push_back(e);
    return out;
  }
  std::vector<std::string> Events;
};

using Strings = std::vector<std::string>;

TEST_F(EventSystemTest, LaterSiblingOnTopTakesThePress) {
  auto* canvas = MakeCanvas();
  Engine::Image* below = MakeImage("Below", canvas, {100, 100}, {100, 100});
  Engine::Image* above = MakeImage("Above", canvas, {120, 120}, {100, 100});
  AddProbe(below);
  AddProbe(above);
  // Below spans 50 to 150 and Above 70 to 170 on both axes. (110, 110) lies in both, while (60,
  // 60) lies only in Below.
  Tap({110, 110});
  EXPECT_EQ(Presses(), (Strings{"Above:down", "Above:up", "Above:click"}));
  Events.clear();
  Tap({60, 60});
  EXPECT_EQ(Presses(), (Strings{"Below:down", "Below:up", "Below:click"})) << "only the lower one is there";
  Events.clear();
  Tap({500, 500});
  // Checks the whole log rather than Presses(), so a late exit event from Below would fail it too.
  EXPECT_TRUE(Events.empty());
  EXPECT_FALSE(Engine::EventSystem::IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, HigherCanvasWinsOverHierarchy) {
  auto* front = MakeCanvas("Front", 10);
  // Back is created later but has the lower sorting order. The two images cover the same square,
  // so only the canvas order can decide.
  auto* back = MakeCanvas("Back", 0);
  AddProbe(MakeImage("InFront", front, {100, 100}, {100, 100}));
  AddProbe(MakeImage("InBack", back, {100, 100}, {100, 100}));
  Tap({100, 100});
  EXPECT_EQ(Presses().front(), "InFront:down");
}

TEST_F(EventSystemTest, GroupThatDoesNotBlockLetsPointersThrough) {
  auto* canvas = MakeCanvas();
  AddProbe(MakeImage("Under", canvas, {100, 100}, {100, 100}));
  Engine::Image* over = MakeImage("Over", canvas, {100, 100}, {100, 100});
  AddProbe(over);
  auto* group = over->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  group->BlocksRaycasts = false;
  Tap({100, 100});
  EXPECT_EQ(Presses().front(), "Under:down");
  // The group hides only its own widget from pointers; the pointer still counts as being over
  // Under.
  EXPECT_TRUE(Engine::EventSystem::IsPointerOverGameObject(0));

  Events.clear();
  // With the flag back on, the same tap hits Over again, so the flag takes effect on the next
  // pointer event without rebuilding anything.
  group->BlocksRaycasts = true;
  Tap({100, 100});
  EXPECT_EQ(Presses().front(), "Over:down");

  // A graphic that is no raycast target is transparent to pointers too.
  Events.clear();
  // The group blocks again at this point, so it is the graphic's own flag alone that lets the
  // press through.
  over->RaycastTarget = false;
  Tap({100, 100});
  EXPECT_EQ(Presses().front(), "Under:down");
}

TEST_F(EventSystemTest, NonInteractableGroupBlocksButDisablesTheButton) {
  auto* canvas = MakeCanvas();
  Engine::Image* under = MakeImage("Under", canvas, {100, 100}, {100, 100});
  AddProbe(under);
  // The panel has no size and sits at the canvas corner, so the button's position equals its
  // screen position and it covers Under exactly.
  Engine::RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0});
  auto* group = panel->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  Engine::Image* face = MakeImage("Button", panel->GetGameObject(), {100, 100}, {100, 100});
  auto* button = face->GetGameObject()->AddComponent<Engine::Button>();
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });

  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
  group->Interactable = false;
  // The button's own settings are untouched; the answer comes from the group on its parent.
  EXPECT_FALSE(button->IsInteractable());
  Tap({100, 100});
  EXPECT_EQ(clicks, 1) << "no click through a non-interactable group";
  // The log is not cleared between the taps, so this covers both: Under hears nothing while the
  // button works and nothing once it is disabled.
  EXPECT_TRUE(Presses().empty()) << "and the press does not fall through to the widget beneath";
  StepFrames(10); // past the 0.1 s fade
  // An exact comparison, so the fade has to end on the disabled colour itself and not merely near
  // it.
  EXPECT_EQ(face->StateTint(), button->Colors.DisabledColor) << "drawn as disabled";
}

TEST_F(EventSystemTest, PressGoesToTheNearestHandlerAbove) {
  auto* canvas = MakeCanvas();
  Engine::Image* face = MakeImage("Face", canvas, {100, 100}, {100, 100});
  AddProbe(face);
  // Positions count from the parent's lower-left corner, here (50, 50), so the label's centre is
  // at (100, 100) on screen, right under the tap.
  Engine::Image* label = MakeImage("Label", face->GetGameObject(), {50, 50}, {20, 20});
  Tap({100, 100});
  // The label is the topmost hit for both press and release. Each time the search climbs to Face,
  // and since both end at the same object the click counts.
  EXPECT_EQ(Presses(), (Strings{"Face:down", "Face:up", "Face:click"})) << "the label itself handles nothing";
  ASSERT_NE(label, nullptr);
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedObject) {
  auto* canvas = MakeCanvas();
  AddProbe(MakeImage("A", canvas, {100, 100}, {100, 100}));
  AddProbe(MakeImage("B", canvas, {400, 100}, {100, 100}));
  Engine::EventSystem::ProcessPointer(0, {100, 100}, PointerPhase::Down);
  // The release goes to A, where the press began, even though the pointer is over B. B gets
  // neither the release nor a click.
  Engine::EventSystem::ProcessPointer(0, {400, 100}, PointerPhase::Up);
  EXPECT_EQ(Presses(), (Strings{"A:down", "A:up"}));

  Events.clear();
  Engine::EventSystem::ProcessPointer(0, {100, 100}, PointerPhase::Down);
  // Same position as the press, so only the phase tells this from a normal release. The up event
  // is still sent, so a pressed widget learns that the press is over.
  Engine::EventSystem::ProcessPointer(0, {100, 100}, PointerPhase::Cancel);
  EXPECT_EQ(Presses(), (Strings{"A:down", "A:up"})) << "a cancelled touch does not click";
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndEndsWithTheRelease) {
  auto* canvas = MakeCanvas();
  AddProbe(MakeImage("Pad", canvas, {500, 500}, {400, 400}));
  Engine::EventSystem::ProcessPointer(3, {500, 500}, PointerPhase::Down);
  Engine::EventSystem::ProcessPointer(3, {505, 500}, PointerPhase::Move);
  EXPECT_EQ(Presses(), (Strings{"Pad:down"})) << "5 pixels is still a tap";
  // Now 20 pixels from the press, past the threshold. This single move gives both "begin" and the
  // first "drag"; the next move adds the second "drag".
  Engine::EventSystem::ProcessPointer(3, {520, 500}, PointerPhase::Move);
  Engine::EventSystem::ProcessPointer(3, {540, 500}, PointerPhase::Move);
  Engine::EventSystem::ProcessPointer(3, {540, 500}, PointerPhase::Up);
  // The order on release is up, click, end. The click still comes after a drag, as (540, 500) is
  // inside Pad, which spans 300 to 700.
  EXPECT_EQ(Presses(),
            (Strings{"Pad:down", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up", "Pad:click", "Pad:end"}));
}

TEST_F(EventSystemTest, HoverEntersAndExitsAlongTheHierarchy) {
  auto* canvas = MakeCanvas();
  Engine::Image* parent = MakeImage("Parent", canvas, {100, 100}, {200, 200});
  // Child's centre is at (50, 50) and it spans 25 to 75, so the first move to (150, 150) touches
  // only Parent.
  Engine::Image* child = MakeImage("Child", parent->GetGameObject(), {50, 50}, {50, 50});
  AddProbe(parent);
  AddProbe(child);
  Engine::EventSystem::ProcessPointer(0, {150, 150}, PointerPhase::Move);
  EXPECT_EQ(Events, (Strings{"Parent:enter"}));
  Engine::EventSystem::ProcessPointer(0, {50, 50}, PointerPhase::Move);
  EXPECT_EQ(Events, (Strings{"Parent:enter", "Child:enter"}))
      << "moving into a child keeps the parent entered";
  Engine::EventSystem::ProcessPointer(0, {900, 900}, PointerPhase::Move);
  // Exits run from the innermost object outwards, the reverse of the order in which the objects
  // were entered.
  EXPECT_EQ(Events, (Strings{"Parent:enter", "Child:enter", "Child:exit", "Parent:exit"}));
}

TEST_F(EventSystemTest, PointersAreTrackedSeparately) {
  auto* canvas = MakeCanvas();
  AddProbe(MakeImage("Left", canvas, {100, 100}, {100, 100}));
  AddProbe(MakeImage("Right", canvas, {800, 100}, {100, 100}));
  // The presses overlap in time. If one pressed object were shared by all pointers, the second
  // press would overwrite Left and its click would be lost.
  Engine::EventSystem::ProcessPointer(1, {100, 100}, PointerPhase::Down);
  Engine::EventSystem::ProcessPointer(2, {800, 100}, PointerPhase::Down);
  Engine::EventSystem::ProcessPointer(1, {100, 100}, PointerPhase::Up);
  Engine::EventSystem::ProcessPointer(2, {800, 100}, PointerPhase::Up);
  EXPECT_EQ(Presses(),
            (Strings{"Left:down", "Right:down", "Left:up", "Left:click", "Right:up", "Right:click"}));
  // The pointer has been released by now, but its last position still counts as over Left.
  EXPECT_TRUE(Engine::EventSystem::IsPointerOverGameObject(1));
  EXPECT_FALSE(Engine::EventSystem::IsPointerOverGameObject(7)) << "a pointer never seen is over nothing";
}

TEST_F(EventSystemTest, SelectionFollowsPressedControls) {
  auto* canvas = MakeCanvas();
  Engine::Image* face = MakeImage("Button", canvas, {100, 100}, {100, 100});
  face->GetGameObject()->AddComponent<Engine::Button>();
  // A plain image without a control: a press on it hits something, yet it selects nothing and
  // clears the selection.
  MakeImage("Backdrop", canvas, {800, 800}, {100, 100});
  Engine::EventSystem* system = Engine::EventSystem::Current();
  Tap({100, 100});
  EXPECT_EQ(system->CurrentSelectedGameObject(), face->GetGameObject());
  Tap({800, 800});
  EXPECT_EQ(system->CurrentSelectedGameObject(), nullptr) << "a press elsewhere drops the selection";
  // Selecting from code works without any pointer event.
  system->SetSelectedGameObject(face->GetGameObject());
  EXPECT_EQ(system->CurrentSelectedGameObject(), face->GetGameObject());
}

TEST_F(EventSystemTest, WithoutAnEventSystemPointersDoNothing) {
  // The canvas is put together by hand because the event system comes with MakeCanvas().
  // Everything else matches the other tests, so the silence is due to the missing system.
  auto* go = Engine::GameObject::Create("Canvas");
  go->AddComponent<Engine::RectTransform>();
  go->AddComponent<Engine::Canvas>();
  AddProbe(MakeImage("A", go, {100, 100}, {100, 100}));
  Tap({100, 100});
  EXPECT_TRUE(Events.empty());
  // The query is static and has to answer false when there is no system to ask.
  EXPECT_FALSE(Engine::EventSystem::IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, RelayReportsDownUpAndClickWithThePointer) {
  auto* canvas = MakeCanvas();
  Engine::Image* shoot = MakeImage("Shoot", canvas, {100, 100}, {100, 100});
  auto* relay = shoot->GetGameObject()->AddComponent<Engine::PointerEventRelay>();
  Strings seen;
  relay->PointerDown.AddListener([&](const Engine::PointerEventData& d) {
    // The cast to int keeps the text short: std::to_string on the float would give "90.000000".
    seen.push_back("down " + std::to_string(d.PointerId) + " at " + std::to_string(int(d.Position.x)));
  });
  relay->PointerUp.AddListener([&](const Engine::PointerEventData&) { seen.push_back("up"); });
  relay->PointerClick.AddListener([&](const Engine::PointerEventData& d) {
    // Pressed can be null, so it is tested before its name is read. During the click it still
    // refers to the pressed object.
    seen.push_back(std::string("click on ") + (d.Pressed ? d.Pressed->Name : "nothing"));
  });

  Engine::EventSystem::ProcessPointer(4, {90, 100}, PointerPhase::Down);
  EXPECT_EQ(seen, (Strings{"down 4 at 90"})) << "the press is reported at once, before any release";
  // The pointer has moved 5 pixels but is still over Shoot, which spans 50 to 150, so a click
  // follows the release.
  Engine::EventSystem::ProcessPointer(4, {95, 100}, PointerPhase::Up);
  EXPECT_EQ(seen, (Strings{"down 4 at 90", "up", "click on Shoot"}));

  relay->SetEnabled(false);
  Tap({100, 100});
  // The three entries are those of the first press. The image can still be hit, but the disabled
  // relay adds nothing.
  EXPECT_EQ(seen.size(), 3u) << "a disabled relay hears nothing";
}

TEST_F(EventSystemTest, RelayAndButtonOnOneObjectBothHearThePress) {
  auto* canvas = MakeCanvas();
  Engine::Image* face = MakeImage("Shoot", canvas, {100, 100}, {100, 100});
  auto* button = face->GetGameObject()->AddComponent<Engine::Button>();
  auto* relay = face->GetGameObject()->AddComponent<Engine::PointerEventRelay>();
  int downs = 0, clicks = 0;
  relay->PointerDown.AddListener([&](const Engine::PointerEventData&) { ++downs; });
  button->OnClick.AddListener([&] { ++clicks; });
  Engine::EventSystem::ProcessPointer(0, {100, 100}, PointerPhase::Down);
  // Delivery does not stop at the first handler found: the relay hears the press and the button
  // below registers it as well.
  EXPECT_EQ(downs, 1);
  // The relay reports on the press, while the button's click has to wait for the release.
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->IsPointerDown());
  Engine::EventSystem::ProcessPointer(0, {100, 100}, PointerPhase::Up);
  EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace Tests
