#include "game/boot/Entry.h"

#include "game/platform/AdsManager.h"
#include "game/platform/AnalyticsManager.h"
#include "game/platform/AnalyticsPlatform.h"
#include "game/platform/CrashReportingManager.h"
#include "game/platform/MessagingManager.h"
#include "game/platform/SocialPlatform.h"
#include "game/services/InterlevelData.h"
#include "game/services/LocalizationManager.h"
#include "game/services/ScreenManager.h"
#include "game/ui/CharacterCatalogue.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/SceneManager.h"

QUIVER_TYPE(Game::Boot::Entry, "Game.Core.Entry") { type.Base<Engine::Behaviour>(); }

namespace Game::Boot {

using Services::Analytics::AnalyticsPlatform;
using Services::Analytics::DependencyStatus;

void Entry::Start() {
  // 1. The settings (reading the holder the first time loads the settings and the profile).
  auto* data = Utils::Data::InterlevelData::Instance();
  if (!data || !data->ApplicationConfig) {
    Engine::Log::Error("Boot: the settings are not available (the application is quitting)");
    return;
  }
  const Utils::Data::ApplicationConfig config = *data->ApplicationConfig;

  // 2. Graphics quality; the screen manager's first use fixes the native size and safe area.
  if (auto* screen = Utils::ScreenManager::Instance()) screen->SetQuality(config.Quality);
  // 3. Language.
  if (auto* localization = Utils::Localization::LocalizationManager::Instance())
    localization->ChangeLanguage(
        Utils::Localization::LocalizationManager::StartLanguage(config.ApplicationLanguage));
  // 4. The characters to choose from.
  UI::MainMenu::CharacterCatalogue::Instance();
  // 5. House ads.
  if (auto* ads = Services::Ads::AdsManager::Instance()) ads->Init();
  // 6. The social platform; its completion reports the app's activation.
  Services::Social::SocialPlatform::Init([] { Services::Social::SocialPlatform::ActivateApp(); });
  // 7. Push messages.
  if (auto* messaging = Services::Messaging::MessagingManager::Instance()) messaging->Init();
  // 8. Analytics: checked off the main thread; the menu does not wait for it.
  StartAnalytics();
  Engine::RunStats::Add("boot_completed");
  // 9. Straight to the main menu.
  Engine::SceneManager::LoadScene(MenuScene);
}

void Entry::OnDependenciesChecked(int statusValue) {
  const auto status = static_cast<DependencyStatus>(statusValue);
  if (status != DependencyStatus::Available) {
    Engine::Log::Error("Could not resolve all analytics dependencies: {}",
                       Services::Analytics::DependencyStatusName(status));
    return;
  }
  AnalyticsPlatform::CreateDefaultApp();
  Engine::Log::Info("Analytics platform is initialised");
  if (auto* crashes = Services::Analytics::CrashReportingManager::Instance()) crashes->Init();
  if (auto* analytics = Services::Analytics::AnalyticsManager::Instance())
    if (analytics->Manager) analytics->Manager->Init();
  Engine::RunStats::Add("analytics_ready");
}

} // namespace Game::Boot
