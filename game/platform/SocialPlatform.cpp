/*
 * Keeps an initialised flag and an activation count for the process, both cleared by the
 * application's reset hook.
 */
#include "game/platform/SocialPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Services::Social {

namespace {
bool g_initialised = false;
int g_activations = 0;
const bool g_reset = [] {
  Engine::Application::RegisterResetHook([] {
    g_initialised = false;
    g_activations = 0;
  });
  return true;
}();
} // namespace

void SocialPlatform::Init(std::function<void()> onInitialised) {
  // Set before the callback, which runs inside this call, so IsInitialised already answers true
  // there.
  g_initialised = true;
  Engine::Log::Info("Social platform initialised (local)");
  if (onInitialised) onInitialised();
}

bool SocialPlatform::IsInitialised() { return g_initialised; }

void SocialPlatform::ActivateApp() {
  ++g_activations;
  Engine::Log::Info("Social platform: app activation reported");
}

int SocialPlatform::Activations() { return g_activations; }

} // namespace Services::Social
