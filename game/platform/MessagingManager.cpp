/*
 * Keeps one token handler and one message handler for the whole process and passes each delivery
 * to the matching one. Init installs a pair that logs; OnDestroy and the application's reset hook
 * replace both with null, and a delivery that finds no handler is dropped silently. One mutex
 * guards the pair.
 */
#include "game/platform/MessagingManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <mutex>

QUIVER_TYPE(Services::Messaging::MessagingManager, "Services.Messaging.MessagingManager") {
  type.Base<Engine::Behaviour>();
}

namespace Services::Messaging {

namespace {
struct Handlers {
  std::mutex Mutex;
  LocalMessagingService::TokenHandler OnToken;
  LocalMessagingService::MessageHandler OnMessage;
};
// A function-local static is built on first use, so the store is ready even for a call made during
// static initialisation.
Handlers& H() {
  static Handlers handlers;
  return handlers;
}
const bool g_reset = [] {
  Engine::Application::RegisterResetHook([] { LocalMessagingService::SetHandlers(nullptr, nullptr); });
  return true;
}();
} // namespace

void LocalMessagingService::SetHandlers(TokenHandler onToken, MessageHandler onMessage) {
  std::lock_guard lock(H().Mutex);
  H().OnToken = std::move(onToken);
  H().OnMessage = std::move(onMessage);
}

bool LocalMessagingService::HasHandlers() {
  std::lock_guard lock(H().Mutex);
  return H().OnToken && H().OnMessage;
}

void LocalMessagingService::DeliverToken(const std::string& token) {
  TokenHandler handler;
  {
    // The handler is copied under the lock and called after its release, so it may call
    // SetHandlers itself without deadlocking on the non-recursive mutex.
    std::lock_guard lock(H().Mutex);
    handler = H().OnToken;
  }
  if (handler) handler(token);
}

void LocalMessagingService::DeliverMessage(const std::string& from) {
  MessageHandler handler;
  {
    std::lock_guard lock(H().Mutex);
    handler = H().OnMessage;
  }
  if (handler) handler(from);
}

void MessagingManager::Init() {
  LocalMessagingService::SetHandlers(
      [](const std::string&) { Engine::Log::Info("Received Registration Token"); },
      [](const std::string& from) { Engine::Log::Info("Received a new message from: {}", from); });
}

void MessagingManager::OnDestroy() { LocalMessagingService::SetHandlers(nullptr, nullptr); }

} // namespace Services::Messaging
