#pragma once
// Small signal-processing parts the sound recipes are built from: a seeded random source, noise
// colours, a state-variable filter, parameter curves and envelopes.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace SoundGen {

using Json = nlohmann::json;

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Mixes two values into a new seed, so every layer, event and note gets its own stream.
uint64_t MixSeed(uint64_t a, uint64_t b);
uint64_t HashName(const std::string& name);

// Deterministic on every platform (unlike the standard distributions), so a recipe always
// renders to the same samples.
class Rng {
public:
  explicit Rng(uint64_t seed) : _state(seed) {}
  uint64_t Next();
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Bipolar() { return Uniform() * 2.0 - 1.0; }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
  uint64_t _state;
};

enum class NoiseColour { White, Pink, Brown };

class NoiseSource {
public:
  NoiseSource(uint64_t seed, NoiseColour colour) : _rng(seed), _colour(colour) {}
  double Next();

private:
  Rng _rng;
  NoiseColour _colour;
  double _b[7] = {};
};

// Smoothly interpolated random values in [-1, 1] changing `rate` times a second: gusts, jitter.
class Wander {
public:
  Wander(uint64_t seed, double rate, double sampleRate);
  double Next();

private:
  Rng _rng;
  double _step;
  double _phase = 0;
  double _a, _b;
};

enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps.
class Svf {
public:
  double Process(double x, double cutoff, double q, double sampleRate, FilterKind kind);

private:
  double _ic1 = 0, _ic2 = 0;
  // Coefficients of the last cutoff and q: most filters hold still, and tan is not free.
  double _cutoff = -1, _q = -1, _k = 1, _a1 = 0, _a2 = 0, _a3 = 0;
};

// A parameter over a layer's length: a constant, a sweep [from, to], or breakpoints
// [[fraction, value], ...] with fractions of the length in 0..1. Positive values glide
// exponentially (even in pitch and cutoff), others linearly.
class Curve {
public:
  Curve() = default;
  explicit Curve(double constant) { _points.emplace_back(0.0, constant); }
  static Curve FromJson(const Json& params, const char* what);
  double At(double fraction) const;
  double First() const { return _points.front().second; }
  Curve Scaled(double factor) const;

private:
  std::vector<std::pair<double, double>> _points{{0.0, 0.0}};
};

// Attack, exponential decay towards sustain while the gate is held, then a release to silence.
struct Envelope {
  double Attack = 0.001;
  double Decay = 0; // time constant in seconds; 0 holds the level at 1
  double Sustain = 1;
  double Release = 0.005;
  static Envelope FromJson(const Json& params);
  double At(double t, double gate) const;
};

Curve CurveParam(const Json& params, const char* key, double fallback);
double NumberParam(const Json& params, const char* key, double fallback);

} // namespace SoundGen
