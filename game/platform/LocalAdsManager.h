#pragma once
// The house-ad provider: plays the ads of "Ads/AdsInfo" in turn, starting from a random one, in
// the LocalAdsView overlay. Banners are not supported.
#include "game/platform/AdsInfo.h"
#include "game/platform/IAdsManager.h"

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

#include <vector>

namespace Services::Ads {

class LocalAdsView;

class LocalAdsManager final : public IAdsManager {
public:
  static constexpr const char* AdsInfoPath = "Ads/AdsInfo";

  ~LocalAdsManager() override;

  void Init() override;
  void ShowRewardedAd(AdCallback finished, AdCallback skipped, AdCallback failed) override;
  void ShowAd(AdCallback finished, AdCallback skipped, AdCallback failed) override;
  void ShowBanner() override;
  void HideBanner() override;

  const std::vector<AdsInfo>& Ads() const { return _adsInfo; }
  int NextAdsIndex() const { return _nextAdsIndex; }
  // The overlay, once an ad has been shown.
  LocalAdsView* View() const { return _adsView.Get(); }

private:
  void Show(bool skippable, AdCallback finished, AdCallback skipped, AdCallback failed);
  LocalAdsView* EnsureView();

  std::vector<AdsInfo> _adsInfo;
  int _nextAdsIndex = 0;
  int _showingIndex = -1;
  Engine::Ref<LocalAdsView> _adsView;
  Engine::Disposable _clipFailed;
};

} // namespace Services::Ads
