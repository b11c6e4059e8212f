// The browser form of the start-up: no threads, so the analytics dependency check (a look at the
// data folder) runs on the main thread at the start of the next frame, after the menu's first one.
#include "game/boot/Entry.h"
#include "game/platform/AnalyticsPlatform.h"

#include "engine/core/MainThread.h"

namespace Game::Boot {

using Services::Analytics::AnalyticsPlatform;

void Entry::StartAnalytics() {
  AnalyticsPlatform::SetLogLevelDebug();
  Engine::MainThread::Post([] { OnDependenciesChecked(int(AnalyticsPlatform::CheckDependencies())); });
}

} // namespace Game::Boot
