#include "game/core/MessageBus.h"

#include "engine/core/Application.h"

namespace Game::Core {

MessageHub& MessageBus::Hub() {
  static MessageHub hub;
  return hub;
}

MessageHub& InterlevelMessageBus::Hub() {
  static MessageHub hub;
  return hub;
}

namespace {
// A fresh engine (between tests, or a tool's restart) starts with empty buses.
const bool s_resetHook = [] {
  Engine::Application::RegisterResetHook([] {
    MessageBus::Clear();
    InterlevelMessageBus::Clear();
  });
  return true;
}();
} // namespace

} // namespace Game::Core
