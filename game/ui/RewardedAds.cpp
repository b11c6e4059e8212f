/*
 * Counts each request for a rewarded advertisement, makes its callbacks callable and hands them to
 * the one installed provider function. The reset hook clears only the counter; an installed
 * provider stays.
 */
#include "game/ui/RewardedAds.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"

namespace UI {

namespace {
// A function-local static is built on first use, so a provider can be installed even during static
// initialisation.
RewardedAds::Provider& CurrentProvider() {
  static RewardedAds::Provider provider;
  return provider;
}
int s_requests = 0;
const bool s_reset = [] {
  Engine::Application::RegisterResetHook([] { s_requests = 0; });
  return true;
}();
} // namespace

void RewardedAds::Show(RewardedAdCallbacks callbacks) {
  ++s_requests;
  Engine::RunStats::Add("rewarded_ad_requests");
  // Every callback is callable, so a service may call whichever fits.
  for (auto* callback : {&callbacks.Finished, &callbacks.Skipped, &callbacks.Failed})
    if (!*callback) *callback = [] {};
  if (CurrentProvider()) {
    // The callbacks are moved away here, so the failure path below must not run after it.
    CurrentProvider()(std::move(callbacks));
    return;
  }
  Engine::Log::Warning("No advertising service: the rewarded advertisement is not shown");
  callbacks.Failed();
}

void RewardedAds::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }
bool RewardedAds::HasProvider() { return static_cast<bool>(CurrentProvider()); }
int RewardedAds::RequestCount() { return s_requests; }

} // namespace UI
