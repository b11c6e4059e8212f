/*
 * Checks the component that keeps a text widget in step with the current language. The fixture
 * fetches the LocalizationManager singleton, gives it two small tables and selects English; Label
 * then builds objects with a widget and a localizer. A localizer first writes its text during the
 * first frame, so tests call StepFrames before reading it. Later language changes reach the widget
 * through the manager's OnLanguageChanged list, without another frame.
 */
#include "ServicesTestSupport.h"

#include "game/services/LocalizationManager.h"
#include "game/services/TextLocalizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/ui/Text.h"

using namespace Utils::Localization;

namespace {

// Lies in an unnamed namespace, so it does not clash with the helper of the same name in the
// manager's tests.
Language Table(LanguageType type, std::map<std::string, std::string> words) {
  Language language;
  language.languageType = type;
  language.Words = std::move(words);
  return language;
}

class TextLocalizerTest : public ServicesTest::ServicesFixture {
protected:
  void SetUp() override {
    // Must come first: it starts the fresh engine in which Instance then creates the manager.
    ServicesFixture::SetUp();
    Manager = LocalizationManager::Instance();
    ASSERT_NE(Manager, nullptr);
    // Replaces whatever tables the manager loaded, and comes before ChangeLanguage, which searches
    // them.
    Manager->Localization = Localization{{
        Table(LanguageType::English, {{"Menu_Play", "Play"}, {"Menu_Title", "Ready, café?"}}),
        Table(LanguageType::Russian, {{"Menu_Play", "Играть"}, {"Menu_Title", "Готов?"}}),
    }};
    ASSERT_TRUE(Manager->ChangeLanguage(LanguageType::English));
  }

  // A text widget with a localizer for `key` on the same object.
  static Engine::GameObject* Label(const std::string& key, bool toUpper = false) {
    auto* label = Engine::GameObject::Create("Label");
    label->AddComponent<Engine::Text>();
    auto* localizer = label->AddComponent<TextLocalizer>();
    // Key and ToUpper are set only after the component was added, so the localizer can't rely on
    // them at that moment.
    localizer->Key = key;
    localizer->ToUpper = toUpper;
    return label;
  }

  // The object must have a text widget, as the result of GetComponent is used unchecked.
  static std::string Shown(Engine::GameObject* label) {
    return label->GetComponent<Engine::Text>()->GetText();
  }

  LocalizationManager* Manager = nullptr;
};

} // namespace

TEST_F(TextLocalizerTest, ShowsTheKeyFromTheFirstFrameAndFollowsLanguageChanges) {
  auto* play = Label("Menu_Play");
  auto* title = Label("Menu_Title", true);
  auto* missing = Label("Menu_Nothing");
  EXPECT_EQ(Shown(play), "") << "nothing before the first frame";

  StepFrames(1);
  EXPECT_EQ(Shown(play), "Play");
  // The accented letter is raised too, so upper case has to work on whole characters and not only
  // on ASCII bytes.
  EXPECT_EQ(Shown(title), "READY, CAFÉ?");
  EXPECT_EQ(Shown(missing), "LOC");

  ASSERT_TRUE(Manager->ChangeLanguage(LanguageType::Russian));
  // No frame is stepped in between: the text has changed by the time ChangeLanguage returns.
  EXPECT_EQ(Shown(play), "Играть");
  EXPECT_EQ(Shown(title), "ГОТОВ?");

  // Russian is the last of the two tables, so this wraps around to English.
  Manager->NextLanguage();
  EXPECT_EQ(Shown(play), "Play");
}

TEST_F(TextLocalizerTest, DestroyedLocalizersUnsubscribe) {
  auto* play = Label("Menu_Play");
  StepFrames(1);
  // Taken after the first frame, once the localizer has subscribed, and compared as a difference
  // so that other listeners do not matter.
  const size_t subscribed = Manager->OnLanguageChanged.Count();
  // Removes only the localizer; the widget stays and can still be read below.
  Engine::DestroyImmediate(play->GetComponent<TextLocalizer>());
  EXPECT_EQ(Manager->OnLanguageChanged.Count(), subscribed - 1);
  ASSERT_TRUE(Manager->ChangeLanguage(LanguageType::Russian));
  EXPECT_EQ(Shown(play), "Play") << "no longer follows";
}

TEST_F(TextLocalizerTest, OutlivingTheManagerNeitherFailsNorCreatesAnother) {
  auto* play = Label("Menu_Play");
  StepFrames(1);
  // Manager dangles from here on and must not be used again in this test. The label's localizer is
  // still alive and has outlived the list it subscribed to.
  Engine::DestroyImmediate(Manager->GetGameObject());
  ClearLog();
  Engine::DestroyImmediate(play);
  EXPECT_FALSE(Log.ContainsPart("[Singleton]")) << "removing the subscription looks for no manager";
  EXPECT_EQ(Engine::FindObjectOfType<LocalizationManager>(), nullptr);
}

TEST_F(TextLocalizerTest, WithoutATextWidgetItWarnsAndDoesNothing) {
  auto* bare = Engine::GameObject::Create("Bare");
  bare->AddComponent<TextLocalizer>()->Key = "Menu_Play";
  StepFrames(1);
  EXPECT_TRUE(Log.Contains("TextLocalizer on \"Bare\" has no text widget"));
  // The language change must also get past a localizer that has no widget to write to.
  EXPECT_TRUE(Manager->ChangeLanguage(LanguageType::Russian));
}

TEST_F(TextLocalizerTest, DesignerFieldsComeFromSceneJsonAndSurviveCopies) {
  LoadSceneFromJson("Menu", R"({"objects": [
    {"name": "Title", "components": [
      {"type": "Engine.Text"},
      {"type": "Utils.Localization.TextLocalizer", "Key": "Menu_Play", "ToUpper": true}]}]})");
  // The scene load replaced the manager's scene but not the manager itself.
  ASSERT_EQ(LocalizationManager::Instance(), Manager);
  auto* title = Engine::FindObjectByName("Title");
  ASSERT_NE(title, nullptr);
  // Copied before the first frame, so the copy holds the designer fields but no finished text; its
  // "PLAY" has to come from its own Key and ToUpper.
  auto* copy = Engine::Instantiate(title);
  StepFrames(1);
  EXPECT_EQ(Shown(title), "PLAY");
  EXPECT_EQ(Shown(copy), "PLAY");
  ASSERT_TRUE(Manager->ChangeLanguage(LanguageType::Russian));
  // The copy follows the change, so it has a subscription of its own.
  EXPECT_EQ(Shown(copy), "ИГРАТЬ");
}
