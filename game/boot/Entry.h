#pragma once
// The start-up wiring, above every subsystem it starts.
// The one component of the boot scene "Boot": when the scene starts it applies the stored
// settings (quality, language), starts the platform services (characters, ads, social platform,
// push messages, analytics with its dependency check off the main thread) and switches straight
// to "MainMenu". The dependency check never holds up the menu; its answer initialises crash
// reporting and analytics whenever it comes.
#include "engine/core/Component.h"

namespace Game::Boot {

class Entry final : public Engine::Behaviour {
public:
  static constexpr const char* BootScene = "Boot";
  static constexpr const char* MenuScene = "MainMenu";

  void Start() override;

  // Step 8 on its own: the analytics platform's dependency check, whose answer initialises crash
  // reporting and analytics. A run that opens another scene than "Boot" starts only this. The
  // desktop runs the check on a thread of its own (EntryDesktop.cpp); the browser, which has no
  // threads, runs it on the main thread after the first frame (EntryWeb.cpp).
  static void StartAnalytics();
  // What the check's answer starts (run on the main thread).
  static void OnDependenciesChecked(int status);
};

} // namespace Game::Boot
