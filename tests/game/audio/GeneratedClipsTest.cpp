// The sounds synthesised by the build (tools/soundgen): every clip type has one that decodes, is
// audible and has a length that fits its use, and the variants of a group differ audibly.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "game/audio/ClipType.h"

namespace {

using Audio::ClipType;

struct Decoded {
  bool Opened = false;
  int Channels = 0;
  int SampleRate = 0;
  std::vector<float> Samples;
  // Gives seconds when there is one channel, which the decoding test expects: 22050 samples at
  // 22050 Hz are 1 s. A clip that did not open has rate 0 and yields 0 instead of a division by
  // zero.
  double Seconds() const { return SampleRate ? static_cast<double>(Samples.size()) / SampleRate : 0; }
};

// The clip path carries no extension, so it is added here; None has an empty path and therefore no
// file to look for.
std::string FileOf(ClipType type) {
  return std::string(QUIVER_GENERATED_ASSETS_DIR) + "/" + std::string(Audio::ClipTypePath(type)) + ".wav";
}

// Decodes each file once per test process. The returned reference stays valid while later clips
// load, because std::map does not move its elements on insertion.
const Decoded& Load(ClipType type) {
  static std::map<ClipType, Decoded> cache;
  // The entry is inserted before the file is opened, so a failure is cached too: later calls get
  // the same record with Opened still false and no samples.
  auto [it, inserted] = cache.try_emplace(type);
  if (!inserted) return it->second;
  SF_INFO info{};
  SNDFILE* file = sf_open(FileOf(type).c_str(), SFM_READ, &info);
  if (!file) return it->second;
  Decoded& clip = it->second;
  clip.Opened = true;
  clip.Channels = info.channels;
  clip.SampleRate = info.samplerate;
  // The buffer must hold frames times channels floats before the read, since sf_readf_float counts
  // in frames.
  clip.Samples.resize(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t read = sf_readf_float(file, clip.Samples.data(), info.frames);
  // Cut to what was really decoded, so a file shorter than its header claims does not gain
  // trailing zeros that would alter its length and loudness.
  clip.Samples.resize(static_cast<size_t>(read * info.channels));
  sf_close(file);
  return clip;
}

enum class Use { Effect, Loop, Music };

// A type that is not listed counts as an effect and must then last between 0.05 and 5 seconds, so
// a new loop or music track needs its own case here.
Use UseOf(ClipType type) {
  switch (type) {
  case ClipType::MusicMenu:
  case ClipType::MusicWar:
    return Use::Music;
  case ClipType::ObaAmbient:
  case ClipType::CastleAmbient:
  case ClipType::CastleIndoorAmbient:
  case ClipType::FlameArrow:
    return Use::Loop;
  default:
    return Use::Effect;
  }
}

// None is left out because it has no sound to decode.
std::vector<ClipType> SoundingTypes() {
  std::vector<ClipType> types;
  for (ClipType type : Audio::AllClipTypes())
    if (type != ClipType::None) types.push_back(type);
  return types;
}

class GeneratedClip : public testing::TestWithParam<ClipType> {};

TEST_P(GeneratedClip, DecodesAsAnAudibleMonoClipOfPlausibleLength) {
  const ClipType type = GetParam();
  const Decoded& clip = Load(type);
  // This must stop the test, as the checks below mean nothing on an empty clip.
  ASSERT_TRUE(clip.Opened) << "cannot decode " << FileOf(type);
  EXPECT_EQ(clip.Channels, 1);
  EXPECT_TRUE(clip.SampleRate == 22050 || clip.SampleRate == 44100) << clip.SampleRate;

  const double seconds = clip.Seconds();
  switch (UseOf(type)) {
  case Use::Music:
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 120.0);
    break;
  case Use::Loop:
    EXPECT_GE(seconds, 2.0);
    EXPECT_LE(seconds, 60.0);
    break;
  case Use::Effect:
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 5.0);
    break;
  }

  double energy = 0, peak = 0;
  for (float s : clip.Samples) {
    // Checked before the sums because std::max(peak, NaN) returns peak, so a NaN sample would
    // leave no trace in the peak.
    ASSERT_TRUE(std::isfinite(s));
    energy += static_cast<double>(s) * s;
    peak = std::max(peak, static_cast<double>(std::abs(s)));
  }
  // Root mean square over the whole clip, so long silence around a short sound lowers it. A clip
  // without samples gives 0 and fails the next check instead of dividing by zero.
  const double rms = clip.Samples.empty() ? 0 : std::sqrt(energy / clip.Samples.size());
  EXPECT_GT(rms, 0.01) << "too quiet (RMS " << rms << ")";
  // RMS catches a clip that is faint overall and this catches one without a clear peak; the upper
  // bound of 1.0 is full scale for float samples.
  EXPECT_GT(peak, 0.2);
  EXPECT_LE(peak, 1.0);
}

INSTANTIATE_TEST_SUITE_P(EveryClipType, GeneratedClip, testing::ValuesIn(SoundingTypes()),
                         [](const testing::TestParamInfo<ClipType>& info) {
                           // Names each case after its clip, so the name must be unique and hold
                           // only characters that googletest accepts.
                           return std::string(Audio::ClipTypeName(info.param));
                         });

// Loudness-free spectral shape: energy in log-spaced bands (dB), less the mean over the bands.
std::vector<double> BandProfile(const Decoded& clip) {
  constexpr int bands = 24;
  std::vector<double> profile(bands);
  for (int b = 0; b < bands; ++b) {
    // Neighbouring centres are a factor of 80^(1/23), about 1.21, apart, while a third of an
    // octave is about 1.26, so the bands overlap slightly and leave no holes. The top centre stays
    // below half of 22050 Hz, the lower of the two accepted rates.
    const double centre = 100.0 * std::pow(80.0, b / (bands - 1.0)); // 100 Hz .. 8 kHz
    // Bandpass biquad, a third of an octave wide.
    const double w = 2 * std::numbers::pi * centre / clip.SampleRate;
    // The factor log(2)/6 is half of log(2) times the width of one third of an octave; w / sin(w)
    // corrects for the way the digital filter squeezes high frequencies.
    const double alpha = std::sin(w) * std::sinh(std::log(2.0) / 6 * w / std::sin(w));
    const double a0 = 1 + alpha;
    const double b0 = alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    // The filter state starts afresh for each band. The tiny starting energy keeps log10 finite: a
    // silent band gives -120 dB.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, energy = 1e-12;
    for (float x : clip.Samples) {
      // There is no x1 term because the middle feed-forward coefficient of this bandpass is zero;
      // x1 is kept only to become x2 on the next sample.
      const double y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
      // The older value must be overwritten first, or both delays would hold the newest sample.
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      energy += y * y;
    }
    profile[b] = 10 * std::log10(energy);
  }
  double mean = 0;
  for (double p : profile) mean += p / bands;
  // A clip at twice the amplitude adds about 6 dB to every band and to the mean, so the
  // subtraction cancels it. Total length cancels in the same way for a steady sound.
  for (double& p : profile) p -= mean;
  return profile;
}

// Root mean square difference in dB; both profiles must have the same number of bands. If half the
// bands differ by +2 dB and half by -2 dB, the result is 2.
double ProfileDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / a.size());
}

// Compares the waveforms sample by sample from the start, over the shorter length. The result is
// near 1 for the same wave at any gain and near -1 for an inverted one, which is why the caller
// takes the absolute value. A copy shifted in time may score low.
double Correlation(const Decoded& a, const Decoded& b) {
  const size_t n = std::min(a.Samples.size(), b.Samples.size());
  double ab = 0, aa = 1e-12, bb = 1e-12;
  for (size_t i = 0; i < n; ++i) {
    ab += static_cast<double>(a.Samples[i]) * b.Samples[i];
    aa += static_cast<double>(a.Samples[i]) * a.Samples[i];
    bb += static_cast<double>(b.Samples[i]) * b.Samples[i];
  }
  return ab / std::sqrt(aa * bb);
}

// Describes Count clip types with consecutive numbers beginning at First, so it relies on the
// numbering of ClipType staying unbroken within a group.
struct VariantGroup {
  const char* Name;
  ClipType First;
  int Count;
};

class ClipVariants : public testing::TestWithParam<VariantGroup> {};

// Siblings must not be copies, nor the same sound with only another random seed: each differs
// from every other in length or in spectral shape. (Another seed alone moves the profile by
// about 1 dB at most; siblings of one length sit 2.5 dB or more apart.)
TEST_P(ClipVariants, EachSoundsDifferentFromItsSiblings) {
  const VariantGroup group = GetParam();
  for (int i = 0; i < group.Count; ++i) {
    // Starting at i + 1 visits each pair once and skips comparing a clip with itself: nine Death
    // clips make 36 pairs.
    for (int j = i + 1; j < group.Count; ++j) {
      const auto typeA = static_cast<ClipType>(static_cast<int>(group.First) + i);
      const auto typeB = static_cast<ClipType>(static_cast<int>(group.First) + j);
      const Decoded& a = Load(typeA);
      const Decoded& b = Load(typeB);
      // Stops here because a clip that did not open lasts 0 seconds and would spoil the length
      // ratio below.
      ASSERT_TRUE(a.Opened && b.Opened);
      const std::string pair =
          std::string(Audio::ClipTypeName(typeA)) + " / " + std::string(Audio::ClipTypeName(typeB));
      EXPECT_NE(a.Samples, b.Samples) << pair;
      EXPECT_LT(std::abs(Correlation(a, b)), 0.9) << pair;
      // Longer over shorter, so the ratio is at least 1 whichever comes first: 1.06 s against 1.00
      // s passes on length alone, 1.04 s needs a spectral difference.
      const double lengthRatio = std::max(a.Seconds(), b.Seconds()) / std::min(a.Seconds(), b.Seconds());
      const double distance = ProfileDistance(BandProfile(a), BandProfile(b));
      EXPECT_TRUE(lengthRatio > 1.05 || distance > 2.0)
          << pair << ": lengths " << a.Seconds() << " and " << b.Seconds() << " s, spectra " << distance
          << " dB apart";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, ClipVariants,
                         testing::Values(VariantGroup{"Death", ClipType::Death1, 9},
                                         VariantGroup{"ArrowWhoosh", ClipType::ArrowWhoosh1, 6},
                                         VariantGroup{"Pain", ClipType::Pain1, 5},
                                         VariantGroup{"MetalHit", ClipType::MetalHit1, 6},
                                         VariantGroup{"FleshHit", ClipType::FleshHit1, 6}),
                         [](const testing::TestParamInfo<VariantGroup>& info) {
                           return std::string(info.param.Name);
                         });

} // namespace
