#pragma once
// Work that may run off the main thread (a picture's decoding, a scene file's parsing): on a
// thread of its own where the platform has threads, else deferred to whoever first waits for the
// result. The browser build has no threads (no SharedArrayBuffer), so its work is always deferred.
#include <future>
#include <system_error>

namespace Engine::Background {

#ifdef QUIVER_WEB
inline constexpr bool HasThreads = false;
#else
inline constexpr bool HasThreads = true;
#endif

template <class Work> auto Start(Work work) {
  if constexpr (HasThreads) {
    try {
      return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
      // No thread to be had just now: the work runs when its result is first needed.
    }
  }
  return std::async(std::launch::deferred, work);
}

} // namespace Engine::Background
