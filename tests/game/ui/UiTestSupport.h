#pragma once

// Shared fixture of the menu tests: a fresh engine with a private data directory, the shipped
// scenes and string table, the stored language chosen, and helpers to find widgets and press them
// the way a finger does (through the event system, at the widget's centre).

#include "support/EngineTest.h"

#include "game/services/ApplicationConfig.h"
#include "game/services/DataManager.h"
#include "game/services/InterlevelData.h"
#include "game/services/JsonDataProvider.h"
#include "game/services/LocalizationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace UiTest {

class MenuFixture : public Tests::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    char pattern[] = "/tmp/quiver-menus-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Dir = pattern;
    Utils::Data::DataManager::SetPersistentDataPath(Dir);
    // A first run: the holder writes default settings and a new profile (and says so in the log).
    ASSERT_NE(Utils::Data::InterlevelData::Current(), nullptr);
    Log.Clear();
  }

  void TearDown() override {
    EngineTest::TearDown();
    Utils::Data::DataManager::SetPersistentDataPath("");
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
  }

  static Utils::Data::InterlevelData& Data() { return *Utils::Data::InterlevelData::Current(); }
  static Utils::Data::ApplicationConfig& Config() { return *Data().ApplicationConfig; }

  // Loads a shipped scene and lets its first frames run (panels start, fades settle).
  Engine::Scene* Open(const std::string& scene, int frames = 3) {
    Engine::Scene* s = LoadScene(scene);
    StepFrames(frames);
    return s;
  }

  static Engine::GameObject* Find(const std::string& pathSuffix) {
    Engine::GameObject* found = nullptr;
    Engine::Detail::ForEachObject(true, [&](Engine::GameObject* go) {
      std::string path = go->Name;
      for (auto* p = go->ParentObject(); p; p = p->ParentObject()) path = p->Name + "/" + path;
      if (path.size() >= pathSuffix.size() &&
          path.compare(path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
        found = go;
      return found != nullptr;
    });
    EXPECT_NE(found, nullptr) << pathSuffix;
    return found;
  }

  template <class T> static T* FindComponent(const std::string& pathSuffix) {
    Engine::GameObject* go = Find(pathSuffix);
    return go ? go->GetComponent<T>() : nullptr;
  }

  // A tap at the widget's centre: down, then up a frame later.
  static void Tap(const std::string& pathSuffix) {
    Engine::GameObject* go = Find(pathSuffix);
    ASSERT_NE(go, nullptr);
    const Engine::Vector2 centre = go->GetComponent<Engine::RectTransform>()->ScreenRect().center();
    Pointer(centre, Engine::PointerPhase::Down);
    StepFrames(1);
    Pointer(centre, Engine::PointerPhase::Up);
    StepFrames(1);
  }

  // A pointer event as the frame's input phase delivers it: a scene change it asks for happens at
  // the end of the next frame, not while the pressed button is still being called.
  static void Pointer(Engine::Vector2 position, Engine::PointerPhase phase) {
    Engine::SceneManager::SetInFrame(true);
    Engine::EventSystem::ProcessPointer(0, position, phase);
    Engine::SceneManager::SetInFrame(false);
  }

  // Frames until `done` holds (at most `limit`), giving the loader's reading thread a moment each
  // frame: background loads finish on the clock, not after a number of frames.
  template <class F> static bool StepUntil(F&& done, int limit = 3000) {
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      StepFrames(1);
    }
    return done();
  }

  // Lets the panels' fades (0.25 s delay and 0.25 s fade) and the menu's slide finish.
  static void Settle() { AdvanceRealTime(1.2); }

  std::string SettingsFileText() const {
    std::ifstream stream(Dir / "AppConfig.json");
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }

  std::filesystem::path Dir;
};

} // namespace UiTest
