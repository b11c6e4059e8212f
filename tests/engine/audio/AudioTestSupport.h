#pragma once
// Sounds and mixers made by the audio tests themselves, in a scratch folder that is an asset root
// for the whole test program: tones of exact lengths (as WAV or OGG) and mixer files.
#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/TestAudioBackend.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace AudioTests {

// Made on first use, removed when the test program ends.
inline const std::filesystem::path& ScratchRoot() {
  struct Scratch {
    std::filesystem::path Path;
    Scratch() {
      char pattern[] = "/tmp/quiver-audio-tests-XXXXXX";
      const char* made = ::mkdtemp(pattern);
      Path = made ? made : "/tmp/quiver-audio-tests";
      std::filesystem::create_directories(Path);
    }
    ~Scratch() {
      std::error_code ignored;
      std::filesystem::remove_all(Path, ignored);
    }
  };
  static const Scratch scratch;
  return scratch.Path;
}

// A mono tone at 22050 Hz of exactly `seconds` (rounded to whole samples), at "<root>/<path>.<ext>".
inline void WriteTone(const std::string& path, double seconds, bool ogg = false, double hz = 440.0) {
  const int rate = 22050;
  const auto frames = static_cast<sf_count_t>(std::lround(seconds * rate));
  std::vector<short> samples(static_cast<size_t>(frames));
  for (sf_count_t i = 0; i < frames; ++i)
    samples[static_cast<size_t>(i)] =
        static_cast<short>(12000.0 * std::sin(2.0 * 3.14159265358979 * hz * i / rate));
  const std::filesystem::path file = ScratchRoot() / (path + (ogg ? ".ogg" : ".wav"));
  std::filesystem::create_directories(file.parent_path());
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
  sf_writef_short(out, samples.data(), frames);
  sf_close(out);
}

inline void WriteText(const std::string& relative, const std::string& text) {
  const std::filesystem::path file = ScratchRoot() / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The engine test fixture with the scratch root and the simulated backend.
class AudioTest : public Tests::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Resources::AddRoot(ScratchRoot().string());
  }

  static Engine::TestAudioBackend& Backend() {
    Engine::TestAudioBackend* backend = Engine::AudioSystem::TestBackend();
    if (!backend) throw std::runtime_error("the audio tests need the simulated backend");
    return *backend;
  }

  static std::shared_ptr<Engine::AudioClip> Clip(const std::string& path) {
    return Engine::Resources::Load<Engine::AudioClip>(path);
  }
};

} // namespace AudioTests
