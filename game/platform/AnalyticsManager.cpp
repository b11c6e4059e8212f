/*
 * Creates the adapter in the constructor, so Manager is set before Init is called, and registers
 * the class for reflection.
 */
#include "game/platform/AnalyticsManager.h"

#include "game/platform/AnalyticsAdapter.h"

#include "engine/assets/Reflect.h"

QUIVER_TYPE(Services::Analytics::AnalyticsManager, "Services.Analytics.AnalyticsManager") {
  type.Base<Engine::Behaviour>();
}

namespace Services::Analytics {

AnalyticsManager::AnalyticsManager() : Manager(std::make_shared<AnalyticsAdapter>()) {}

} // namespace Services::Analytics
