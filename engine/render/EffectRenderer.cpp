/*
 * Keeps the enabled effect renderers in the order they were enabled: OnEnable appends, OnDisable
 * removes, and a reset hook registered during static initialisation empties the list that All
 * returns.
 */
#include "engine/render/EffectRenderer.h"

#include "engine/core/Application.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<EffectRenderer*>& Registry() {
  static std::vector<EffectRenderer*> effects;
  return effects;
}

const bool s_reset = [] {
  Application::RegisterResetHook([] { Registry().clear(); });
  return true;
}();
} // namespace

const std::vector<EffectRenderer*>& EffectRenderer::All() { return Registry(); }

void EffectRenderer::OnEnable() { Registry().push_back(this); }

void EffectRenderer::OnDisable() {
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace Engine
