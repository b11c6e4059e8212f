/*
 * Rotates through a list of house ads and shows them in one overlay that is built on first use and
 * kept across scenes. Init loads the list and must run before a request can show anything; both
 * request methods end in Show, which picks the entry, moves the index on and passes the callbacks
 * to the view. When the view reports a broken clip, the manager drops that clip from its own list.
 */
#include "game/platform/LocalAdsManager.h"

#include "game/platform/LocalAdsView.h"
#include "game/services/LocalizationManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/ui/Sprite.h"
#include "engine/video/VideoClip.h"

namespace Services::Ads {

namespace {
// No localization manager or no current language counts as not Turkish, which selects the English
// picture.
bool IsTurkish() {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  const Utils::Localization::Language* language = localization ? localization->CurrentLanguage() : nullptr;
  return language && language->languageType == Utils::Localization::LanguageType::Turkish;
}
} // namespace

// The overlay can outlive this manager, and the handler captures the manager, so the subscription
// is ended here.
LocalAdsManager::~LocalAdsManager() { _clipFailed.Dispose(); }

void LocalAdsManager::Init() {
  _adsInfo.clear();
  auto asset = Engine::Resources::Load<AdsInfoObject>(AdsInfoPath);
  if (asset) _adsInfo = asset->AdsInfos;
  const bool turkish = IsTurkish();
  // The asset is not null inside the loop: the list has entries only if it loaded.
  for (AdsInfo& info : _adsInfo) info.Image = turkish ? asset->TurkishImage : asset->EnglishImage;
  if (_adsInfo.empty()) {
    // Requests then show nothing and call nothing, as for an ad closed before its end.
    Engine::Log::Warning("Ads: no house ads in \"{}\"; ad requests will show nothing", AdsInfoPath);
    _nextAdsIndex = 0;
    return;
  }
  _nextAdsIndex = Engine::Random::Range(0, static_cast<int>(_adsInfo.size()));
}

void LocalAdsManager::ShowRewardedAd(AdCallback finished, AdCallback skipped, AdCallback failed) {
  Show(false, std::move(finished), std::move(skipped), std::move(failed));
}

void LocalAdsManager::ShowAd(AdCallback finished, AdCallback skipped, AdCallback failed) {
  Show(true, std::move(finished), std::move(skipped), std::move(failed));
}

void LocalAdsManager::ShowBanner() { Engine::Log::Error("Ads: ShowBanner is not implemented"); }
void LocalAdsManager::HideBanner() { Engine::Log::Error("Ads: HideBanner is not implemented"); }

LocalAdsView* LocalAdsManager::EnsureView() {
  if (auto* view = _adsView.Get()) return view;
  Engine::GameObject* source = Engine::Resources::LoadTemplate(LocalAdsView::TemplatePath);
  if (!source) return nullptr;
  Engine::GameObject* copy = Engine::Instantiate(source);
  LocalAdsView* view = copy ? copy->GetComponent<LocalAdsView>() : nullptr;
  if (!view) {
    Engine::Log::Error("Ads: the template \"{}\" has no LocalAdsView", LocalAdsView::TemplatePath);
    if (copy) Engine::Destroy(copy);
    return nullptr;
  }
  Engine::DontDestroyOnLoad(copy);
  _adsView = view;
  // The index check covers a later Init that loads a shorter list while an ad is still showing.
  _clipFailed = view->ClipFailed.Subscribe([this] {
    // The clip stays out for the rest of the run; the entry plays as an image-only ad.
    if (_showingIndex >= 0 && _showingIndex < static_cast<int>(_adsInfo.size()))
      _adsInfo[_showingIndex].Clip.reset();
  });
  return view;
}

void LocalAdsManager::Show(bool skippable, AdCallback finished, AdCallback skipped, AdCallback failed) {
  if (_adsInfo.empty()) return;
  LocalAdsView* view = EnsureView();
  if (!view) return;
  // Recorded before the view starts, because the clip-failure handler uses it to find the entry.
  // With three ads and next index 2, entry 2 is shown and the index wraps to 0.
  _showingIndex = _nextAdsIndex;
  _nextAdsIndex = (_nextAdsIndex + 1) % static_cast<int>(_adsInfo.size());
  const AdsInfo& ad = _adsInfo[_showingIndex];
  view->Show(ad.Clip, ad.Image, ad.Color, ad.Position, ad.FallbackImageDuration, skippable,
             std::move(finished), std::move(skipped), std::move(failed));
}

} // namespace Services::Ads
