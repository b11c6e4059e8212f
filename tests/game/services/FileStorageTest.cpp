#include "ServicesTestSupport.h"

#include "game/services/CharacterInfo.h"
#include "game/services/FileStorage.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <regex>
#include <sys/resource.h>
#include <thread>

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

// Caps the descriptors this process may open, so that creating any file fails.
class OpenFileCap {
public:
  OpenFileCap() {
    ::getrlimit(RLIMIT_NOFILE, &_previous);
    rlimit capped = _previous;
    capped.rlim_cur = 0;
    ::setrlimit(RLIMIT_NOFILE, &capped);
  }
  ~OpenFileCap() { ::setrlimit(RLIMIT_NOFILE, &_previous); }

private:
  rlimit _previous{};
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
  {
    OpenFileCap cap;
    EXPECT_THROW(FileStorage::WriteAtomically(File("Profile.json"), "new progress"), std::runtime_error);
  }
  EXPECT_EQ(Read("Profile.json"), "old progress");

  // The write stops half-way, as on a full disk.
  {
    FileSizeCap cap(4);
    EXPECT_THROW(FileStorage::WriteAtomically(File("Profile.json"), "new progress, too long for the cap"),
                 std::runtime_error);
  }
  EXPECT_EQ(Read("Profile.json"), "old progress");
  EXPECT_EQ(FilesStartingWith("Profile.json"), (std::vector<std::string>{"Profile.json"}));
}

// Two writers saving the same file at once (two games sharing a data directory) each stage their
// text in a file of their own: every save succeeds and a reader only ever sees one whole text.
TEST_F(FileStorageTest, TwoWritersAtOnceNeverShareATemporaryFile) {
  const std::string texts[2] = {std::string(3000, 'a'), std::string(5000, 'b')};
  FileStorage::WriteAtomically(File("AppConfig.json"), texts[0]);
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0}, torn{0}, reads{0};
  std::thread reader([&] {
    while (!stop) {
      const std::string seen = FileStorage::ReadAll(File("AppConfig.json"));
      if (seen != texts[0] && seen != texts[1]) ++torn;
      ++reads;
    }
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < 2; ++w)
    writers.emplace_back([&, w] {
      for (int i = 0; i < 150; ++i) {
        try {
          FileStorage::WriteAtomically(File("AppConfig.json"), texts[w]);
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  for (auto& writer : writers) writer.join();
  while (reads == 0) std::this_thread::yield();
  stop = true;
  reader.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(FilesStartingWith("AppConfig.json"), (std::vector<std::string>{"AppConfig.json"}));
}

// A run killed while saving leaves its temporary behind; the next save clears the old ones and
// leaves a young one alone (another process may be writing it right now).
TEST_F(FileStorageTest, StaleTemporariesOfAKilledRunAreRemovedByTheNextSave) {
  Write("Profile.json.tmp-Ab3dE9", "left by a killed run");
  Write("Profile.json.tmp", "left by an older build");
  Write("Profile.json.tmp-young1", "being written elsewhere");
  Write("Profile.jsonx.tmp-Ab3dE9", "another file's");
  const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* old : {"Profile.json.tmp-Ab3dE9", "Profile.json.tmp", "Profile.jsonx.tmp-Ab3dE9"})
    std::filesystem::last_write_time(File(old), hourAgo);

  FileStorage::WriteAtomically(File("Profile.json"), "progress");
  EXPECT_EQ(
      FilesStartingWith("Profile.json"),
      (std::vector<std::string>{"Profile.json", "Profile.json.tmp-young1", "Profile.jsonx.tmp-Ab3dE9"}));
  EXPECT_EQ(Read("Profile.json"), "progress");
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
