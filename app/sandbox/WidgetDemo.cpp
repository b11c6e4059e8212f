/*
 * Hooks listeners to the widgets once, in Start, and afterwards acts only when one of them fires.
 * Each reference is tested before use, so a widget left unset merely drops its own effect.
 */
#include "app/sandbox/WidgetDemo.h"

#include "engine/assets/Reflect.h"

#include <fmt/format.h>

QUIVER_TYPE(Sandbox::WidgetDemo, "Sandbox.WidgetDemo") {
  type.Base<Engine::Behaviour>();
  type.Field("Play", &Sandbox::WidgetDemo::Play);
  type.Field("Clicks", &Sandbox::WidgetDemo::Clicks);
  type.Field("Level", &Sandbox::WidgetDemo::Level);
  type.Field("LevelLabel", &Sandbox::WidgetDemo::LevelLabel);
  type.Field("Ring", &Sandbox::WidgetDemo::Ring);
  type.Field("FireSwitch", &Sandbox::WidgetDemo::FireSwitch);
  type.Field("Fire", &Sandbox::WidgetDemo::Fire);
}

namespace Sandbox {

void WidgetDemo::Start() {
  if (Play)
    Play->OnClick.AddListener([this] {
      ++_clicks;
      if (Clicks) Clicks->SetText(fmt::format("Clicks: {}", _clicks));
    });
  if (Level) {
    Level->OnValueChanged.AddListener([this](float v) { ShowLevel(v); });
    // Shows the starting value, which would otherwise wait for the first change.
    ShowLevel(Level->Value());
  }
  if (FireSwitch)
    FireSwitch->OnValueChanged.AddListener([this](bool on) {
      if (Fire) Fire->SetActive(on);
    });
}

// The label drops the fraction, so 7.9 reads 7, while the ring takes the slider's normalized
// value.
void WidgetDemo::ShowLevel(float value) {
  if (LevelLabel) LevelLabel->SetText(fmt::format("Level: {}", static_cast<int>(value)));
  if (Ring && Level) Ring->SetFillAmount(Level->NormalizedValue());
}

} // namespace Sandbox
