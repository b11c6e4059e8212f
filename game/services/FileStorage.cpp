#include "game/services/FileStorage.h"

#include "game/services/ServicesLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Utils::Data {

namespace {

std::runtime_error SystemFailure(const std::string& what, const std::filesystem::path& file, int error) {
  return std::runtime_error(what + " " + file.string() + ": " + std::strerror(error));
}

// Makes a finished rename survive a power loss as well; a failure here does not undo the save.
void SyncDirectory(const std::filesystem::path& directory) {
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

} // namespace

std::string FileStorage::ReadAll(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    throw FileNotFound("File not found: " + file.string());
  }
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > maxBytes) {
    throw std::runtime_error(file.filename().string() + " is " + std::to_string(size) + " bytes, over the " +
                             std::to_string(maxBytes) + " a data file may have");
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw SystemFailure("Could not open", file, errno);
  std::ostringstream text;
  text << stream.rdbuf();
  if (stream.bad()) throw SystemFailure("Could not read", file, errno);
  return text.str();
}

std::string FileStorage::TemporaryPrefixFor(const std::filesystem::path& file) {
  return file.string() + ".tmp-";
}

void FileStorage::RemoveStaleTemporaries(const std::filesystem::path& file,
                                         std::filesystem::file_time_type::duration olderThan) {
  // A bare file name has no parent, and an empty path cannot be listed.
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
  const std::string name = file.filename().string();
  const std::string prefix = name + ".tmp-";
  const std::string legacy = name + ".tmp";
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    // For "a.json" this accepts "a.json.tmp" and "a.json.tmp-Ab12Cd" but not "a.json.tmpx".
    if (entry != legacy && entry.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code statError;
    if (!it->is_regular_file(statError)) continue;
    const auto written = it->last_write_time(statError);
    // An entry whose age cannot be read is kept, as is one dated in the future, whose age comes
    // out negative.
    if (statError || now - written < olderThan) continue;
    if (std::filesystem::remove(it->path(), statError))
      LogInfo("Removed " + it->path().string() + ", left by a save that did not finish");
  }
}

void FileStorage::WriteAtomically(const std::filesystem::path& file, std::string_view text) {
  std::error_code ignored;
  // An error is ignored here because creating the temporary file then fails and reports the
  // reason.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);

  RemoveStaleTemporaries(file);

  // mkostemp creates the file exclusively under a name no other writer holds.
  std::string name = TemporaryPrefixFor(file) + "XXXXXX";
  // The six X are overwritten in place, so `temporary` can be set only after this call. Staying in
  // the target's directory keeps the later rename within one file system, where it can replace the
  // file in one step.
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw SystemFailure("Could not create a temporary file for", file, errno);
  const std::filesystem::path temporary = name;
  ::fchmod(fd, 0644); // mkostemp makes it private to the owner; the saved file is not

  auto fail = [&](const char* what) {
    // errno is saved first because close and unlink may change it. This helper closes `fd`, so it
    // serves only the steps before the regular close.
    int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return SystemFailure(what, temporary, error);
  };

  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    // write may take fewer bytes than offered: if 4096 of 10000 go out, the loop continues with
    // the remaining 5904. An interrupted call is simply repeated.
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw fail("Could not write");
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  // Must come before the rename; otherwise a power loss could leave the final name pointing at
  // content that never reached the disk.
  if (::fsync(fd) != 0) throw fail("Could not flush");
  // The descriptor is not closed again after a failure, since Linux has already released it and
  // the number may be in use elsewhere.
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    throw SystemFailure("Could not close", temporary, error);
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    throw SystemFailure("Could not replace", file, error);
  }
  SyncDirectory(file.parent_path());
}

std::optional<std::filesystem::path> FileStorage::MoveAside(const std::filesystem::path& file) {
  std::error_code error;
  // symlink_status does not follow links, so a link with a missing target still counts as existing
  // and is moved.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return std::nullopt;

  const std::string base = file.string() + ".damaged-" + TimeStamp();
  std::filesystem::path aside = base;
  // rename would silently replace an earlier kept file, so a free name is looked for first; a
  // second move within the same second gets "-2".
  for (int suffix = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++suffix) {
    aside = base + "-" + std::to_string(suffix);
  }
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    LogError("Could not move the unreadable file " + file.string() + " aside: " + std::strerror(errno));
    return std::nullopt;
  }
  LogWarning("Unreadable file " + file.string() + " kept as " + aside.string() +
             "; a fresh file replaces it");
  return aside;
}

} // namespace Utils::Data
