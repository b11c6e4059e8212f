// The desktop form of the start-up: the analytics dependency check runs off the main thread.
#include "game/boot/Entry.h"
#include "game/platform/AnalyticsPlatform.h"

namespace Game::Boot {

using Services::Analytics::AnalyticsPlatform;
using Services::Analytics::DependencyStatus;

void Entry::StartAnalytics() {
  AnalyticsPlatform::SetLogLevelDebug();
  AnalyticsPlatform::CheckDependenciesAsync(
      [](DependencyStatus status) { OnDependenciesChecked(int(status)); });
}

} // namespace Game::Boot
