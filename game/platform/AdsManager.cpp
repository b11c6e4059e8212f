#include "game/platform/AdsManager.h"

#include "game/platform/LocalAdsManager.h"
#include "game/ui/RewardedAds.h"

#include "engine/assets/Reflect.h"

QUIVER_TYPE(Services::Ads::AdsManager, "Services.Ads.AdsManager") { type.Base<Engine::Behaviour>(); }

namespace Services::Ads {

void AdsManager::Init() {
  Manager = std::make_shared<LocalAdsManager>();
  Manager->Init();
  // The loading screen and the end-of-level panel ask for rewarded ads through the menus' door.
  UI::RewardedAds::SetProvider([](UI::RewardedAdCallbacks callbacks) {
    auto* ads = AdsManager::Instance();
    if (!ads || !ads->Manager) {
      if (callbacks.Failed) callbacks.Failed();
      return;
    }
    ads->Manager->ShowRewardedAd(std::move(callbacks.Finished), std::move(callbacks.Skipped),
                                 std::move(callbacks.Failed));
  });
}

} // namespace Services::Ads
