#pragma once
// The one way into analytics: a persistent singleton whose Manager is the game's analytics
// adapter, installed when the manager is made. Start-up initialises it once the analytics
// platform is ready; level ends send their statistics through it.
#include "game/core/Singleton.h"
#include "game/platform/IAnalyticsManager.h"

#include <memory>

namespace Services::Analytics {

class AnalyticsManager : public Game::Core::Singleton<AnalyticsManager> {
public:
  static constexpr const char* QualifiedName = "Services.Analytics.AnalyticsManager";

  AnalyticsManager();

  std::shared_ptr<IAnalyticsManager> Manager;
};

} // namespace Services::Analytics
