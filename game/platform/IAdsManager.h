#pragma once
// What the game asks of an advertising provider. The loading screen and the end-of-level panel
// call it through AdsManager::Instance()->Manager. Every callback may be empty.
#include <functional>

namespace Services::Ads {

using AdCallback = std::function<void()>;

class IAdsManager {
public:
  virtual ~IAdsManager() = default;
  virtual void Init() = 0;
  // An ad the user must watch to its end (no skip button).
  virtual void ShowRewardedAd(AdCallback finished, AdCallback skipped, AdCallback failed) = 0;
  // An ad with a skip button.
  virtual void ShowAd(AdCallback finished, AdCallback skipped, AdCallback failed) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

} // namespace Services::Ads
