/*
 * Plays a set number of ads in a row with nobody at the controls, counting those shown, finished
 * and skipped in the run statistics. Start shows the first; Update waits for an ad to complete,
 * then starts a timer that closes it and shows the next.
 */
#include "game/samples/AdsSandboxComponents.h"

#include "game/platform/AdsManager.h"
#include "game/platform/LocalAdsManager.h"
#include "game/platform/LocalAdsView.h"
#include "game/services/InterlevelData.h"
#include "game/services/LocalizationManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/RunStats.h"
#include "engine/rx/Scheduler.h"

QUIVER_TYPE(Sandbox::AdShowcase, "Sandbox.AdShowcase") {
  type.Base<Engine::Behaviour>();
  type.Field("Rewarded", &Sandbox::AdShowcase::Rewarded);
  type.Field("EndCardSeconds", &Sandbox::AdShowcase::EndCardSeconds);
  type.Field("Ads", &Sandbox::AdShowcase::Ads);
}

namespace Sandbox {

namespace {
// Null when the provider is not the local one or has no overlay yet.
Services::Ads::LocalAdsView* View() {
  auto* ads = Services::Ads::AdsManager::Instance();
  auto* local = ads ? dynamic_cast<Services::Ads::LocalAdsManager*>(ads->Manager.get()) : nullptr;
  return local ? local->View() : nullptr;
}
} // namespace

void AdShowcase::Start() {
  // The language the boot scene would have applied, so that the controls read in it.
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  auto* data = Utils::Data::InterlevelData::Instance();
  // A language that is already chosen is left alone.
  if (localization && !localization->CurrentLanguage() && data && data->ApplicationConfig)
    localization->ChangeLanguage(Utils::Localization::LocalizationManager::StartLanguage(
        data->ApplicationConfig->ApplicationLanguage));
  if (auto* ads = Services::Ads::AdsManager::Instance()) ads->Init();
  ShowNext();
}

// Counts the ad before asking for it. With Ads at 2, the third call finds _shown at 2 and returns,
// which ends the run.
void AdShowcase::ShowNext() {
  auto* ads = Services::Ads::AdsManager::Instance();
  if (!ads || !ads->Manager || _shown >= Ads) return;
  ++_shown;
  Engine::RunStats::Add("ads_shown");
  auto finished = [] { Engine::RunStats::Add("ads_finished"); };
  auto skipped = [] { Engine::RunStats::Add("ads_skipped"); };
  if (Rewarded)
    ads->Manager->ShowRewardedAd(finished, skipped, nullptr);
  else
    ads->Manager->ShowAd(finished, skipped, nullptr);
}

void AdShowcase::Update() {
  // Closes an ad whose end card has been up for a while, as a player would.
  auto* view = View();
  // The pending timer blocks a second one, as this test runs every frame.
  if (!view || !view->GetGameObject()->ActiveSelf() || !view->IsVideoCompleted() || !_closeTimer.IsDisposed())
    return;
  _closeTimer = Engine::Scheduler::Main().Timer(
      EndCardSeconds,
      [this] {
        // Looked up afresh, since the view may have gone during the wait. Close comes first
        // because it hides the overlay the next ad uses.
        if (auto* v = View()) v->Close();
        ShowNext();
      },
      Engine::TimeKind::Real);
}

// The timer's callback captures `this`.
void AdShowcase::OnDestroy() { _closeTimer.Dispose(); }

} // namespace Sandbox
