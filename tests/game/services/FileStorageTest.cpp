#include "ServicesTestSupport.h"

#include "game/services/CharacterInfo.h"
#include "game/services/FileStorage.h"

#include <csignal>
#include <regex>
#include <sys/resource.h>

using Utils::Data::FileStorage;

namespace {

class FileStorageTest : public ServicesTest::ServicesFixture {};

// Caps the size of files this process may write, so that a write fails half-way like on a full disk.
class FileSizeCap {
public:
  explicit FileSizeCap(rlim_t bytes) {
    _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &_previous);
    rlimit capped = _previous;
    capped.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeCap() {
    ::setrlimit(RLIMIT_FSIZE, &_previous);
    std::signal(SIGXFSZ, _previousHandler);
  }

private:
  rlimit _previous{};
  void (*_previousHandler)(int) = nullptr;
};

} // namespace

TEST_F(FileStorageTest, WriteReplacesTheFileAndLeavesNoTemporary) {
  FileStorage::WriteAtomically(File("a.json"), "first");
  FileStorage::WriteAtomically(File("a.json"), "second, longer text");
  EXPECT_EQ(FileStorage::ReadAll(File("a.json")), "second, longer text");
  EXPECT_EQ(FilesStartingWith("a.json").size(), 1u);

  FileStorage::WriteAtomically(Dir / "new" / "deeper" / "b.json", "made its directory");
  EXPECT_EQ(FileStorage::ReadAll(Dir / "new" / "deeper" / "b.json"), "made its directory");
  EXPECT_THROW(FileStorage::ReadAll(File("missing.json")), std::runtime_error);
}

TEST_F(FileStorageTest, FailureBeforeTheRenameLeavesTheOldFile) {
  Write("Profile.json", "old progress");

  // The temporary cannot even be created.
  std::filesystem::create_directory(FileStorage::TemporaryPathFor(File("Profile.json")));
  EXPECT_THROW(FileStorage::WriteAtomically(File("Profile.json"), "new progress"), std::runtime_error);
  EXPECT_EQ(Read("Profile.json"), "old progress");
  std::filesystem::remove(FileStorage::TemporaryPathFor(File("Profile.json")));

  // The write stops half-way, as on a full disk.
  {
    FileSizeCap cap(4);
    EXPECT_THROW(FileStorage::WriteAtomically(File("Profile.json"), "new progress, too long for the cap"),
                 std::runtime_error);
  }
  EXPECT_EQ(Read("Profile.json"), "old progress");
  EXPECT_FALSE(std::filesystem::exists(FileStorage::TemporaryPathFor(File("Profile.json"))));
}

TEST_F(FileStorageTest, ProviderSaveThatFailsMidWriteKeepsTheOldFile) {
  Utils::Data::JsonDataProvider provider;
  Utils::Data::CharacterInfo info{"character_1", 150, 1.5f, "Character1"};
  ASSERT_TRUE(provider.Save(info, "Info", false));
  const std::string before = Read("Info.json");
  info.Material = std::string(200, 'x');
  {
    FileSizeCap cap(before.size());
    EXPECT_FALSE(provider.Save(info, "Info", false));
  }
  EXPECT_EQ(Read("Info.json"), before);
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
}

TEST_F(FileStorageTest, MoveAsideKeepsTheFileUnderADatedName) {
  Write("Profile.json", "damaged");
  auto aside = FileStorage::MoveAside(File("Profile.json"));
  ASSERT_TRUE(aside);
  EXPECT_FALSE(std::filesystem::exists(File("Profile.json")));
  EXPECT_TRUE(
      std::regex_match(aside->filename().string(), std::regex(R"(Profile\.json\.damaged-\d{8}-\d{6})")))
      << aside->filename();
  EXPECT_EQ(FileStorage::ReadAll(*aside), "damaged");
  auto warnings = LinesAt(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(aside->string()), std::string::npos) << warnings[0];

  // A second damaged file within the same second does not overwrite the first.
  Write("Profile.json", "damaged again");
  auto second = FileStorage::MoveAside(File("Profile.json"));
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *aside);
  EXPECT_EQ(FileStorage::ReadAll(*aside), "damaged");
  EXPECT_EQ(FileStorage::ReadAll(*second), "damaged again");

  ClearLog();
  EXPECT_FALSE(FileStorage::MoveAside(File("Profile.json")));
  EXPECT_TRUE(Lines().empty());
}
