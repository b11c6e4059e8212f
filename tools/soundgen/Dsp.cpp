/*
 * Generates repeatable random numbers, noise and slow drift, filters signals, and reads parameter
 * curves and envelopes from JSON. The generators and the filter carry state between calls, so an
 * instance belongs to one stream and is called once per sample, in order. Curves and envelopes
 * keep no running state and can be evaluated at any position. A parameter of an unsupported shape
 * ends in an exception.
 */
#include "Dsp.h"

#include <algorithm>
#include <stdexcept>

namespace SoundGen {

// The shifts of a make argument order count, so (1, 2) and (2, 1) give different seeds. The
// multiply and shift rounds spread small differences, such as consecutive indexes, over all 64
// bits.
uint64_t MixSeed(uint64_t a, uint64_t b) {
  uint64_t z = a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t HashName(const std::string& name) {
  uint64_t h = 1469598103934665603ULL;
  // unsigned char keeps bytes above 127 from turning negative, so a name hashes alike whether or
  // not plain char is signed.
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
  return h;
}

uint64_t Rng::Next() {
  uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

double NoiseSource::Next() {
  // Drawn before the switch, so each colour uses exactly one random number per sample.
  const double white = _rng.Bipolar();
  switch (_colour) {
  case NoiseColour::White:
    return white;
  case NoiseColour::Pink: // filter bank approximation of a -3 dB/octave slope
    _b[0] = 0.99886 * _b[0] + white * 0.0555179;
    _b[1] = 0.99332 * _b[1] + white * 0.0750759;
    _b[2] = 0.96900 * _b[2] + white * 0.1538520;
    _b[3] = 0.86650 * _b[3] + white * 0.3104856;
    _b[4] = 0.55000 * _b[4] + white * 0.5329522;
    _b[5] = -0.7616 * _b[5] - white * 0.0168980;
    {
      const double pink = _b[0] + _b[1] + _b[2] + _b[3] + _b[4] + _b[5] + _b[6] + white * 0.5362;
      // Stored after the sum has read it, so this term contributes the previous sample's white
      // value.
      _b[6] = white * 0.115926;
      return pink * 0.2;
    }
  case NoiseColour::Brown: // leaky integration keeps it from drifting away
    _b[0] = 0.995 * _b[0] + white * 0.1;
    return _b[0] * 2.5;
  }
  return white;
}

Wander::Wander(uint64_t seed, double rate, double sampleRate)
    : _rng(seed), _step(std::max(rate, 1e-3) / sampleRate) {
  _a = _rng.Bipolar();
  _b = _rng.Bipolar();
}

double Wander::Next() {
  _phase += _step;
  if (_phase >= 1.0) {
    // Removing the whole part, not just 1, keeps the phase below 1 even when a step spans several
    // segments.
    _phase -= std::floor(_phase);
    _a = _b;
    _b = _rng.Bipolar();
  }
  // The easing has zero slope at both ends, so segments join without a kink; a phase of 0.25 gives
  // 0.15625.
  const double s = _phase * _phase * (3.0 - 2.0 * _phase);
  return _a + (_b - _a) * s;
}

double Svf::Process(double x, double cutoff, double q, double sampleRate, FilterKind kind) {
  if (kind == FilterKind::None) return x;
  // The sample rate is not compared, so one instance must stay with one rate.
  if (cutoff != _cutoff || q != _q) {
    _cutoff = cutoff;
    _q = q;
    // tan grows without bound towards half the sample rate, so the cutoff stops just short of it.
    const double fc = std::clamp(cutoff, 10.0, sampleRate * 0.49);
    const double g = std::tan(std::numbers::pi * fc / sampleRate);
    _k = 1.0 / std::max(q, 0.05);
    _a1 = 1.0 / (1.0 + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
  }
  const double k = _k, a1 = _a1, a2 = _a2, a3 = _a3;
  const double v3 = x - _ic2;
  const double v1 = a1 * _ic1 + a2 * v3;
  const double v2 = _ic2 + a2 * _ic1 + a3 * v3;
  _ic1 = 2.0 * v1 - _ic1;
  _ic2 = 2.0 * v2 - _ic2;
  switch (kind) {
  case FilterKind::Lowpass:
    return v2;
  case FilterKind::Highpass:
    return x - k * v1 - v2;
  case FilterKind::Bandpass:
    return k * v1; // unity gain at the centre
  case FilterKind::None:
    break;
  }
  return x;
}

Curve Curve::FromJson(const Json& params, const char* what) {
  Curve curve;
  curve._points.clear();
  if (params.is_number()) {
    curve._points.emplace_back(0.0, params.get<double>());
  } else if (params.is_array() && params.size() == 2 && params[0].is_number() && params[1].is_number()) {
    curve._points.emplace_back(0.0, params[0].get<double>());
    curve._points.emplace_back(1.0, params[1].get<double>());
  } else if (params.is_array() && !params.empty()) {
    for (const Json& point : params) {
      if (!point.is_array() || point.size() != 2)
        throw std::runtime_error(std::string(what) + ": breakpoints are [fraction, value] pairs");
      curve._points.emplace_back(point[0].get<double>(), point[1].get<double>());
    }
    // Equal fractions keep their written order, which lets two points at one fraction form a jump:
    // from there on At uses the later one.
    std::stable_sort(curve._points.begin(), curve._points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  } else {
    throw std::runtime_error(std::string(what) +
                             ": expected a number, [from, to] or [[fraction, value], ...]");
  }
  return curve;
}

double Curve::At(double fraction) const {
  if (fraction <= _points.front().first) return _points.front().second;
  if (fraction >= _points.back().first) return _points.back().second;
  auto next = std::upper_bound(_points.begin(), _points.end(), fraction,
                               [](double f, const auto& p) { return f < p.first; });
  auto prev = next - 1;
  const double span = next->first - prev->first;
  const double u = span > 0 ? (fraction - prev->first) / span : 1.0;
  const double a = prev->second, b = next->second;
  // Equal steps in u multiply by equal ratios: halfway from 100 to 400 is 200, not 250. A zero or
  // negative end has no usable ratio and falls through to the straight line.
  if (a > 0 && b > 0) return a * std::pow(b / a, u);
  return a + (b - a) * u;
}

Curve Curve::Scaled(double factor) const {
  Curve curve = *this;
  for (auto& point : curve._points) point.second *= factor;
  return curve;
}

Envelope Envelope::FromJson(const Json& params) {
  Envelope env;
  if (params.is_null()) return env;
  env.Attack = std::max(0.0, NumberParam(params, "attack", env.Attack));
  env.Decay = std::max(0.0, NumberParam(params, "decay", 0.0));
  // A decay without a sustain level is a percussive fall towards silence.
  env.Sustain = NumberParam(params, "sustain", env.Decay > 0 ? 0.0 : 1.0);
  env.Release = std::max(0.0, NumberParam(params, "release", env.Release));
  return env;
}

double Envelope::At(double t, double gate) const {
  auto held = [this](double time) {
    if (time < Attack) return time / Attack;
    if (Decay <= 0) return 1.0;
    return Sustain + (1.0 - Sustain) * std::exp(-(time - Attack) / Decay);
  };
  if (t < 0) return 0;
  if (t < gate) return held(t);
  if (Release <= 0) return 0;
  const double x = (t - gate) / Release;
  if (x >= 1) return 0;
  // The fall starts from the level reached at the gate's end, so a note cut off mid-attack does
  // not jump. With Attack 0.1 and gate 0.05 it starts at 0.5 and is at 0.125 halfway through the
  // release.
  return held(gate) * (1 - x) * (1 - x);
}

Curve CurveParam(const Json& params, const char* key, double fallback) {
  auto it = params.find(key);
  if (it == params.end()) return Curve(fallback);
  return Curve::FromJson(*it, key);
}

double NumberParam(const Json& params, const char* key, double fallback) {
  auto it = params.find(key);
  if (it == params.end()) return fallback;
  if (!it->is_number()) throw std::runtime_error(std::string(key) + ": expected a number");
  return it->get<double>();
}

} // namespace SoundGen
