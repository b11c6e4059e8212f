/*
 * Runs the JSON record providers against real files in the fixture's temporary directory and
 * checks three results of a call together: the returned value, the bytes on disk and the log
 * lines. Tests write text with Write, load it as a record and compare fields, or save a record and
 * compare the text. Plain and enciphered forms go through the same Save and Load calls, chosen by
 * the last argument. Log checks count exact lines, so a call that logs beforehand must be followed
 * by ClearLog.
 */
#include "ServicesTestSupport.h"

#include "game/services/ApplicationConfig.h"
#include "game/services/EncryptUtil.h"
#include "game/services/PlayerProfile.h"

using namespace Utils::Data;

namespace {

// A record using every stored shape: enumeration, float, bool, map, list, nested nullable record.
enum class Mood : std::int32_t { Calm = 0, Angry = 7 };

struct Sample {
  Mood Feeling = Mood::Calm;
  float Ratio = 0.5f;
  bool Flag = true;
  std::string Name = "default";
  std::map<std::int32_t, float> Scores;
  std::vector<ItemData> Items;
  std::shared_ptr<CharacterInfo> Character;

  static constexpr const char* TypeName = "Sample";
  // The order here is the order of keys in the written text, and the names are the keys. A new
  // field must also be added to the expected text in WritesTheStoredFileForm and to the key count
  // of 7 checked after a re-save.
  static constexpr auto Fields() {
    using R = Sample;
    return std::make_tuple(Field("Feeling", &R::Feeling), Field("Ratio", &R::Ratio), Field("Flag", &R::Flag),
                           Field("Name", &R::Name), Field("Scores", &R::Scores), Field("Items", &R::Items),
                           Field("Character", &R::Character));
  }
};

class JsonDataProviderTest : public ServicesTest::ServicesFixture {
protected:
  JsonDataProvider Provider;
};

} // namespace

TEST_F(JsonDataProviderTest, WritesTheStoredFileForm) {
  Sample sample;
  sample.Feeling = Mood::Angry;
  // 0.1f widened to double is 0.10000000149011612, so the expected text "0.1" holds only if the
  // float is written in its shortest form.
  sample.Ratio = 0.1f;
  sample.Scores = {{0, 120.5f}, {1, 300.0f}, {10, 1.0f}};
  sample.Items = {ItemData{"StandartArrow", 3, 0}};
  ASSERT_TRUE(Provider.Save(sample, "Sample", false));
  EXPECT_EQ(Read("Sample.json"), R"({
  "Feeling": 7,
  "Ratio": 0.1,
  "Flag": true,
  "Name": "default",
  "Scores": {
    "0": 120.5,
    "1": 300.0,
    "10": 1.0
  },
  "Items": [
    {
      "Name": "StandartArrow",
      "Amount": 3,
      "SortPriority": 0
    }
  ],
  "Character": null
})");
  // No temporary file may stay beside the finished one after a successful save.
  EXPECT_TRUE(FilesStartingWith("Sample.json.tmp").empty());

  auto loaded = Provider.Load<Sample>("Sample", false);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Feeling, Mood::Angry);
  // Exact comparison is intended: the short text must read back to the very same float.
  EXPECT_EQ(loaded->Ratio, 0.1f);
  EXPECT_EQ(loaded->Scores, sample.Scores);
  EXPECT_EQ(loaded->Items, sample.Items);
  EXPECT_EQ(loaded->Character, nullptr);
}

TEST_F(JsonDataProviderTest, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  // The nested record is incomplete too, so defaults and ignored keys are checked one level down:
  // MaxHealth stays 0 and Extra is dropped.
  Write("Sample.json",
        R"({"Name": "loaded", "FromOlderVersion": [1, 2], "Character": {"ID": "character_2", "Extra": 1}})");
  auto loaded = Provider.Load<Sample>("Sample", false);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Name, "loaded");
  EXPECT_EQ(loaded->Ratio, 0.5f);
  EXPECT_TRUE(loaded->Flag);
  EXPECT_TRUE(loaded->Scores.empty());
  ASSERT_NE(loaded->Character, nullptr);
  EXPECT_EQ(loaded->Character->ID, "character_2");
  EXPECT_EQ(loaded->Character->MaxHealth, 0);
  // Neither the absent keys nor the unknown ones are worth a log line.
  EXPECT_TRUE(Lines().empty());

  // The next save writes only the record's own fields.
  ASSERT_TRUE(Provider.Save(*loaded, "Sample", false));
  auto json = nlohmann::json::parse(Read("Sample.json"));
  EXPECT_FALSE(json.contains("FromOlderVersion"));
  EXPECT_FALSE(json["Character"].contains("Extra"));
  // One key per entry of Sample::Fields, including those still at their defaults, such as the
  // empty Scores.
  EXPECT_EQ(json.size(), 7u);
}

// A file not written yet (a first start) gives nothing too, but is no error: one line of information.
TEST_F(JsonDataProviderTest, AMissingFileGivesNothingAndOnlyAnInformationLine) {
  // Removing a file that does not exist is no error for std::filesystem, so this only guarantees
  // the starting state.
  std::filesystem::remove(File("Sample.json"));
  ClearLog();
  EXPECT_FALSE(Provider.Load<Sample>("Sample", false));
  EXPECT_TRUE(LinesAt(Engine::LogLevel::Error).empty());
  const auto info = LinesAt(Engine::LogLevel::Info);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0].find("\"Sample\""), std::string::npos) << info[0];
}

TEST_F(JsonDataProviderTest, UnreadableTextGivesNothingAndOneErrorLine) {
  struct Case {
    const char* Name;
    const char* Text; // nullptr: no file at all
    // Where this is nullptr, only the number of lines is checked and the wording of the error is
    // left open.
    const char* Message;
  };
  // The numeric rows sit just past a limit or far beyond it. 2147483648 and -2147483649 are each
  // one outside a 32-bit int, and -1e39 passes the float limit of about 3.4e38. 1e300 fits a
  // double but not a float, while 1e999 fits neither. 4294967296 is 2^32: cut to 32 bits it would
  // become 0 and pass unnoticed as Mood::Calm, so the range has to be checked before the
  // conversion.
  const Case cases[] = {
      {"empty file", "", "Json file null or empty"},
      {"literal null", "null", "Json file null or empty"},
      {"broken JSON", "{\"Name\": ", nullptr},
      {"wrong value type", R"({"Flag": "yes"})", nullptr},
      {"enumeration as text", R"({"Feeling": "Angry"})", nullptr},
      {"map key not a number", R"({"Scores": {"first": 1.0}})", nullptr},
      {"list that is not a list", R"({"Items": {}})", nullptr},
      {"top level not an object", "[1, 2]", nullptr},
      {"number beyond any double", R"({"Ratio": 1e999})", nullptr},
      {"number beyond any float", R"({"Ratio": 1e300})", nullptr},
      {"map value beyond any float", R"({"Scores": {"0": -1e39}})", nullptr},
      {"bool for a number", R"({"Ratio": true})", nullptr},
      {"whole number too large", R"({"Items": [{"Amount": 2147483648}]})", nullptr},
      {"whole number too small", R"({"Items": [{"Amount": -2147483649}]})", nullptr},
      {"whole number as a huge fraction", R"({"Items": [{"Amount": 1e20}]})", nullptr},
      {"enumeration too large", R"({"Feeling": 4294967296})", nullptr},
  };
  for (const Case& c : cases) {
    // The file of the previous round must go, or a case without text would load it.
    std::filesystem::remove(File("Sample.json"));
    if (c.Text) Write("Sample.json", c.Text);
    ClearLog();
    EXPECT_FALSE(Provider.Load<Sample>("Sample", false)) << c.Name;
    auto errors = LinesAt(Engine::LogLevel::Error);
    // Stops the test unless there is exactly one line, because errors[0] is read below.
    ASSERT_EQ(errors.size(), 1u) << c.Name;
    // Counts lines of every level, so the error may not be accompanied by an information line.
    EXPECT_EQ(Lines().size(), 1u) << c.Name;
    if (c.Message) {
      EXPECT_EQ(errors[0], c.Message) << c.Name;
    }
  }
}

TEST_F(JsonDataProviderTest, NumbersAtTheEdgesOfTheirFieldsLoad) {
  // These values lie just inside the limits that the failing cases cross: a float reaches about
  // 3.4028e38, and both ends of the 32-bit range are used exactly.
  Write("Sample.json", R"({"Ratio": -3.4e38, "Scores": {"0": 3.4e38},
    "Items": [{"Amount": 2147483647, "SortPriority": -2147483648}, {"Amount": 3.0}, {"Amount": 2.75}]})");
  auto loaded = Provider.Load<Sample>("Sample", false);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Ratio, -3.4e38f);
  EXPECT_EQ(loaded->Scores.at(0), 3.4e38f);
  ASSERT_EQ(loaded->Items.size(), 3u);
  EXPECT_EQ(loaded->Items[0].Amount, 2147483647);
  EXPECT_EQ(loaded->Items[0].SortPriority, -2147483648);
  EXPECT_EQ(loaded->Items[1].Amount, 3);
  // A fraction alone is accepted, 2.75 becoming 2. The 1e20 among the failing cases is refused for
  // its size.
  EXPECT_EQ(loaded->Items[2].Amount, 2) << "a fraction is cut off";
}

TEST_F(JsonDataProviderTest, EncipheredRecordRoundTrips) {
  PlayerProfile profile;
  profile.Level = 2;
  profile.Scores = {{0, 150.5f}, {1, 320.0f}};
  profile.SelectedCharacter =
      std::make_shared<CharacterInfo>(CharacterInfo{"character_1", 150, 1.5f, "Character1"});
  ASSERT_TRUE(Provider.Save(profile, "Profile", true));

  const std::string text = Read("Profile.json");
  // Braces, quotes and line breaks are outside this alphabet, so plain JSON fails here. An empty
  // file would pass, which the next check rules out.
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  // Deciphering with the default key must give the two-space indented JSON of the record, so
  // encryption only wraps the text and does not change it.
  EXPECT_EQ(EncryptUtil::DecryptString(text), ToJson(profile).dump(2));

  auto loaded = Provider.Load<PlayerProfile>("Profile", true);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Level, 2);
  EXPECT_EQ(loaded->Scores, profile.Scores);
  ASSERT_NE(loaded->SelectedCharacter, nullptr);
  // Compares the records themselves; comparing the shared pointers would compare addresses, which
  // differ after a load.
  EXPECT_EQ(*loaded->SelectedCharacter, *profile.SelectedCharacter);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(JsonDataProviderTest, EnciphereredFileWithBadBase64GivesNothingAndOneErrorLine) {
  // The brace, quotes, colon and space are not Base64 characters, so the text fails before there
  // is anything to parse.
  Write("Profile.json", "{\"Level\": 3}"); // a plain file where an enciphered one belongs
  EXPECT_FALSE(Provider.Load<PlayerProfile>("Profile", true));
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(JsonDataProviderTest, EnciphereredFileWithWrongPaddingIsLoggedAndGivesNothing) {
  // Only KeyText is replaced; the other members keep their defaults. The text below is therefore
  // valid Base64 and gets past the decoding that stops a plain file.
  CipherKey other;
  other.KeyText = "12345678";
  Write("Profile.json", EncryptUtil::EncryptString(R"({"Level": 4})", other));
  EXPECT_FALSE(Provider.Load<PlayerProfile>("Profile", true));
  EXPECT_EQ(LinesAt(Engine::LogLevel::Info).size(), 1u) << "the cipher failure, as an ordinary line";
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u) << "the garbage that came out does not parse";
}

TEST_F(JsonDataProviderTest, FailedSaveReturnsFalseAndLogs) {
  // A directory blocks the save for any user, whereas removed write permission would not stop a
  // test run as root.
  std::filesystem::create_directory(File("Sample.json")); // a directory where the file belongs
  EXPECT_FALSE(Provider.Save(Sample{}, "Sample", false));
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
  // The failed save must leave what it found in place.
  EXPECT_TRUE(std::filesystem::is_directory(File("Sample.json")));
}

TEST_F(JsonDataProviderTest, InternalProviderReadsResourcesAndNeverWrites) {
  // The folder has to exist before the Write below, since an output stream creates no directories.
  UseResourceFolder("assets");
  Write("assets/Table.json", R"({"Name": "from resource"})");

  InternalJsonDataProvider internal;
  auto loaded = internal.Load<Sample>("Table", false);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Name, "from resource");

  Sample changed;
  changed.Name = "changed";
  // Save reports success although nothing is written, so callers can't tell from the result that
  // the change was dropped. The checks below look for a file both in the resource folder and in
  // the data directory.
  EXPECT_TRUE(internal.Save(changed, "Table", false));
  EXPECT_TRUE(internal.Save(changed, "Other", true));
  EXPECT_EQ(Read("assets/Table.json"), R"({"Name": "from resource"})");
  EXPECT_FALSE(std::filesystem::exists(File("Table.json")));
  EXPECT_FALSE(std::filesystem::exists(File("Other.json")));
  EXPECT_FALSE(internal.MoveAside("Table"));

  EXPECT_FALSE(internal.Load<Sample>("Missing", false));
  // A missing resource is an error, unlike a missing data file, which gives only an information
  // line. The count of one also shows that the saves and MoveAside above logged no error.
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
}
