/*
 * Checks how the localization manager picks a language table and turns a key into text. Most tests
 * use the fixture's own Manager with three small tables; the last two go through Instance, which
 * creates or finds a manager in the engine. ChangeLanguage sets the current table, notifies
 * OnLanguageChanged and logs, and GetString then reads from that table. Failures show up as the
 * text "LOC" or as the stored text unformatted, so the tests check the log as well as the returned
 * string.
 */
#include "ServicesTestSupport.h"

#include "game/services/LocalizationManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"

using namespace Utils::Localization;

namespace {

// Builds one table; the words are taken by value so that they can be moved in.
Language Table(LanguageType type, std::map<std::string, std::string> words) {
  Language language;
  language.languageType = type;
  language.Words = std::move(words);
  return language;
}

class LocalizationManagerTest : public ServicesTest::ServicesFixture {
protected:
  // The order counts: English is at position 0, German at 1 and Russian at 2, and the tests of
  // stepping rely on it. "Broken" and "Wide" hold formats that are meant to fail.
  LocalizationManagerTest()
      : Manager(Localization{{
            Table(LanguageType::English, {{"Greeting", "Hello {0}"},
                                          {"Guest", "visitor"},
                                          {"Score", "{0} : {1:N0}"},
                                          {"Broken", "Oops {"},
                                          {"Wide", "[{0,1500000000}]"}}),
            Table(LanguageType::German, {{"Greeting", "Hallo {0}"}, {"Guest", "Besucher"}}),
            Table(LanguageType::Russian, {{"Greeting", "Привет, {0}"}}),
        }}) {}

  // Gives "none" when no language is current, so a failed comparison prints a name instead of
  // reading through a null pointer.
  std::string CurrentName() const {
    return Manager.CurrentLanguage() ? LanguageNameText(Manager.CurrentLanguage()->languageType) : "none";
  }

  LocalizationManager Manager;
};

} // namespace

TEST_F(LocalizationManagerTest, LanguageTypeHasFortySevenNamedValues) {
  // String tables store a language as its number: 10 is English in the JSON used further down.
  // Inserting a value in the middle would shift the later ones and give stored tables the wrong
  // language, which these spot checks catch.
  EXPECT_EQ(static_cast<int>(LanguageType::English), 10);
  EXPECT_EQ(static_cast<int>(LanguageType::Korean), 20);
  EXPECT_EQ(static_cast<int>(LanguageType::Turkish), 30);
  EXPECT_EQ(static_cast<int>(LanguageType::Egyptian), 40);
  EXPECT_EQ(static_cast<int>(LanguageType::Mandarin), 46);
  for (int i = 0; i < LanguageTypeCount; ++i) {
    auto type = static_cast<LanguageType>(i);
    EXPECT_EQ(ParseLanguageName(LanguageName(type)), type) << i;
  }
  // A number without a name is shown as its digits, so it can still be put into a message.
  EXPECT_EQ(LanguageNameText(static_cast<LanguageType>(99)), "99");
}

TEST_F(LocalizationManagerTest, NoneDetectsTheDeviceLanguageWithEnglishAsFallback) {
  // Each pair is the name the device reports and the language expected. Turkish is a known
  // language without a table here, Klingon is no known name, and "None" is a known name that
  // stands for no language; all end at English. "rUSSIAN" shows that case is ignored.
  const std::pair<const char*, const char*> cases[] = {
      {"Russian", "Russian"}, {"rUSSIAN", "Russian"}, {"German", "German"}, {"Turkish", "English"},
      {"Klingon", "English"}, {"", "English"},        {"None", "English"},
  };
  for (auto [device, expected] : cases) {
    // The lambda stays in Manager after this round, so it owns a copy of the name.
    Manager.DeviceLanguageName = [device = std::string(device)] { return device; };
    ClearLog();
    EXPECT_TRUE(Manager.ChangeLanguage(LanguageType::None)) << device;
    EXPECT_EQ(CurrentName(), expected) << device;
    auto info = LinesAt(Engine::LogLevel::Info);
    // Several cases in a row end at English, so choosing the language that is already current
    // still logs its line.
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0], std::string("Language changed to ") + expected);
  }

  // Unless replaced, the device language is the one the engine's device reports.
  Engine::Device::SetLanguageOverride("Russian");
  LocalizationManager onDevice(Manager.Localization);
  EXPECT_TRUE(onDevice.ChangeLanguage(LanguageType::None));
  EXPECT_EQ(onDevice.CurrentLanguage()->languageType, LanguageType::Russian);
  Engine::Device::SetLanguageOverride("Klingon");
  // The override changed between the two calls, so the device must be asked each time and not just
  // once.
  EXPECT_TRUE(onDevice.ChangeLanguage(LanguageType::None));
  EXPECT_EQ(onDevice.CurrentLanguage()->languageType, LanguageType::English);
}

TEST_F(LocalizationManagerTest, MissingTableLeavesNoLanguageAndLooksUpAsLOC) {
  int changes = 0;
  Manager.OnLanguageChanged.Add([&] { ++changes; });
  ASSERT_TRUE(Manager.ChangeLanguage(LanguageType::German));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Manager.GetString("Greeting", {"Anna"}), "Hallo Anna");

  ClearLog();
  // A failed change does not keep German: it clears the current language, and listeners are not
  // told, so the count stays at 1.
  EXPECT_FALSE(Manager.ChangeLanguage(LanguageType::French));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Manager.CurrentLanguage(), nullptr);
  ASSERT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error)[0], "Language can not found");
  EXPECT_EQ(Manager.GetString("Greeting"), "LOC");
  EXPECT_EQ(Manager.GetString("Greeting", {"Anna"}, {true}), "LOC");

  // With no tables there is no position to wrap to, so stepping either way must leave the current
  // language null.
  LocalizationManager empty{Localization{}};
  EXPECT_EQ(empty.GetString("Greeting"), "LOC");
  EXPECT_FALSE(empty.ChangeLanguage(LanguageType::None)) << "no English table to fall back to";
  empty.NextLanguage();
  empty.PreviousLanguage();
  EXPECT_EQ(empty.CurrentLanguage(), nullptr);
}

TEST_F(LocalizationManagerTest, NextAndPreviousWrapAround) {
  // Starts at position 1 and steps 2, 0, 2, 1, crossing the end once in each direction.
  ASSERT_TRUE(Manager.ChangeLanguage(LanguageType::German));
  Manager.NextLanguage();
  EXPECT_EQ(CurrentName(), "Russian");
  Manager.NextLanguage();
  EXPECT_EQ(CurrentName(), "English");
  Manager.PreviousLanguage();
  EXPECT_EQ(CurrentName(), "Russian");
  Manager.PreviousLanguage();
  EXPECT_EQ(CurrentName(), "German");

  // From no current language (position -1): next is the first table, previous the one before last.
  LocalizationManager fresh(Manager.Localization);
  fresh.NextLanguage();
  EXPECT_EQ(fresh.CurrentLanguage()->languageType, LanguageType::English);
  LocalizationManager other(Manager.Localization);
  // Stepping back from -1 gives -2, which wraps around three tables to position 1, German.
  other.PreviousLanguage();
  EXPECT_EQ(other.CurrentLanguage()->languageType, LanguageType::German);
}

TEST_F(LocalizationManagerTest, GetStringFormatsAndLocalizesArguments) {
  ASSERT_TRUE(Manager.ChangeLanguage(LanguageType::English));
  EXPECT_EQ(Manager.GetString("Missing"), "LOC");
  EXPECT_EQ(Manager.GetString("Greeting"), "Hello {0}") << "no arguments: the text as stored";
  EXPECT_EQ(Manager.GetString("Greeting", {"guest"}), "Hello guest");
  // With its flag set an argument is itself a key. Keys are case-sensitive, so "guest" misses and
  // its "LOC" goes into the text.
  EXPECT_EQ(Manager.GetString("Greeting", {"guest"}, {true}), "Hello LOC");
  EXPECT_EQ(Manager.GetString("Greeting", {"Guest"}, {true}), "Hello visitor");
  // The second argument is text, but N0 treats it as a number: 12345.6 is rounded to a whole
  // number and grouped as 12,346.
  EXPECT_EQ(Manager.GetString("Score", {"Guest", "12345.6"}, {true, false}), "visitor : 12,346");
  // A missing flag counts as false; otherwise "2.5" would be looked up and give "LOC". A half is
  // rounded away from zero, so 2.5 gives 3 and not the even 2.
  EXPECT_EQ(Manager.GetString("Score", {"Guest", "2.5"}, {true}), "visitor : 3") << "short flag list";
  // The failed lookups above, such as "Missing", log nothing.
  EXPECT_TRUE(Lines().size() == 1u) << "only the language change";

  ClearLog();
  EXPECT_EQ(Manager.GetString("Broken", {"x"}), "Oops {");
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
  ClearLog();
  // {1} has no argument, so the whole text comes back as stored; {0} is not filled in on its own.
  EXPECT_EQ(Manager.GetString("Score", {"only one"}), "{0} : {1:N0}");
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
  ClearLog();
  // An alignment no screen could show is a mistake in the table, not a reason to allocate it.
  EXPECT_EQ(Manager.GetString("Wide", {"x"}), "[{0,1500000000}]");
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
}

TEST_F(LocalizationManagerTest, ListenersMayRemoveThemselvesWhileCalled) {
  std::vector<int> calls;
  // Declared before the listener, which captures it by reference: the handle is known only once
  // Add has returned, but is read only when the listener runs.
  Utils::CallbackList::Handle first = 0;
  first = Manager.OnLanguageChanged.Add([&] {
    calls.push_back(1);
    Manager.OnLanguageChanged.Remove(first);
  });
  Manager.OnLanguageChanged.Add([&] { calls.push_back(2); });
  Manager.ChangeLanguage(LanguageType::English);
  Manager.ChangeLanguage(LanguageType::German);
  // The first change calls both, so removing the first listener during the round must not skip the
  // second. The next change calls only the second.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(LocalizationManagerTest, TheSingletonLoadsTheStringTableResourceOnce) {
  const auto folder = UseResourceFolder("assets");
  // Written before the first Instance call, which loads the table. 13 is German and 10 is English,
  // here without any words.
  Write("assets/Localization.json",
        R"({"Languages": [{"languageType": 13, "Words": {"Yes": "Ja"}}, {"languageType": 10}]})");
  LocalizationManager* loaded = LocalizationManager::Instance();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(
      Log.Contains("[Singleton] An instance of Utils.Localization.LocalizationManager is needed in the "
                   "scene, so '(singleton) Utils.Localization.LocalizationManager' was created with "
                   "DontDestroyOnLoad."));
  ASSERT_EQ(loaded->Localization.Languages.size(), 2u);
  EXPECT_EQ(loaded->CurrentLanguage(), nullptr) << "no language until ChangeLanguage";
  ASSERT_TRUE(loaded->ChangeLanguage(LanguageType::German));
  EXPECT_EQ(loaded->GetString("Yes"), "Ja");
  ASSERT_TRUE(loaded->ChangeLanguage(LanguageType::English));
  // A key absent from the current table is not looked up in another, though German has it.
  EXPECT_EQ(loaded->GetString("Yes"), "LOC");
  EXPECT_EQ(LocalizationManager::Instance(), loaded);

  // Only this folder is searched now, and the resource is gone: the next run has no tables.
  std::filesystem::remove(File("assets/Localization.json"));
  Engine::Application::Reset();
  Engine::Resources::SetRoots({folder.string()});
  ClearLog();
  LocalizationManager* missing = LocalizationManager::Instance();
  // A missing resource costs one error line but still gives a usable manager, whose lookups return
  // "LOC".
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->Localization.Languages.empty());
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(missing->GetString("Yes"), "LOC");
}

TEST_F(LocalizationManagerTest, TablesGivenToTheManagerSurviveItsWaking) {
  auto* holder = Engine::GameObject::Create("Localization");
  // The tables are passed to the constructor through AddComponent. Loading the resource on waking
  // would replace them, so three tables must still be there.
  auto* given = holder->AddComponent<LocalizationManager>(Manager.Localization);
  EXPECT_EQ(given->Localization.Languages.size(), 3u);
  EXPECT_EQ(LocalizationManager::Instance(), given);
  EXPECT_TRUE(Log.Contains("[Singleton] Using instance already created: Localization"));
}
