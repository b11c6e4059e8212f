// The little sequencer behind the music and jingles: tracks of text patterns played by an
// instrument layer. A pattern is a row of steps separated by spaces:
//   "C4"  a note (sharps "F#3", flats "Bb2"),   "C4+E4+G4"  a chord,
//   "x"   a hit at the instrument's own pitch,   "X"  an accented hit,
//   "-"   holds the previous step's notes on,    "."  a rest,   "|"  ignored (bar lines).
// Instruments are voiced at A4 (440 Hz): a note transposes the whole instrument layer.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "Layers.h"

namespace SoundGen {
namespace {

struct Step {
  std::vector<double> Pitches; // transposition factors; empty for a rest or a hold
  double Gain = 1;
  bool Hold = false;
};

double NoteRatio(const std::string& note) {
  static const int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
    throw std::runtime_error("bad note \"" + note + "\"");
  int semitone = semitones[note[0] - 'A'];
  size_t pos = 1;
  if (note[pos] == '#')
    ++semitone, ++pos;
  else if (note[pos] == 'b')
    --semitone, ++pos;
  int octave = 0;
  try {
    size_t used = 0;
    octave = std::stoi(note.substr(pos), &used);
    if (pos + used != note.size()) throw std::invalid_argument("trailing");
  } catch (const std::exception&) {
    throw std::runtime_error("bad note \"" + note + "\"");
  }
  const int midi = 12 * (octave + 1) + semitone;
  return std::exp2((midi - 69) / 12.0);
}

std::vector<Step> ParsePattern(const std::string& text) {
  std::vector<Step> steps;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = std::min(text.find(' ', pos), text.size());
    const std::string token = text.substr(pos, end - pos);
    pos = end + 1;
    if (token.empty() || token == "|") continue;
    Step step;
    if (token == "-")
      step.Hold = true;
    else if (token == "x")
      step.Pitches = {1.0}, step.Gain = 0.6;
    else if (token == "X")
      step.Pitches = {1.0};
    else if (token != ".") {
      size_t start = 0;
      while (start <= token.size()) {
        const size_t plus = std::min(token.find('+', start), token.size());
        step.Pitches.push_back(NoteRatio(token.substr(start, plus - start)));
        start = plus + 1;
      }
    }
    steps.push_back(step);
  }
  return steps;
}

std::vector<Step> TrackSteps(const Json& track) {
  const Json& patterns = track.at("patterns");
  std::vector<Step> steps;
  for (const Json& name : track.at("order")) {
    auto it = patterns.find(name.get<std::string>());
    if (it == patterns.end()) throw std::runtime_error("no pattern \"" + name.get<std::string>() + "\"");
    const std::vector<Step> part = ParsePattern(it->get<std::string>());
    steps.insert(steps.end(), part.begin(), part.end());
  }
  return steps;
}

double StepSeconds(const Json& params) {
  const double bpm = NumberParam(params, "bpm", 100);
  const double perBeat = NumberParam(params, "stepsPerBeat", 4);
  if (bpm <= 0 || perBeat <= 0) throw std::runtime_error("bpm and stepsPerBeat must be positive");
  return 60.0 / bpm / perBeat;
}

const Json& Instrument(const Json& track, const RenderContext& ctx) {
  const Json& instrument = track.at("instrument");
  if (!instrument.is_string()) return instrument;
  const std::string name = instrument.get<std::string>();
  if (!ctx.Instruments || !ctx.Instruments->contains(name))
    throw std::runtime_error("no instrument \"" + name + "\"");
  return ctx.Instruments->at(name);
}

} // namespace

double SequenceLength(const Json& params) {
  size_t longest = 0;
  for (const auto& [name, track] : params.at("tracks").items())
    longest = std::max(longest, TrackSteps(track).size());
  return static_cast<double>(longest) * StepSeconds(params);
}

Signal RenderSequence(const Json& params, const RenderContext& ctx) {
  const double step = StepSeconds(params);
  const double gate = NumberParam(params, "gate", 0.9);
  const double song = SequenceLength(params);
  const size_t songSteps = static_cast<size_t>(std::round(song / step));
  // Room for the last notes to ring out; a looping clip folds it back onto the start.
  Signal out(static_cast<size_t>((song + NumberParam(params, "tail", 3)) * ctx.SampleRate), 0.0);
  uint64_t trackIndex = 0;
  for (const auto& [name, track] : params.at("tracks").items()) {
    const std::vector<Step> steps = TrackSteps(track);
    if (steps.empty()) continue;
    const Json& instrument = Instrument(track, ctx);
    const double gain = NumberParam(track, "gain", 1);
    const double transpose = std::exp2(NumberParam(track, "transpose", 0) / 12.0);
    const Json humanize = track.value("humanize", Json::object());
    const double timeJitter = NumberParam(humanize, "time", 0);
    const double gainJitter = NumberParam(humanize, "gain", 0);
    Rng rng(MixSeed(ctx.Seed, ++trackIndex));
    // Shorter tracks repeat until the longest one ends.
    for (size_t i = 0; i < songSteps; ++i) {
      const Step& current = steps[i % steps.size()];
      if (current.Pitches.empty()) continue;
      size_t held = 1;
      while (i + held < songSteps && steps[(i + held) % steps.size()].Hold) ++held;
      Json note = instrument;
      note["length"] = static_cast<double>(held) * step * gate;
      note["gain"] =
          NumberParam(instrument, "gain", 1) * gain * current.Gain * (1.0 - gainJitter * rng.Uniform());
      const double at = std::max(0.0, static_cast<double>(i) * step + timeJitter * rng.Bipolar());
      for (size_t k = 0; k < current.Pitches.size(); ++k) {
        RenderContext noteCtx = ctx;
        noteCtx.ClipLength = 0;
        noteCtx.Pitch = ctx.Pitch * transpose * current.Pitches[k];
        noteCtx.Seed = MixSeed(ctx.Seed, (trackIndex << 40) ^ (i << 8) ^ k);
        MixLayer(note, noteCtx, out, at);
      }
    }
  }
  return out;
}

} // namespace SoundGen
