/*
 * Produces the stored records as JSON text for printing. Settings and Profile share Stored, which
 * starts the data holder first and then loads the file anew, so the output shows what is on disk
 * and not what is in memory. RunPrintCommand falls back to the holder's records when that load
 * gives nothing.
 */
#include "game/services/DataReports.h"

#include "game/services/DataManager.h"
#include "game/services/InterlevelData.h"

#include <iostream>

namespace Utils::Data {

namespace {

// Start-up as in play: reads, mends or creates both files.
InterlevelData* StartHolder() { return InterlevelData::Instance(); }

template <class T> std::optional<std::string> Stored(FileType type, bool decrypt) {
  if (StartHolder() == nullptr) return std::nullopt;
  auto provider = DataManager::CurrentProvider();
  if (!provider) return std::nullopt;
  auto stored = provider->Load<T>(DataManager::FileName(type), decrypt);
  if (!stored) return std::nullopt;
  return ToJson(*stored).dump(2);
}

// The result tells whether the stored text was printed; without a holder record either, a
// default-built T is shown.
template <class T>
bool Print(std::ostream& out, const std::optional<std::string>& stored, const std::shared_ptr<T>& inMemory) {
  if (stored) {
    out << *stored << '\n';
    return true;
  }
  out << ToJson(inMemory ? *inMemory : T{}).dump(2) << '\n';
  return false;
}

} // namespace

std::optional<std::string> DataReports::Settings() {
  return Stored<ApplicationConfig>(FileType::AppConfig, false);
}

std::optional<std::string> DataReports::Profile() { return Stored<PlayerProfile>(FileType::Profile, true); }

int DataReports::RunPrintCommand(bool settings, bool profile, std::ostream& out) {
  InterlevelData* holder = StartHolder();
  int exitCode = 0;
  // Print runs before exitCode is set, so a failed settings record does not keep the profile from
  // being printed.
  if (settings && !Print(out, Settings(), holder ? holder->ApplicationConfig : nullptr)) exitCode = 1;
  if (profile && !Print(out, Profile(), holder ? holder->Profile : nullptr)) exitCode = 1;
  out.flush();
  return exitCode;
}

int DataReports::RunPrintCommand(bool settings, bool profile) {
  return RunPrintCommand(settings, profile, std::cout);
}

} // namespace Utils::Data
