#include "game/aiming/AimSettings.h"

#include "game/services/InterlevelData.h"

#include "engine/core/Instantiate.h"

namespace Game::Aim::AimSettings {

namespace {
// The holder found last, kept while it lives and stays active: the controllers read the settings
// every frame.
const Utils::Data::ApplicationConfig* Config() {
  static Engine::Ref<Utils::Data::InterlevelData> cached;
  Utils::Data::InterlevelData* holder = cached.Get();
  if (!holder || holder->IsBeingDestroyed() || !holder->GetGameObject()->ActiveInHierarchy()) {
    holder = Engine::FindObjectOfType<Utils::Data::InterlevelData>();
    cached = holder;
  }
  return holder && holder->ApplicationConfig ? holder->ApplicationConfig.get() : nullptr;
}
} // namespace

float Sensitivity() {
  const auto* config = Config();
  return config ? config->Sensitivity : 1.0f;
}

bool ScrollEnabled() {
  const auto* config = Config();
  return config ? config->IsScrollEnabled : true;
}

std::optional<Utils::Data::ControllerType> ChosenController() {
  const auto* config = Config();
  if (!config) return std::nullopt;
  return config->ControllerType;
}

} // namespace Game::Aim::AimSettings
