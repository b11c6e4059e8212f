#include "game/platform/AdsManager.h"

#include "game/platform/LocalAdsManager.h"

#include "engine/assets/Reflect.h"

QUIVER_TYPE(Services::Ads::AdsManager, "Services.Ads.AdsManager") { type.Base<Engine::Behaviour>(); }

namespace Services::Ads {

void AdsManager::Init() {
  Manager = std::make_shared<LocalAdsManager>();
  Manager->Init();
}

} // namespace Services::Ads
