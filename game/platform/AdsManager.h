#pragma once
// The one way into advertising: start-up calls Init, which installs the house-ad provider in
// Manager; the loading screen and the end-of-level panel call Manager->ShowRewardedAd(...).
#include "game/core/Singleton.h"
#include "game/platform/IAdsManager.h"

#include <memory>

namespace Services::Ads {

class AdsManager : public Game::Core::Singleton<AdsManager> {
public:
  static constexpr const char* QualifiedName = "Services.Ads.AdsManager";

  std::shared_ptr<IAdsManager> Manager;

  void Init();
};

} // namespace Services::Ads
