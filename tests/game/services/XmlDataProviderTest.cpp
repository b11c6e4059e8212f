/*
 * Exercises the conversion of records to and from XML text, and the providers that store such
 * records under a name. The first three tests call the static Serialize and Deserialize directly:
 * empty input gives an empty result, while input that does not fit the record throws. The last two
 * go through Save and Load, which turn a failed read into an empty result and an error in the log.
 * The fixture supplies the file helpers and the captured log, so a count of log lines depends on
 * what ran earlier in the same test.
 */
#include "ServicesTestSupport.h"

#include "game/services/ApplicationConfig.h"
#include "game/services/PlayerProfile.h"
#include "game/services/XmlDataProvider.h"

using namespace Utils::Data;

namespace {
class XmlDataProviderTest : public ServicesTest::ServicesFixture {};
} // namespace

TEST_F(XmlDataProviderTest, RecordsRoundTripThroughXml) {
  PlayerProfile profile;
  profile.Level = 2;
  // 150.5 has an exact binary form and 0.1 has none. The second score must be written as the short
  // text "0.1" and still read back as the very same float, since the maps are compared with ==.
  profile.Scores = {{0, 150.5f}, {1, 0.1f}};
  profile.Items = {ItemData{"HeavyArrow", 2, 1}, ItemData{"FireArrow", 1, 2}};
  profile.SelectedCharacter =
      std::make_shared<CharacterInfo>(CharacterInfo{"character_2", 200, 2.0f, "Character2"});

  const std::string text = XmlDataProvider::Serialize(&profile);
  EXPECT_NE(text.find("<PlayerProfile>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Entry Key=\"1\">0.1</Entry>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Item>"), std::string::npos) << text;

  auto loaded = XmlDataProvider::Deserialize<PlayerProfile>(text);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Level, 2);
  EXPECT_EQ(loaded->Scores, profile.Scores);
  EXPECT_EQ(loaded->Items, profile.Items);
  ASSERT_NE(loaded->SelectedCharacter, nullptr);
  // Dereferenced on both sides to compare the records; the shared pointers themselves would
  // compare by address.
  EXPECT_EQ(*loaded->SelectedCharacter, *profile.SelectedCharacter);

  PlayerProfile fresh;
  // A profile without a character must come back with a null pointer, not with a default-made
  // character.
  auto freshLoaded = XmlDataProvider::Deserialize<PlayerProfile>(XmlDataProvider::Serialize(&fresh));
  ASSERT_TRUE(freshLoaded);
  EXPECT_EQ(freshLoaded->SelectedCharacter, nullptr);
}

TEST_F(XmlDataProviderTest, AbsentValueAndEmptyDocument) {
  EXPECT_EQ(XmlDataProvider::Serialize<ApplicationConfig>(nullptr), "");
  // No text, or a declaration with no root element, counts as absent and does not throw.
  EXPECT_FALSE(XmlDataProvider::Deserialize<ApplicationConfig>(""));
  EXPECT_FALSE(XmlDataProvider::Deserialize<ApplicationConfig>("<?xml version=\"1.0\"?>"));
}

TEST_F(XmlDataProviderTest, FailuresCarryTheirCause) {
  // Three different causes: elements left open, a root of the wrong name, and a word where a
  // number belongs.
  for (const char* text : {"<ApplicationConfig><Quality>", "<SomethingElse/>",
                           "<ApplicationConfig><Sensitivity>fast</Sensitivity></ApplicationConfig>"}) {
    try {
      XmlDataProvider::Deserialize<ApplicationConfig>(text);
      ADD_FAILURE() << "no failure for " << text;
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), "An error occurred");
      // The outer message is fixed, so the cause must come from DescribeFailure: its text has to
      // be longer than the bare prefix.
      EXPECT_GT(DescribeFailure(failure).size(), std::string("An error occurred: ").size()) << text;
    }
  }
}

TEST_F(XmlDataProviderTest, FileProviderLoadsSavesAndReportsEmptyFiles) {
  XmlDataProvider provider;
  ApplicationConfig config;
  config.Sensitivity = 1.5f;
  config.IsVibrationEnabled = false;
  ASSERT_TRUE(provider.Save(config, "AppConfig", false));
  auto loaded = provider.Load<ApplicationConfig>("AppConfig", false);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, config);

  ASSERT_TRUE(provider.Save(config, "Secret", true));
  // Saved with the flag set, the file shows no markup; Load needs the same flag to read it back.
  EXPECT_EQ(Read("Secret.xml").find('<'), std::string::npos);
  auto secret = provider.Load<ApplicationConfig>("Secret", true);
  ASSERT_TRUE(secret);
  EXPECT_EQ(*secret, config);
  // Checked before the failing loads below, because successful saves and loads must log nothing.
  EXPECT_TRUE(Lines().empty());

  Write("Empty.xml", "");
  EXPECT_FALSE(provider.Load<ApplicationConfig>("Empty", false));
  ASSERT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error)[0], "Xml file null or empty");

  // Drops the error of the empty file, so the single error counted below belongs to the broken
  // one.
  ClearLog();
  Write("Broken.xml", "<ApplicationConfig>");
  EXPECT_FALSE(provider.Load<ApplicationConfig>("Broken", false));
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);

  InternalXmlDataProvider internal;
  // The internal provider reports success but writes no file.
  EXPECT_TRUE(internal.Save(config, "Internal", false));
  EXPECT_FALSE(std::filesystem::exists(File("Internal.xml")));
}

TEST_F(XmlDataProviderTest, InternalProvidersReadTheirOwnTwinOfAResource) {
  UseResourceFolder("assets");
  ApplicationConfig asXml;
  asXml.MusicVolume = 0.25f;
  ApplicationConfig asJson;
  asJson.MusicVolume = 0.75f;
  // Both files share the name "Table" and differ only in volume, so the value loaded tells which
  // file was read: 0.25 from the XML, 0.75 from the JSON.
  Write("assets/Table.xml", XmlDataProvider::Serialize(&asXml));
  Write("assets/Table.json", ToJson(asJson).dump(2));
  Write("assets/OnlyText.txt", ToJson(asJson).dump(2));

  InternalXmlDataProvider xml;
  InternalJsonDataProvider json;
  auto fromXml = xml.Load<ApplicationConfig>("Table", false);
  auto fromJson = json.Load<ApplicationConfig>("Table", false);
  ASSERT_TRUE(fromXml);
  ASSERT_TRUE(fromJson);
  EXPECT_EQ(fromXml->MusicVolume, 0.25f);
  EXPECT_EQ(fromJson->MusicVolume, 0.75f);

  auto fromText = json.Load<ApplicationConfig>("OnlyText", false);
  ASSERT_TRUE(fromText) << "any text asset serves when there is no file of the preferred kind";
  EXPECT_EQ(fromText->MusicVolume, 0.75f);
}
