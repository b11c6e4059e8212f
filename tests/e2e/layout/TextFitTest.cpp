// Every text a player can see fits its box in every language at phone and desktop sizes: the main
// menu, the campaign map and a level's pop-up, the settings and character panels, the loading
// screen of a level, a level's HUD and its pause, settings and end panels. A text fails when its
// laid-out lines do not fit (the widget dump's "overflow") or when a word was cut across two lines
// (the words of the lines differ from the words of the text).
#include "support/EngineTest.h"

#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"
#include "game/services/DataManager.h"
#include "game/services/InterlevelData.h"
#include "game/services/LanguageType.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PanelType.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Screen.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDump.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace Tests {
namespace {

using Utils::Localization::LanguageType;

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

struct Size {
  int Width, Height;
};

class TextFitTest : public EngineTest, public ::testing::WithParamInterface<std::tuple<LanguageType, Size>> {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    char pattern[] = "/tmp/quiver-e2e-layout-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    _dir = pattern;
    Utils::Data::DataManager::SetPersistentDataPath(_dir);
    const Size size = std::get<1>(GetParam());
    Engine::Screen::SetSize(size.Width, size.Height);
    Utils::Localization::LocalizationManager::SetRunLanguage(std::get<0>(GetParam()));
  }
  void TearDown() override {
    EngineTest::TearDown();
    Utils::Data::DataManager::SetPersistentDataPath("");
    std::filesystem::remove_all(_dir);
  }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the loader reads on its own thread
      StepFrames(1);
    }
  }
  static void UseLanguage() {
    auto* localization = Utils::Localization::LocalizationManager::Instance();
    ASSERT_NE(localization, nullptr);
    ASSERT_TRUE(localization->ChangeLanguage(std::get<0>(GetParam())));
  }
  static void Show(UI::PanelType type) {
    UI::PanelManager* panels = UI::PanelManager::Find();
    ASSERT_NE(panels, nullptr);
    panels->ShowPanel(type);
    AdvanceRealTime(1.2); // the panels fade and slide in on unscaled time
  }
  // Taps the centre of the first shown widget whose path ends with `name`.
  static bool Tap(const std::string& name) {
    const nlohmann::json dump = nlohmann::json::parse(Engine::UiDump::ToJson());
    for (const auto& canvas : dump["canvases"])
      for (const auto& w : canvas["widgets"]) {
        const std::string path = w["path"];
        if (!w["shown"] || path.size() < name.size() ||
            path.compare(path.size() - name.size(), name.size(), name) != 0)
          continue;
        const Engine::Vector2 at{w["center"][0].get<float>(),
                                 static_cast<float>(Engine::Screen::Height()) - w["center"][1].get<float>()};
        for (auto phase : {Engine::PointerPhase::Down, Engine::PointerPhase::Up}) {
          Engine::SceneManager::SetInFrame(true);
          Engine::EventSystem::ProcessPointer(0, at, phase);
          Engine::SceneManager::SetInFrame(false);
          Frames(1);
        }
        return true;
      }
    return false;
  }

  // Every shown text of the current screen, checked; `where` names the screen in a failure.
  void Check(const std::string& where) {
    const nlohmann::json dump = nlohmann::json::parse(Engine::UiDump::ToJson());
    int texts = 0;
    for (const auto& canvas : dump["canvases"])
      for (const auto& w : canvas["widgets"]) {
        if (!w.contains("lines") || !w["shown"]) continue;
        const std::string text = w["text"];
        if (Words(text).empty()) continue;
        ++texts;
        std::string joined;
        for (const auto& line : w["lines"]) joined += line.get<std::string>() + " ";
        EXPECT_FALSE(w["overflow"].get<bool>()) << where << ": \"" << text << "\" does not fit " << w["path"]
                                                << " " << w["rect"].dump() << " lines " << w["lines"].dump();
        EXPECT_EQ(Words(joined), Words(text))
            << where << ": a word is cut in " << w["path"] << " lines " << w["lines"].dump();
      }
    EXPECT_GT(texts, 0) << where << " shows no text";
  }

  std::filesystem::path _dir;
};

TEST_P(TextFitTest, MenusFitTheirTexts) {
  ASSERT_NE(LoadScene("MainMenu"), nullptr);
  UseLanguage();
  AdvanceRealTime(1.5);
  Check("main menu");
  Show(UI::PanelType::Settings);
  Check("settings");
  Show(UI::PanelType::Characters);
  Check("characters");
  Show(UI::PanelType::Campaing);
  Check("campaign map");
  ASSERT_TRUE(Tap("Map/Level 1"));
  AdvanceRealTime(1.0);
  Check("level pop-up");
}

TEST_P(TextFitTest, TheLoadingScreenOfALevelFitsItsTexts) {
  ASSERT_NE(LoadScene("MainMenu"), nullptr);
  UseLanguage();
  for (const char* level : {"Level2", "Level12"}) {
    Utils::Data::InterlevelData::Instance()->NextScene = level;
    ASSERT_NE(LoadScene("LoadingScene"), nullptr);
    Frames(60);
    Check(std::string("loading screen of ") + level);
  }
}

TEST_P(TextFitTest, ALevelsHudAndPanelsFitTheirTexts) {
  ASSERT_NE(LoadScene("Level2"), nullptr);
  UseLanguage();
  Frames(120);
  Check("HUD of Level2");
  Show(UI::PanelType::InGameMenu);
  Check("pause panel");
  Show(UI::PanelType::Settings);
  Check("settings in a level");
  Show(UI::PanelType::EndGame);
  Check("end panel");
}

// The text of the tutorial's box as laid out now.
std::string TutorialBoxText() {
  const nlohmann::json dump = nlohmann::json::parse(Engine::UiDump::ToJson());
  for (const auto& canvas : dump["canvases"])
    for (const auto& w : canvas["widgets"]) {
      const std::string path = w["path"];
      if (w["shown"] && w.contains("text") && path.size() >= 18 &&
          path.compare(path.size() - 18, 18, "Tutorial Info/Text") == 0)
        return w["text"];
    }
  return {};
}

TEST_P(TextFitTest, TheTutorialFitsItsTexts) {
  ASSERT_NE(LoadScene("Level1"), nullptr);
  UseLanguage();
  Frames(300);
  Check("tutorial");
  // Every lesson's text in the box, typed out whole, in its touch and its desktop form: a finger on
  // the screen hands the view to the touch controls, so a lesson's own key shows its touch text.
  const Engine::Vector2 middle{Engine::Screen::Width() * 0.4f, Engine::Screen::Height() * 0.5f};
  Engine::InputFeed::FingerDown(1, middle);
  Frames(2);
  Engine::InputFeed::FingerUp(1, middle);
  Frames(2);
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  ASSERT_NE(localization, nullptr);
  int lessons = 0;
  for (const auto& [key, text] : localization->CurrentLanguage()->Words) {
    if (key.rfind("Tutorial_Info_", 0) != 0) continue;
    ++lessons;
    Game::Core::MessageBus::Publish(Game::Scenario::InfoEvent(key));
    const std::string whole = localization->GetString(key);
    Frames(1);
    ASSERT_TRUE(Tap("Tutorial Info/Continue")) << key; // shows the rest of the text at once
    ASSERT_TRUE(StepFramesUntil([&] { return TutorialBoxText() == whole; }))
        << key << " never showed whole: \"" << TutorialBoxText() << "\" for \"" << whole << "\"";
    Check("tutorial box " + key);
  }
  EXPECT_GE(lessons, 8);
}

std::string Name(const ::testing::TestParamInfo<std::tuple<LanguageType, Size>>& info) {
  const auto [language, size] = info.param;
  const char* code = language == LanguageType::Turkish   ? "tr"
                     : language == LanguageType::German  ? "de"
                     : language == LanguageType::Russian ? "ru"
                                                         : "en";
  return std::string(code) + "_" + std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest,
                         ::testing::Combine(::testing::Values(LanguageType::English, LanguageType::Turkish,
                                                              LanguageType::German, LanguageType::Russian),
                                            ::testing::Values(Size{844, 390}, Size{1280, 720},
                                                              Size{2340, 1080})),
                         Name);

} // namespace
} // namespace Tests
