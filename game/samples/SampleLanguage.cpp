/*
 * Applies a language on waking when the localization manager exists and has none current, starting
 * from the stored setting.
 */
#include "game/samples/SampleLanguage.h"

#include "game/services/InterlevelData.h"
#include "game/services/LocalizationManager.h"

#include "engine/assets/Reflect.h"

namespace Sandbox {

void SampleLanguage::Awake() {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  if (!localization || localization->CurrentLanguage()) return;
  auto* data = Utils::Data::InterlevelData::Current();
  // Missing interlevel data or configuration gives None, so StartLanguage still gets a value and
  // makes the final choice.
  const auto stored = data && data->ApplicationConfig ? data->ApplicationConfig->ApplicationLanguage
                                                      : Utils::Localization::LanguageType::None;
  localization->ChangeLanguage(Utils::Localization::LocalizationManager::StartLanguage(stored));
}

} // namespace Sandbox

QUIVER_TYPE(Sandbox::SampleLanguage, "Sandbox.SampleLanguage") { type.Base<Engine::Behaviour>(); }
