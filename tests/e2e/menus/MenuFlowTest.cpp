// A player's way from the main menu into the first level, found the way a tool finds it: every
// widget is looked up by name in the widget dump and pressed at the centre the dump gives, through
// the event system, frame by frame as the game runs.
#include "support/EngineTest.h"

#include "game/services/DataManager.h"
#include "game/services/InterlevelData.h"

#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDump.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <unistd.h>

namespace Tests {
namespace {

struct Widget {
  float X = 0, Y = 0; // centre, screen pixels from the top left
  bool Shown = false, Interactable = false;
  std::string Text;
};

class MenuFlowTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    char pattern[] = "/tmp/quiver-e2e-menus-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    _dir = pattern;
    Utils::Data::DataManager::SetPersistentDataPath(_dir);
    Engine::Screen::SetSize(2340, 1080);
    Engine::RunStats::Clear();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Utils::Data::DataManager::SetPersistentDataPath("");
    std::filesystem::remove_all(_dir);
  }

  // The first widget whose object path ends with `name` in the current dump.
  static std::optional<Widget> Lookup(const std::string& name) {
    const nlohmann::json dump = nlohmann::json::parse(Engine::UiDump::ToJson());
    for (const auto& canvas : dump["canvases"])
      for (const auto& w : canvas["widgets"]) {
        const std::string path = w["path"];
        if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0)
          continue;
        Widget found;
        found.X = w["center"][0];
        found.Y = w["center"][1];
        found.Shown = w["shown"];
        found.Interactable = w["interactable"];
        if (w.contains("text")) found.Text = w["text"];
        return found;
      }
    return std::nullopt;
  }

  // Plays frames until the widget is shown and pressable, then taps its centre.
  static void Press(const std::string& name) {
    std::optional<Widget> w;
    StepFramesUntil([&] {
      w = Lookup(name);
      return w && w->Shown && w->Interactable;
    });
    ASSERT_TRUE(w && w->Shown && w->Interactable) << name << " never became pressable";
    const Engine::Vector2 at{w->X, static_cast<float>(Engine::Screen::Height()) - w->Y};
    Pointer(at, Engine::PointerPhase::Down);
    Frame();
    Pointer(at, Engine::PointerPhase::Up);
    Frame();
  }

  static void Pointer(Engine::Vector2 at, Engine::PointerPhase phase) {
    Engine::SceneManager::SetInFrame(true); // as the input phase of a frame delivers it
    Engine::EventSystem::ProcessPointer(0, at, phase);
    Engine::SceneManager::SetInFrame(false);
  }

  static void Frame() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the loader reads on its own thread
    StepFrames(1);
  }

  static std::string ActiveScene() { return Engine::SceneManager::ActiveScene()->Name(); }

  std::filesystem::path _dir;
};

TEST_F(MenuFlowTest, FromTheMainMenuThroughTheCampaignAndTheLoadingSceneIntoTheFirstLevel) {
  LoadScene("MainMenu");
  Press("Buttons/Campaign Button");
  Press("Map/Level 1");
  std::optional<Widget> header = Lookup("Level Pop-up/Header");
  ASSERT_TRUE(header && header->Shown);
  EXPECT_EQ(header->Text, "TRAINING GROUNDS");

  Press("Level Pop-up/Start Button");
  EXPECT_EQ(ActiveScene(), "LoadingScene");
  Frame(); // the loading screen fills its texts in its first frame
  std::optional<Widget> title = Lookup("Safe Area/Title");
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(title->Text, "TRAINING GROUNDS");

  Press("Safe Area/Start Button");
  StepFramesUntil([] { return ActiveScene() == "Level1"; });
  EXPECT_EQ(ActiveScene(), "Level1");
  EXPECT_EQ(Utils::Data::InterlevelData::Current()->NextScene, "");
  // The menu music and a click sound for every press went through the audio manager.
  EXPECT_GE(Engine::RunStats::Get("audio_plays"), 4);

  // And back: the pause panel's menu button returns through the loading scene to the menu.
  Press("Top Bar/Pause Button");
  Press("Pause/Card/Menu Button");
  StepFramesUntil([] { return ActiveScene() == "MainMenu"; });
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(MenuFlowTest, LockedLevelsCannotBePressedOnANewProfile) {
  LoadScene("MainMenu");
  Press("Buttons/Campaign Button");
  for (int frame = 0; frame < 60; ++frame) Frame();
  std::optional<Widget> second = Lookup("Map/Level 2");
  ASSERT_TRUE(second.has_value());
  EXPECT_TRUE(second->Shown);
  EXPECT_FALSE(second->Interactable);
  std::optional<Widget> first = Lookup("Map/Level 1");
  EXPECT_TRUE(first && first->Interactable);
}

} // namespace
} // namespace Tests
