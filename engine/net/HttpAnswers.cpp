#include "engine/net/HttpAnswers.h"

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"

#include <mutex>
#include <unordered_map>

namespace Engine::HttpAnswers {

namespace {
struct Table {
  std::mutex Mutex;
  uint64_t Next = 1;
  std::unordered_map<uint64_t, HttpClient::Answer> Waiting;
};

Table& T() {
  static Table table;
  return table;
}

const bool g_reset = [] {
  // An engine reset drops every answer still due: whoever waited for them is gone.
  Application::RegisterResetHook([] {
    std::lock_guard lock(T().Mutex);
    T().Waiting.clear();
  });
  return true;
}();
} // namespace

uint64_t Add(HttpClient::Answer answer) {
  std::lock_guard lock(T().Mutex);
  const uint64_t id = T().Next++;
  T().Waiting.emplace(id, std::move(answer));
  return id;
}

void Complete(uint64_t id, HttpResponse response) {
  // Looked up again on the main thread: an Abandon between the two drops the answer as well.
  MainThread::Post([id, response = std::move(response)] {
    HttpClient::Answer answer;
    {
      std::lock_guard lock(T().Mutex);
      auto it = T().Waiting.find(id);
      if (it == T().Waiting.end()) return;
      answer = std::move(it->second);
      T().Waiting.erase(it);
    }
    if (answer) answer(response);
  });
}

void Abandon(uint64_t id) {
  std::lock_guard lock(T().Mutex);
  T().Waiting.erase(id);
}

int Count() {
  std::lock_guard lock(T().Mutex);
  return static_cast<int>(T().Waiting.size());
}

} // namespace Engine::HttpAnswers
