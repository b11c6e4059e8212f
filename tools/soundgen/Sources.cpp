// The raw sources of the layers; the shared chain in Layers.cpp shapes them afterwards.
#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string>

#include "Layers.h"

namespace SoundGen {
namespace {

// Rounds exactly as Samples in Layers.cpp does, so source lengths and mixing positions agree.
size_t Count(double seconds, double rate) {
  return static_cast<size_t>(std::max(0.0, std::round(seconds * rate)));
}

// Rounds off the steps of saw and square waves so high notes do not alias.
double PolyBlep(double t, double dt) {
  // t is the phase since the jump and dt the phase step per sample. The correction runs from -1 at
  // the jump to 0 one sample later; with dt 0.1 and t 0.05 it is -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // The mirrored half, rising from 0 to 1 over the last sample before the jump. A dt of 0 enters
  // neither branch, so nothing is divided by zero.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

enum class WaveKind { Sine, Triangle, Saw, Square };

WaveKind WaveOf(const std::string& name) {
  if (name == "sine") return WaveKind::Sine;
  if (name == "triangle") return WaveKind::Triangle;
  if (name == "saw") return WaveKind::Saw;
  if (name == "square") return WaveKind::Square;
  throw std::runtime_error("unknown wave \"" + name + "\"");
}

// Expects p in [0, 1). The triangle has corners but no jumps, so it needs no step correction; it
// starts at 1 and reaches -1 at the half period.
double Wave(WaveKind wave, double p, double dt) {
  switch (wave) {
  case WaveKind::Sine:
    return std::sin(TwoPi * p);
  case WaveKind::Triangle:
    return 4.0 * std::abs(p - 0.5) - 1.0;
  case WaveKind::Saw:
    // The saw drops at the wrap, so the correction is subtracted; at p = 0 the result is 0, midway
    // through the drop.
    return 2.0 * p - 1.0 - PolyBlep(p, dt);
  case WaveKind::Square: {
    // The square rises at phase 0 and falls at 0.5. Shifting the phase by half a period puts the
    // falling edge at 0, where PolyBlep can correct it with the opposite sign.
    const double q = p + 0.5 - std::floor(p + 0.5);
    return (p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(q, dt);
  }
  }
  return 0.0;
}

NoiseColour ColourOf(const std::string& name) {
  if (name == "white") return NoiseColour::White;
  if (name == "pink") return NoiseColour::Pink;
  if (name == "brown") return NoiseColour::Brown;
  throw std::runtime_error("unknown noise colour \"" + name + "\"");
}

// Formants of an adult voice (F1, F2, F3) for the vowels a death cry or grunt glides through.
const std::map<std::string, std::array<double, 3>>& Vowels() {
  static const std::map<std::string, std::array<double, 3>> table = {
      {"a", {730, 1090, 2440}},  {"e", {530, 1840, 2480}},  {"i", {270, 2290, 3010}},
      {"o", {570, 840, 2410}},   {"u", {300, 870, 2240}},   {"ae", {660, 1720, 2410}},
      {"uh", {520, 1190, 2390}}, {"er", {490, 1350, 1690}}, {"aw", {640, 920, 2500}}};
  return table;
}

// Names and frequency triples in Hz can be mixed within one list, since both end up as the same
// three numbers.
std::array<double, 3> VowelFormants(const Json& entry) {
  if (entry.is_string()) {
    auto it = Vowels().find(entry.get<std::string>());
    if (it == Vowels().end()) throw std::runtime_error("unknown vowel \"" + entry.get<std::string>() + "\"");
    return it->second;
  }
  if (entry.is_array() && entry.size() == 3)
    return {entry[0].get<double>(), entry[1].get<double>(), entry[2].get<double>()};
  throw std::runtime_error("a vowel is a name or [F1, F2, F3]");
}

// Derivative of a smooth glottal pulse (rising for 40 % of the period, closing in 16 %).
double GlottalFlow(double p) {
  // Returns the flow itself; RenderVoice takes the differences. Both pieces equal 1 at phase 0.4
  // and the fall reaches 0 at 0.56, so the flow has no jumps, and the rest of the period is
  // silent.
  constexpr double rise = 0.4, fall = 0.16;
  if (p < rise) return 0.5 * (1.0 - std::cos(std::numbers::pi * p / rise));
  if (p < rise + fall) return std::cos(0.5 * std::numbers::pi * (p - rise) / fall);
  return 0.0;
}

} // namespace

Signal RenderNoise(const Json& params, const RenderContext& ctx, double total) {
  // Each random stream in the sources mixes in its own small number, 1 to 6, so that noise,
  // detuning and jitter do not share a sequence under one seed.
  NoiseSource noise(MixSeed(ctx.Seed, 1), ColourOf(params.value("colour", std::string("white"))));
  Signal out(Count(total, ctx.SampleRate));
  for (double& s : out) s = noise.Next();
  return out;
}

Signal RenderTone(const Json& params, const RenderContext& ctx, double length, double total) {
  const double rate = ctx.SampleRate;
  const WaveKind wave = WaveOf(params.value("wave", std::string("sine")));
  const Curve freq = CurveParam(params, "freq", 440).Scaled(ctx.Pitch);
  const int voices = std::clamp(static_cast<int>(NumberParam(params, "voices", 1)), 1, 8);
  const double spread = NumberParam(params, "spread", 0); // cents between outermost voices
  const Json vibrato = params.value("vibrato", Json::object());
  const double vibRate = NumberParam(vibrato, "rate", 5), vibDepth = NumberParam(vibrato, "depth", 0);
  const Json fm = params.value("fm", Json::object());
  const double fmRatio = NumberParam(fm, "ratio", 1);
  const Curve fmIndex = CurveParam(fm, "index", 0);

  Rng rng(MixSeed(ctx.Seed, 2));
  std::vector<double> phase(voices), detune(voices);
  for (int v = 0; v < voices; ++v) {
    // Random phases keep stacked voices from starting in step. A lone voice starts at 0, so an
    // unmodulated sine begins without a click.
    phase[v] = voices > 1 ? rng.Uniform() : 0.0;
    // Spaces the voices evenly around the pitch: three voices with a spread of 20 sit at -10, 0
    // and +10 cents. A single voice would divide by zero, so it takes 0.
    const double offset = voices > 1 ? (static_cast<double>(v) / (voices - 1) - 0.5) : 0.0;
    detune[v] = std::exp2(offset * spread / 1200.0);
  }
  double modPhase = 0;
  Signal out(Count(total, rate));
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = std::min(1.0, t / length);
    // Vibrato depth is in semitones, applied as a ratio so it sounds equally wide at any pitch.
    const double base = freq.At(f) * std::exp2(vibDepth * std::sin(TwoPi * vibRate * t) / 12.0);
    const double index = fmIndex.At(f);
    const double mod = index > 0 ? index * std::sin(TwoPi * modPhase) : 0.0;
    // The modulator follows the swept and vibrated pitch, which keeps its ratio to the carrier and
    // so the timbre steady.
    modPhase += base * fmRatio / rate;
    modPhase -= std::floor(modPhase);
    double sum = 0;
    for (int v = 0; v < voices; ++v) {
      // Capping the step at half a period limits the voice to half the sample rate and keeps the
      // two PolyBlep zones from overlapping.
      const double dt = std::min(0.5, base * detune[v] / rate);
      // The modulation is in radians, hence the division. It shifts a copy of the phase, so it
      // never builds up in the running one, and floor also wraps negative values.
      double p = phase[v] + mod / TwoPi;
      p -= std::floor(p);
      sum += Wave(wave, p, dt);
      phase[v] += dt;
      phase[v] -= std::floor(phase[v]);
    }
    // Averaging keeps the level from growing with the number of voices.
    out[i] = sum / voices;
  }
  return out;
}

// A plucked or struck string as decaying harmonics: bright at first, mellowing as the upper
// partials die faster. A stiff string stretches its partials ("inharmonicity").
Signal RenderString(const Json& params, const RenderContext& ctx, double length, double total) {
  const double rate = ctx.SampleRate;
  const Curve freq = CurveParam(params, "freq", 110).Scaled(ctx.Pitch);
  const int harmonics = std::clamp(static_cast<int>(NumberParam(params, "harmonics", 16)), 1, 64);
  const double brightness = NumberParam(params, "brightness", 1.0);
  const double decay = std::max(1e-3, NumberParam(params, "decay", 0.5));
  const double damping = NumberParam(params, "damping", 0.5);
  const double stiffness = NumberParam(params, "inharmonicity", 0.0);
  Signal out(Count(total, rate), 0.0);
  std::vector<double> fundamental(out.size());
  for (size_t i = 0; i < out.size(); ++i)
    fundamental[i] = freq.At(std::min(1.0, static_cast<double>(i) / rate / length));
  // Exact comparison is enough: a constant curve returns its stored value, and a sweep between
  // equal positive ends multiplies by exactly 1.
  const bool steady =
      std::all_of(fundamental.begin(), fundamental.end(), [&](double f) { return f == fundamental.front(); });
  for (int n = 1; n <= harmonics; ++n) {
    // With stiffness 0.001 the tenth partial sounds at about 10.49 times the fundamental instead
    // of 10.
    const double stretch = n * std::sqrt(1.0 + stiffness * n * n);
    // Gives the level's factor per sample. With damping 0.5 the fifth partial dies three times as
    // fast as the first, whose time constant is "decay" seconds.
    const double fall = std::exp(-(1.0 + damping * (n - 1)) / (decay * rate));
    double level = 1.0 / std::pow(n, brightness);
    if (steady) {
      // A fixed pitch rotates one phasor per partial instead of calling sin every sample.
      const double w = TwoPi * fundamental.front() * stretch / rate;
      // Partials near half the sample rate would alias. Stiffness of zero or more only raises
      // later partials, so the whole loop can end here.
      if (w >= TwoPi * 0.45) break;
      const double cw = std::cos(w), sw = std::sin(w);
      double re = 1, im = 0;
      for (size_t i = 0; i < out.size() && level > 1e-6; ++i) {
        out[i] += level * im;
        // The new real part waits in nre because the next line still needs the old one.
        const double nre = re * cw - im * sw;
        im = re * sw + im * cw;
        re = nre;
        level *= fall;
      }
      continue;
    }
    double phase = 0;
    // Stops once the partial has faded to a millionth of full scale. Summing phase rather than
    // computing it from time lets the pitch glide without jumps.
    for (size_t i = 0; i < out.size() && level > 1e-6; ++i) {
      const double f = fundamental[i] * stretch;
      // Ends this partial for good, even if the sweep later comes back down.
      if (f >= rate * 0.45) break;
      out[i] += level * std::sin(TwoPi * phase);
      phase += f / rate;
      phase -= std::floor(phase);
      level *= fall;
    }
  }
  return out;
}

// Struck bodies as a sum of damped resonant modes [ratio, decay, amplitude]; "jitter" moves
// each mode a little at random so two strikes of one recipe with other seeds differ.
Signal RenderModal(const Json& params, const RenderContext& ctx, double /*length*/, double total) {
  const double rate = ctx.SampleRate;
  // Only the curve's first value is used, so a frequency sweep does not bend the modes.
  const double base = CurveParam(params, "freq", 440).First() * ctx.Pitch;
  const double jitter = NumberParam(params, "jitter", 0);
  const Json& modes = params.at("modes");
  Rng rng(MixSeed(ctx.Seed, 3));
  Signal out(Count(total, rate), 0.0);
  for (const Json& mode : modes) {
    if (!mode.is_array() || mode.size() != 3) throw std::runtime_error("a mode is [ratio, decay, amplitude]");
    // Both random draws happen before the range check below, so skipping a mode that is too high
    // leaves the jitter of later modes unchanged.
    const double f = base * mode[0].get<double>() * (1.0 + jitter * rng.Bipolar());
    const double tau = std::max(1e-4, mode[1].get<double>() * (1.0 + 0.5 * jitter * rng.Bipolar()));
    const double amp = mode[2].get<double>();
    // Modes may come in any order, so a high one is skipped and the rest still play.
    if (f >= rate * 0.45) continue;
    // The level falls to about 37 percent after tau seconds.
    const double w = TwoPi * f / rate, fall = std::exp(-1.0 / (tau * rate));
    // A rotating phasor with a decaying length: one complex multiply per sample.
    double re = 1, im = 0, level = amp;
    const double cw = std::cos(w), sw = std::sin(w);
    for (double& s : out) {
      s += level * im;
      const double nre = re * cw - im * sw;
      im = re * sw + im * cw;
      re = nre;
      level *= fall;
    }
  }
  return out;
}

// A voice: glottal pulses at pitch "f0" (with jitter, shimmer and an optional growl that
// halves every other pulse) and breath noise, through formant resonators that glide across
// "vowels". "formantShift" scales the throat: below 1 a bigger man, above 1 a smaller one.
Signal RenderVoice(const Json& params, const RenderContext& ctx, double length, double total) {
  const double rate = ctx.SampleRate;
  const Curve f0 = CurveParam(params, "f0", 140).Scaled(ctx.Pitch);
  const double shift = NumberParam(params, "formantShift", 1.0);
  const double breath = NumberParam(params, "breath", 0.1);
  const double jitter = NumberParam(params, "jitter", 0.02);
  const double shimmer = NumberParam(params, "shimmer", 0.1);
  const double growl = NumberParam(params, "growl", 0.0);
  const Json vowelList = params.value("vowels", Json::array({"a"}));
  if (!vowelList.is_array() || vowelList.empty()) throw std::runtime_error("\"vowels\" is a non-empty list");
  std::vector<std::array<double, 3>> vowels;
  for (const Json& v : vowelList) vowels.push_back(VowelFormants(v));

  constexpr std::array<double, 4> gains = {1.0, 0.7, 0.35, 0.15};
  constexpr std::array<double, 4> bandwidths = {90, 110, 150, 200};
  // The four resonators live outside the sample loop because their ringing must carry over from
  // one sample to the next.
  std::array<Svf, 4> formants;
  NoiseSource noise(MixSeed(ctx.Seed, 4), NoiseColour::White);
  Wander wobble(MixSeed(ctx.Seed, 5), 12, rate);
  Rng rng(MixSeed(ctx.Seed, 6));
  double phase = 0, prevFlow = 0, pulseGain = 1;
  bool odd = false;
  Signal out(Count(total, rate));
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = std::min(1.0, t / length);
    const double pitch = f0.At(f) * (1.0 + jitter * wobble.Next());
    phase += pitch / rate;
    if (phase >= 1.0) {
      // Keeps the fraction past the wrap, which holds the average pitch exact.
      phase -= 1.0;
      odd = !odd;
      // The gain changes only at the wrap, where the flow is at or near zero, so the step is not
      // heard as a click. Weakening alternate pulses makes the pattern repeat every two periods,
      // adding a tone an octave lower.
      pulseGain = (1.0 - shimmer * rng.Uniform()) * (odd ? 1.0 - growl : 1.0);
    }
    const double flow = GlottalFlow(phase);
    // A low pitch changes the flow less per sample; multiplying by rate / pitch cancels that, so
    // loudness does not depend on pitch. The floor of 20 Hz limits the factor. Breath swells from
    // 0.4 with the throat closed to 1.4 fully open.
    const double source = (flow - prevFlow) * rate / std::max(pitch, 20.0) * 0.15 * pulseGain +
                          breath * noise.Next() * (0.4 + flow);
    prevFlow = flow;
    // Where between the vowels we are, spread evenly over the gate.
    const double position = f * static_cast<double>(vowels.size() - 1);
    // At f = 1 both indexes land on the last vowel; a single vowel keeps them both at 0.
    const size_t a = std::min(static_cast<size_t>(position), vowels.size() - 1);
    const size_t b = std::min(a + 1, vowels.size() - 1);
    const double u = position - static_cast<double>(a);
    double sum = 0;
    for (size_t k = 0; k < 4; ++k) {
      // The fourth resonator stays at 3300 Hz for every vowel; only the shift below moves it.
      const double fa = k < 3 ? vowels[a][k] : 3300.0, fb = k < 3 ? vowels[b][k] : 3300.0;
      const double centre = (fa + (fb - fa) * u) * shift;
      // Dividing the centre by a fixed bandwidth gives the q, about 8.1 for 730 Hz over 90 Hz, so
      // width in Hz stays put while the centre glides. The bandpass has unity gain at its centre,
      // which leaves the balance to gains.
      sum +=
          gains[k] * formants[k].Process(source, centre, centre / bandwidths[k], rate, FilterKind::Bandpass);
    }
    out[i] = sum;
  }
  return out;
}

} // namespace SoundGen
