// The JSON providers: arbitrary bytes as the stored settings and profile files and as the packed
// designer tables. A record that loads must save to a text that loads back to the same text.

#include "FuzzSupport.h"

#include "game/services/ApplicationConfig.h"
#include "game/services/Language.h"
#include "game/services/PlayerProfile.h"
#include "game/services/ScenarioInventory.h"
#include "game/services/ScoreConfig.h"

namespace {

template <class T> void LoadAndRoundTrip(Fuzz::MemoryJsonProvider& provider, const std::string& text) {
  provider.Content = text;
  const auto loaded = provider.Load<T>("Record", false);
  if (!loaded) return;

  // One save normalises the text (key order, number forms, dropped keys); from then on it is fixed.
  const std::string saved = Utils::Data::ToJson(*loaded).dump(provider.Settings.Indent);
  provider.Content = saved;
  const auto reloaded = provider.Load<T>("Record", false);
  if (!reloaded) Fuzz::Fail("a saved record does not load again");
  if (Utils::Data::ToJson(*reloaded).dump(provider.Settings.Indent) != saved)
    Fuzz::Fail("a saved record loads back differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SetUpOnce();
  const std::string text = Fuzz::Text(data, size);
  Fuzz::MemoryJsonProvider provider;
  LoadAndRoundTrip<Utils::Data::ApplicationConfig>(provider, text);
  LoadAndRoundTrip<Utils::Data::PlayerProfile>(provider, text);
  LoadAndRoundTrip<Utils::Data::ScoreConfig>(provider, text);
  LoadAndRoundTrip<Utils::Data::ScenarioInventories>(provider, text);
  LoadAndRoundTrip<Utils::Localization::Localization>(provider, text);
  return 0;
}
