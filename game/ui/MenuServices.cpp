/*
 * Applies the stored language and quality when no language has been chosen yet. Awake then fits
 * the safe-area containers and records the area they were fitted to. Update compares that record
 * with the current area and fits again on a difference.
 */
#include "game/ui/MenuServices.h"

#include "game/services/InterlevelData.h"
#include "game/services/LocalizationManager.h"
#include "game/services/ScreenManager.h"

#include "engine/assets/Reflect.h"
#include "engine/device/Screen.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void MenuServices::Awake() {
  auto* holder = Utils::Data::InterlevelData::Current();
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  // A language already set means an earlier scene did this work, so neither language nor quality
  // is applied again.
  const bool firstScene = localization != nullptr && localization->CurrentLanguage() == nullptr;
  if (firstScene && holder != nullptr && holder->ApplicationConfig) {
    const auto config = holder->ApplicationConfig;
    localization->ChangeLanguage(
        Utils::Localization::LocalizationManager::StartLanguage(config->ApplicationLanguage));
    if (auto* screen = Utils::ScreenManager::Instance()) screen->SetQuality(config->Quality);
  }
  FitContainers();
}

void MenuServices::Update() {
  if (Engine::Screen::SafeArea() != _fittedSafeArea) {
    // The anchors are recalculated first, so that the containers are fitted to the new area.
    if (auto* screen = Utils::ScreenManager::Instance()) screen->CalculateSafeAreaAnchors();
    FitContainers();
  }
}

void MenuServices::FitContainers() {
  _fittedSafeArea = Engine::Screen::SafeArea();
  if (auto* screen = Utils::ScreenManager::Instance())
    for (auto& container : SafeAreaContainers)
      if (Engine::RectTransform* rect = container.Get()) screen->FitToSafeArea(*rect);
}

} // namespace UI

QUIVER_TYPE(UI::MenuServices, "UI.MenuServices") {
  type.Base<Engine::Behaviour>();
  type.Field("SafeAreaContainers", &UI::MenuServices::SafeAreaContainers);
}
