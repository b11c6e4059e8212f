/*
 * Queues callbacks under a mutex and runs them in batches from the frame's input phase.
 */
#include "engine/core/MainThread.h"

#include "engine/core/Application.h"

#include <mutex>
#include <vector>

namespace Engine {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_posted;

// Registers at static initialization, so no explicit setup call is needed; a reset discards
// callbacks still waiting.
const bool g_registered = [] {
  Application::RegisterSystem(FramePhase::Input, 1000, &MainThread::RunPosted);
  Application::RegisterResetHook([] {
    std::lock_guard lock(g_mutex);
    g_posted.clear();
  });
  return true;
}();
} // namespace

void MainThread::Post(std::function<void()> callback) {
  std::lock_guard lock(g_mutex);
  g_posted.push_back(std::move(callback));
}

void MainThread::RunPosted() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    // Callbacks run after the lock is released, so they may call Post; what they post waits for
    // the next run.
    batch.swap(g_posted);
  }
  for (auto& callback : batch) callback();
}

int MainThread::PendingCount() {
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_posted.size());
}

} // namespace Engine
