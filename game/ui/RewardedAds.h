#pragma once

// The menus' side of the rewarded advertisement: the loading screen and the end-game panel ask
// through here, and the advertising service installs the function that really shows one. Without
// a service the request fails at once (the failure callback runs), so the menus carry on.

#include <functional>

namespace UI {

struct RewardedAdCallbacks {
  std::function<void()> Finished; // watched to the end
  std::function<void()> Skipped;
  std::function<void()> Failed;
};

class RewardedAds {
public:
  using Provider = std::function<void(RewardedAdCallbacks)>;

  static void Show(RewardedAdCallbacks callbacks);
  static void SetProvider(Provider provider);
  static bool HasProvider();
  // Requests made so far in this run (the summary counts them).
  static int RequestCount();
};

} // namespace UI
