// The device facts the game reads: the language name, the screen's resolution and safe area, the
// --safe-area option, and vibration without a motor.
#include "support/EngineTest.h"

#include "engine/device/Device.h"
#include "engine/device/DeviceLanguage.h"
#include "engine/device/Platform.h"
#include "engine/device/Screen.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace Tests {
namespace {

using Engine::DeviceLanguage;
using Engine::Screen;

// A locale string and the English language name expected for it.
struct LocaleCase {
  const char* Locale;
  const char* Name;
};

// Only the language part counts: the region, the encoding after the dot and the modifier after @
// are ignored, "-" separates as well as "_", and case does not matter. "C", "POSIX", an empty
// string and an unknown code all give English. The older code "iw" still means Hebrew.
TEST(DeviceLanguageTest, LocalesGiveEnglishNames) {
  const LocaleCase cases[] = {
      {"tr_TR.UTF-8", "Turkish"},
      {"de_DE", "German"},
      {"ru_RU.KOI8-R", "Russian"},
      {"pt-BR", "Portuguese"},
      {"EN_us", "English"},
      {"fr", "French"},
      {"sr_RS@latin", "Serbian"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"zh_CN.GB2312", "Chinese"},
      {"uk_UA", "Ukrainian"},
      {"C", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"xx_YY", "English"},
      {"iw_IL", "Hebrew"},
      {"cy_GB", "Welsh"},
  };
  for (const LocaleCase& c : cases) EXPECT_EQ(DeviceLanguage::FromLocale(c.Locale), c.Name) << c.Locale;
}

// Sets environment variables for one test and puts the old values back.
class EnvironmentTest : public EngineTest {
protected:
  // A null value unsets the variable, while "" sets it to empty. The old value is saved on the
  // first call for a name only: LANG is set twice in the test below, and saving again would store
  // "tr_TR.UTF-8" as the value to restore.
  void Set(const char* name, const char* value) {
    if (!_saved.count(name)) {
      const char* old = std::getenv(name);
      // An empty optional records that the variable was not set, which differs from being set to
      // an empty string.
      _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // The environment belongs to the whole process, so values left behind would reach the tests that
  // run afterwards.
  void TearDown() override {
    for (auto& [name, value] : _saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    EngineTest::TearDown();
  }

private:
  std::map<std::string, std::optional<std::string>> _saved;
};

TEST_F(EnvironmentTest, LanguageListComesFirstThenLcAllThenLang) {
  // The list is tried from the left: "xx" is unknown and skipped, "de_AT" gives German, and "fr"
  // is not reached.
  Set("LANGUAGE", "xx:de_AT:fr");
  Set("LC_ALL", "ru_RU.UTF-8");
  // Unset so that a value from the machine running the test cannot decide the result.
  Set("LC_MESSAGES", nullptr);
  Set("LANG", "tr_TR.UTF-8");
  EXPECT_EQ(DeviceLanguage::FromEnvironment(), "German");
  Set("LANGUAGE", nullptr);
  EXPECT_EQ(DeviceLanguage::FromEnvironment(), "Russian");
  // An empty LC_ALL counts as not set, so the search goes on to LANG.
  Set("LC_ALL", "");
  EXPECT_EQ(DeviceLanguage::FromEnvironment(), "Turkish");
  // The device API reads it once per run (tests reset it).
  EXPECT_EQ(Engine::Device::Language(), "Turkish");
  Set("LANG", "C.UTF-8");
  // The device keeps its first answer although LANG has changed, while FromEnvironment reads the
  // variables afresh and gives English for "C.UTF-8".
  EXPECT_EQ(Engine::Device::Language(), "Turkish");
  EXPECT_EQ(DeviceLanguage::FromEnvironment(), "English");
}

// The four insets are compared only when Ok is true. In the rejected rows they are just fillers.
struct SafeAreaCase {
  const char* Text;
  bool Ok;
  float L, T, R, B;
};

// Exactly four numbers parted by commas are accepted, with blanks around them and fractions
// allowed. Too few, too many, another separator, a negative number, words or an empty text are
// refused.
TEST(SafeAreaOptionTest, ParsesFourInsetsOrNothing) {
  const SafeAreaCase cases[] = {
      {"80,0,0,40", true, 80, 0, 0, 40}, {" 1.5, 2 ,3,4 ", true, 1.5f, 2, 3, 4},
      {"1,2,3", false, 0, 0, 0, 0},      {"1,2,3,4,5", false, 0, 0, 0, 0},
      {"1;2;3;4", false, 0, 0, 0, 0},    {"-1,0,0,0", false, 0, 0, 0, 0},
      {"a,b,c,d", false, 0, 0, 0, 0},    {"", false, 0, 0, 0, 0},
  };
  for (const SafeAreaCase& c : cases) {
    float l = 0, t = 0, r = 0, b = 0;
    EXPECT_EQ(Engine::Platform::ParseSafeArea(c.Text, l, t, r, b), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_FLOAT_EQ(l, c.L);
      EXPECT_FLOAT_EQ(t, c.T);
      EXPECT_FLOAT_EQ(r, c.R);
      EXPECT_FLOAT_EQ(b, c.B);
    }
  }
}

class ScreenTest : public EngineTest {};

// Insets go in as left, top, right, bottom, but the rectangle's origin is the bottom left, so y is
// the bottom inset 20 and not the top one. Width loses 80 + 40 = 120 and height loses 10 + 20 =
// 30.
TEST_F(ScreenTest, SafeAreaIsTheWindowLessTheInsetsFromTheBottomLeft) {
  Screen::SetSize(2340, 1080);
  Screen::SetSafeAreaInsets(80, 10, 40, 20);
  const Engine::Rect safe = Screen::SafeArea();
  EXPECT_FLOAT_EQ(safe.x, 80);
  EXPECT_FLOAT_EQ(safe.y, 20);
  EXPECT_FLOAT_EQ(safe.width, 2340 - 120);
  EXPECT_FLOAT_EQ(safe.height, 1080 - 30);
}

TEST_F(ScreenTest, LowerResolutionScalesTheScreenAndTheSafeAreaAndFollowsResizes) {
  Screen::SetSize(3120, 1440);
  Screen::SetSafeAreaInsets(120, 0, 0, 0);
  // Asks for about 8/9 of the window: 1440 becomes 1280 and 3120 becomes 2773. The window's own
  // size stays as it was, and the left inset of 120 shrinks to about 106.7.
  Screen::SetResolution(2773, 1280);
  EXPECT_EQ(Screen::Width(), 2773);
  EXPECT_EQ(Screen::Height(), 1280);
  EXPECT_EQ(Screen::WindowWidth(), 3120);
  EXPECT_NEAR(Screen::SafeArea().x, 120.0f * 2773 / 3120, 1e-3);
  Screen::SetSize(1560, 720); // the window shrinks: the same scale applies
  // 720 × 8/9 is 640, and 1560 × 8/9 is about 1386.7, which comes out as 1387.
  EXPECT_EQ(Screen::Height(), 640);
  EXPECT_EQ(Screen::Width(), 1387);
  // Asking for the window's own size or more renders at full size.
  Screen::SetResolution(4000, 2000);
  EXPECT_EQ(Screen::Width(), 1560);
  EXPECT_EQ(Screen::Height(), 720);
  // A size with a zero side is refused with a log line, and the resolution in force stays.
  Screen::SetResolution(0, 100);
  EXPECT_TRUE(Log.ContainsPart("Screen resolution 0x100 is not a size"));
  EXPECT_EQ(Screen::Width(), 1560);
}

TEST_F(ScreenTest, VibrationWithoutAMotorWritesTheLogLine) {
  Engine::Device::Vibrate();
  EXPECT_TRUE(Log.Contains("Vibrate"));
  // The request is counted even though there is no motor to run.
  EXPECT_EQ(Engine::Device::VibrationCount(), 1);
  EXPECT_TRUE(Engine::Device::IsHeadless());
}

TEST_F(ScreenTest, PlatformOverrideDecidesTheMobileChecks) {
  EXPECT_FALSE(Engine::Device::IsMobilePlatform());
  EXPECT_EQ(Engine::Device::PlatformName(), "Linux");
  // The override changes both the mobile check and the reported name, so mobile branches can be
  // tested on a desktop.
  Engine::Device::SetPlatformOverride(Engine::RuntimePlatform::Android);
  EXPECT_TRUE(Engine::Device::IsMobilePlatform());
  EXPECT_EQ(Engine::Device::PlatformName(), "Android");
}

TEST_F(ScreenTest, HeadlessStartKeepsTheNullBackendsAndReportsBadOptions) {
  Engine::PlatformOptions options;
  options.Headless = true;
  options.SafeArea = "0,44,0,34";
  ASSERT_TRUE(Engine::Platform::Start(options));
  EXPECT_TRUE(Engine::Platform::IsHeadless());
  // The top and bottom insets, 44 + 34 = 78, come off the window height of 720.
  EXPECT_FLOAT_EQ(Screen::SafeArea().height, 720 - 78);
  options.SafeArea = "notch";
  EXPECT_FALSE(Engine::Platform::Start(options));
  EXPECT_TRUE(Log.ContainsPart("--safe-area \"notch\": expected LEFT,TOP,RIGHT,BOTTOM"));
  // The bad safe area is removed first, so the next failure can only come from the input script
  // that does not exist.
  options.SafeArea.clear();
  options.InputScript = "/nonexistent/replay.input";
  EXPECT_FALSE(Engine::Platform::Start(options));
  Engine::Platform::Stop();
}

} // namespace
} // namespace Tests
