#pragma once

// Log lines of the application services, written through the engine's log.

#include "engine/core/Log.h"

#include <string>
#include <string_view>

namespace Utils {

inline void LogInfo(std::string_view message) { Engine::Log::Info("{}", message); }
inline void LogWarning(std::string_view message) { Engine::Log::Warning("{}", message); }
inline void LogError(std::string_view message) { Engine::Log::Error("{}", message); }

} // namespace Utils
