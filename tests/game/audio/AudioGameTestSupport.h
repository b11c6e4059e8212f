#pragma once
// The fixture of the audio manager tests: a fresh engine on the simulated backend, a scratch
// settings folder (so the manager's volumes come from a known settings file), and the game's
// generated clips.
#include "../../engine/audio/AudioTestSupport.h"

#include "game/audio/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Paths.h"

#include <filesystem>
#include <string>

namespace AudioTests {

class AudioManagerFixture : public Tests::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    char pattern[] = "/tmp/quiver-audio-data-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    DataDir = pattern;
    Engine::Paths::SetPersistentDataPath(DataDir.string());
  }

  void TearDown() override {
    EngineTest::TearDown();
    Engine::Paths::SetPersistentDataPath("");
    std::error_code ignored;
    std::filesystem::remove_all(DataDir, ignored);
  }

  // Settings the manager reads when it is created.
  void WriteSettings(float sfxVolume, float musicVolume) const {
    std::ofstream(DataDir / "AppConfig.json")
        << R"({"Quality": 1, "ControllerType": 0, "ApplicationLanguage": 0, "Sensitivity": 1.0, "SFXVolume": )"
        << sfxVolume << R"(, "MusicVolume": )" << musicVolume
        << R"(, "IsScrollEnabled": true, "IsVibrationEnabled": true, "AdsLevelCount": 0})";
  }

  static Audio::AudioManager& Manager() {
    Audio::AudioManager* manager = Audio::AudioManager::Instance();
    if (!manager) throw std::runtime_error("no audio manager");
    return *manager;
  }

  static Engine::TestAudioBackend& Backend() {
    Engine::TestAudioBackend* backend = Engine::AudioSystem::TestBackend();
    if (!backend) throw std::runtime_error("the audio tests need the simulated backend");
    return *backend;
  }

  static float Parameter(const std::string& name) {
    float decibels = 12345.0f;
    Manager().Mixer()->GetFloat(name, decibels);
    return decibels;
  }

  // Frames of 50 ms until `seconds` have passed.
  static void Wait(double seconds) { AdvanceRealTime(seconds, 0.05); }

  std::filesystem::path DataDir;
};

} // namespace AudioTests
