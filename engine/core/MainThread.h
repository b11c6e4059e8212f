#pragma once
// Hands work from other threads (a finished background check, an upload result) to the main
// thread: posted callbacks run at the start of the next frame, in posting order.
#include <functional>

namespace Engine {

class MainThread {
public:
  // Safe from any thread.
  static void Post(std::function<void()> callback);
  // Runs what has been posted so far (the frame does this in its input phase; tests may call it).
  static void RunPosted();
  static int PendingCount();
};

} // namespace Engine
