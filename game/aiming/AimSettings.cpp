/*
 * Answers each settings query from the InterlevelData object's configuration, looked up anew on
 * every call, so changed settings count from the next query.
 */
#include "game/aiming/AimSettings.h"

#include "game/services/InterlevelData.h"

#include "engine/core/Instantiate.h"

namespace Game::Aim::AimSettings {

namespace {
// The holder keeps ownership; callers read the pointer at once and don't store it.
const Utils::Data::ApplicationConfig* Config() {
  auto* holder = Engine::FindObjectOfType<Utils::Data::InterlevelData>();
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
