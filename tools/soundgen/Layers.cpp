/*
 * Turns a JSON layer into samples: RenderLayer picks a source by type, then applies filters,
 * wobble, drive, and finally envelope with gain. Scatter and group call back into it for their
 * events and parts, so layers nest to any depth. Each level works on its own copy of the context,
 * so pitch and seed changes reach its children but not its siblings. LayerEnd walks the same tree
 * without rendering and lets a scatter size its buffer first.
 */
#include "Layers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace SoundGen {
namespace {

// Rounds to the nearest sample, so a product that lands just under a whole number does not lose
// one; negative times become 0.
size_t Samples(double seconds, double rate) {
  return static_cast<size_t>(std::max(0.0, std::round(seconds * rate)));
}

std::string TypeOf(const Json& params) {
  auto it = params.find("type");
  if (it == params.end() || !it->is_string()) throw std::runtime_error("layer without a \"type\"");
  return it->get<std::string>();
}

// These types are shaped by an envelope even without an "env" entry, so RenderLayer and LayerEnd
// both count its release. The remaining types get one only on request.
bool IsBasicSource(const std::string& type) {
  return type == "noise" || type == "tone" || type == "string" || type == "modal" || type == "voice";
}

FilterKind FilterKindOf(const std::string& name) {
  if (name == "lowpass") return FilterKind::Lowpass;
  if (name == "highpass") return FilterKind::Highpass;
  if (name == "bandpass") return FilterKind::Bandpass;
  if (name == "none") return FilterKind::None;
  throw std::runtime_error("unknown filter type \"" + name + "\"");
}

// An explicit length wins, then a sequence's own step count, then what the clip leaves after the
// start: a 10 second clip and a start of 2 give 8.
double LayerLength(const Json& params, const RenderContext& ctx, const std::string& type) {
  if (params.contains("length")) return NumberParam(params, "length", 0);
  if (type == "sequence") return SequenceLength(params);
  const double rest = ctx.ClipLength - NumberParam(params, "start", 0);
  if (rest <= 0) throw std::runtime_error(type + " layer needs a \"length\"");
  return rest;
}

// Scattered events: copies of one small layer at random (Poisson) times, each with its own
// seed and a random pitch and level: crackle, rustle, birds, drips.
Signal RenderScatter(const Json& params, const RenderContext& ctx, double length) {
  const Json& event = params.at("event");
  const Curve density = CurveParam(params, "density", 10);
  const double pitchSpread = NumberParam(params, "pitchSpread", 0);
  const double gainSpread = std::clamp(NumberParam(params, "gainSpread", 0), 0.0, 1.0);
  RenderContext eventCtx = ctx;
  // With no clip length to inherit, an event must bring its own length or be a sequence.
  eventCtx.ClipLength = 0;
  const double eventEnd = LayerEnd(event, eventCtx);
  if (eventEnd <= 0) throw std::runtime_error("scatter event needs a \"length\"");
  // The extra eventEnd leaves room for an event that begins just before the end to ring out.
  Signal out(Samples(length + eventEnd, ctx.SampleRate), 0.0);
  Rng rng(MixSeed(ctx.Seed, 0x5ca7));
  double t = 0;
  for (uint64_t index = 0;; ++index) {
    // The rate is read at the previous event's time and holds for the whole gap. The floor keeps
    // the division below finite when the density is zero or negative.
    const double rate = std::max(density.At(t / length), 1e-3);
    // Turns a uniform number into an exponentially distributed gap averaging 1 / rate: at density
    // 10, a draw of 0.5 gives about 0.069 seconds. Uniform stays below 1, so the logarithm is
    // finite.
    t += -std::log(1.0 - rng.Uniform()) / rate;
    if (t >= length) break;
    eventCtx.Seed = MixSeed(ctx.Seed, index + 1);
    // The spread is in semitones either way, so 12 ranges from half to double the pitch.
    eventCtx.Pitch = ctx.Pitch * std::exp2(rng.Bipolar() * pitchSpread / 12.0);
    Json placed = event;
    // Variation only lowers the level: a spread of 0.4 leaves between 60 and 100 percent of the
    // event's gain.
    placed["gain"] = NumberParam(event, "gain", 1) * (1.0 - gainSpread * rng.Uniform());
    MixLayer(placed, eventCtx, out, t);
  }
  return out;
}

// Several layers sounding as one: instruments of the sequences, templates with many parts.
// Parts without a length of their own last as long as the group.
Signal RenderGroup(const Json& params, const RenderContext& ctx, double length) {
  const Json& parts = params.at("layers");
  if (!parts.is_object()) throw std::runtime_error("\"layers\" of a group is an object");
  RenderContext partCtx = ctx;
  partCtx.ClipLength = length;
  Signal out(Samples(length, ctx.SampleRate), 0.0);
  for (const auto& [name, part] : parts.items()) {
    // Seeding by name rather than position keeps a part's sound unchanged when other parts are
    // added or removed.
    partCtx.Seed = MixSeed(ctx.Seed, HashName(name));
    const Signal signal = RenderLayer(part, partCtx);
    const size_t begin = Samples(NumberParam(part, "start", 0), ctx.SampleRate);
    // Releases and tails may outlast the group, so the buffer grows instead of cutting them off as
    // MixLayer would.
    if (out.size() < begin + signal.size()) out.resize(begin + signal.size(), 0.0);
    for (size_t i = 0; i < signal.size(); ++i) out[begin + i] += signal[i];
  }
  return out;
}

void ApplyFilter(const Json& filter, double pitch, double rate, double length, Signal& signal) {
  const FilterKind kind = FilterKindOf(filter.value("type", std::string("lowpass")));
  const Curve freq = CurveParam(filter, "freq", 1000).Scaled(pitch);
  const Curve q = CurveParam(filter, "q", 0.707);
  Svf svf;
  for (size_t i = 0; i < signal.size(); ++i) {
    // The fraction runs over the gate and stays at 1 afterwards, so the release keeps the final
    // cutoff and q.
    const double f = std::min(1.0, static_cast<double>(i) / rate / length);
    signal[i] = svf.Process(signal[i], freq.At(f), q.At(f), rate, kind);
  }
}

} // namespace

Signal RenderLayer(const Json& params, const RenderContext& ctxIn) {
  const std::string type = TypeOf(params);
  RenderContext ctx = ctxIn;
  ctx.Pitch *= NumberParam(params, "pitch", 1);
  // The layer's seed is mixed into the inherited one, so repeated events and notes still differ
  // from each other.
  if (params.contains("seed")) ctx.Seed = MixSeed(ctx.Seed, params["seed"].get<uint64_t>());
  const double rate = ctx.SampleRate;
  const double length = LayerLength(params, ctx, type);
  const bool basic = IsBasicSource(type);
  const bool shaped = basic || params.contains("env");
  const Envelope env = Envelope::FromJson(params.value("env", Json()));
  // The source has to keep sounding through the release, or the envelope would have nothing left
  // to fade.
  const double total = length + (shaped ? env.Release : 0.0);

  Signal signal;
  if (type == "noise")
    signal = RenderNoise(params, ctx, total);
  else if (type == "tone")
    signal = RenderTone(params, ctx, length, total);
  else if (type == "string")
    signal = RenderString(params, ctx, length, total);
  else if (type == "modal")
    signal = RenderModal(params, ctx, length, total);
  else if (type == "voice")
    signal = RenderVoice(params, ctx, length, total);
  else if (type == "scatter")
    signal = RenderScatter(params, ctx, length);
  else if (type == "sequence")
    signal = RenderSequence(params, ctx);
  else if (type == "group")
    signal = RenderGroup(params, ctx, length);
  else
    throw std::runtime_error("unknown layer type \"" + type + "\"");

  if (auto it = params.find("filter"); it != params.end()) {
    if (it->is_array())
      for (const Json& filter : *it) ApplyFilter(filter, ctx.Pitch, rate, length, signal);
    else
      ApplyFilter(*it, ctx.Pitch, rate, length, signal);
  }
  if (auto it = params.find("wobble"); it != params.end()) {
    Wander wander(MixSeed(ctx.Seed, 0x3ab), NumberParam(*it, "rate", 3), rate);
    const double depth = NumberParam(*it, "depth", 0.5);
    // The default depth of 0.5 swings the level between 0.5 and 1.5. The floor stops depths above
    // 1 from flipping the sign.
    for (double& s : signal) s *= std::max(0.0, 1.0 + depth * wander.Next());
  }
  if (const double drive = NumberParam(params, "drive", 0); drive > 0) {
    // Scales the curve so that an input of 1 still comes out as 1, whatever the drive. A drive of
    // 0 would divide by zero here, hence the check above.
    const double norm = 1.0 / std::tanh(drive);
    for (double& s : signal) s = std::tanh(drive * s) * norm;
  }
  const double gain = NumberParam(params, "gain", 1);
  for (size_t i = 0; i < signal.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Gain comes after the drive, so it changes loudness without changing the distortion. Unshaped
    // layers keep whatever rings past their length.
    signal[i] *= gain * (shaped ? env.At(t, length) : 1.0);
  }
  return signal;
}

void MixLayer(const Json& params, const RenderContext& ctx, Signal& out, double offsetSeconds) {
  const Signal signal = RenderLayer(params, ctx);
  // RenderLayer leaves "start" out, so it is added here. A negative sum is clamped to 0, which
  // moves the layer to the beginning rather than trimming its front.
  const size_t begin = Samples(offsetSeconds + NumberParam(params, "start", 0), ctx.SampleRate);
  for (size_t i = 0; i < signal.size() && begin + i < out.size(); ++i) out[begin + i] += signal[i];
}

double LayerEnd(const Json& params, const RenderContext& ctx) {
  const std::string type = TypeOf(params);
  const double start = NumberParam(params, "start", 0);
  if (type == "sequence") return start + NumberParam(params, "length", SequenceLength(params));
  double length = NumberParam(params, "length", ctx.ClipLength - start);
  if (!params.contains("length") && ctx.ClipLength <= 0) return 0;
  double end = start + length;
  if (IsBasicSource(type) || params.contains("env"))
    end += Envelope::FromJson(params.value("env", Json())).Release;
  if (type == "scatter") {
    RenderContext eventCtx = ctx;
    eventCtx.ClipLength = 0;
    // The last event may begin right at the end, so its full extent is added.
    end += LayerEnd(params.at("event"), eventCtx);
  }
  if (type == "group") {
    RenderContext partCtx = ctx;
    partCtx.ClipLength = length;
    // A part can outlast its group: with group start 1 and length 2, a part at 0.5 lasting 2 with
    // a 0.005 release moves the end from 3 to 3.505.
    for (const auto& [name, part] : params.at("layers").items())
      end = std::max(end, start + LayerEnd(part, partCtx));
  }
  return end;
}

} // namespace SoundGen
