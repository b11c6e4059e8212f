#include "game/core/LevelDataErrors.h"

#include "engine/assets/ReadContext.h"
#include "engine/core/RunStats.h"

namespace Game::Core {

void LevelDataErrors::Report(const std::string& text) {
  Engine::Log::Write(Engine::LogLevel::Error, text);
  Engine::RunStats::Add(CounterName);
}

// A scene or template file that does not read cleanly is a fault of the level's data too.
int64_t LevelDataErrors::Count() {
  return Engine::RunStats::Get(CounterName) + Engine::RunStats::Get(Engine::ReadContext::ErrorCounterName);
}

} // namespace Game::Core
