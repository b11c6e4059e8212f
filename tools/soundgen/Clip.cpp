/*
 * Turns a named recipe into a finished mono clip. LoadRecipes reads the book, ResolveRecipe copies
 * one clip's entry and expands its templates, RenderClip mixes the layers into a buffer of
 * doubles, and WriteWav stores the result. Rendering works on a buffer that may be longer than the
 * clip: DC removal and reverb run over all of it, then the surplus is folded back to make a loop,
 * and the level is set last. Errors are reported as exceptions.
 */
#include "Clip.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include "Layers.h"

namespace SoundGen {
namespace {

// A small room: four damped feedback combs into two all-passes.
void ApplyReverb(const Json& params, double rate, Signal& signal) {
  const double mix = NumberParam(params, "mix", 0.2);
  // The limit of 0.97 keeps the combs' feedback below one, so echoes die away instead of building
  // up.
  const double size = std::clamp(NumberParam(params, "size", 0.8), 0.0, 0.97);
  const double damp = std::clamp(NumberParam(params, "damp", 0.3), 0.0, 1.0);
  // The delay lengths below are in samples at 44100 Hz. Scaling by the rate keeps the delay times
  // equal: at 22050 Hz the first comb has 558 cells instead of 1116.
  const double scale = rate / 44100.0 * NumberParam(params, "room", 1.0);
  constexpr std::array<int, 4> combLengths = {1116, 1188, 1277, 1356};
  constexpr std::array<int, 2> allpassLengths = {556, 441};
  std::array<std::vector<double>, 4> combs;
  std::array<std::vector<double>, 2> allpasses;
  std::array<size_t, 4> combPos{};
  std::array<size_t, 2> allpassPos{};
  std::array<double, 4> lowState{};
  // At least one cell each, since the positions below wrap with a modulo by the size.
  for (size_t k = 0; k < 4; ++k)
    combs[k].assign(std::max<size_t>(1, static_cast<size_t>(combLengths[k] * scale)), 0.0);
  for (size_t k = 0; k < 2; ++k)
    allpasses[k].assign(std::max<size_t>(1, static_cast<size_t>(allpassLengths[k] * scale)), 0.0);
  for (double& s : signal) {
    double wet = 0;
    for (size_t k = 0; k < 4; ++k) {
      double& cell = combs[k][combPos[k]];
      // The cell holds what was written one full delay ago. This low-pass dulls each repeat: damp
      // 0 passes it unchanged, while damp 1 leaves the state at zero and so stops the feedback.
      lowState[k] = cell * (1.0 - damp) + lowState[k] * damp;
      wet += cell;
      // Has to follow the read into `wet`, because it overwrites the delayed value. The input is
      // quartered as four combs are summed.
      cell = s * 0.25 + lowState[k] * size;
      combPos[k] = (combPos[k] + 1) % combs[k].size();
    }
    for (size_t k = 0; k < 2; ++k) {
      double& cell = allpasses[k][allpassPos[k]];
      // `out` is taken before the cell is overwritten, and the result feeds the second all-pass.
      // These stages smear the echoes in time.
      const double out = cell - wet;
      cell = wet + cell * 0.5;
      wet = out;
      allpassPos[k] = (allpassPos[k] + 1) % allpasses[k].size();
    }
    s = s * (1.0 - mix) + wet * mix;
  }
}

// A high-pass with its corner near 20 Hz. At 44100 Hz r is about 0.997, so a constant offset fades
// towards zero while audible pitches pass almost unchanged.
void RemoveDc(double rate, Signal& signal) {
  const double r = std::exp(-TwoPi * 20.0 / rate);
  double prevIn = 0, prevOut = 0;
  for (double& s : signal) {
    const double out = s - prevIn + r * prevOut;
    prevIn = s;
    prevOut = out;
    s = out;
  }
}

} // namespace

// Missing sections stay empty objects; a section that is present with another JSON type is
// rejected.
RecipeBook LoadRecipes(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  Json root;
  try {
    root = Json::parse(in, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  RecipeBook book;
  if (root.contains("templates")) book.Templates = root["templates"];
  if (root.contains("instruments")) book.Instruments = root["instruments"];
  if (root.contains("clips")) book.Clips = root["clips"];
  if (!book.Templates.is_object() || !book.Instruments.is_object() || !book.Clips.is_object())
    throw std::runtime_error(file.string() + ": templates, instruments and clips are objects");
  return book;
}

namespace {

// Replaces {"extends": "name", ...} by the template with the rest of the object merged over
// it, at any depth, so layers and events can share templates as well as whole clips.
void ExpandTemplates(const RecipeBook& book, Json& node, int depth) {
  // Stops templates that contain each other in nested values. The loop below would not catch
  // those, as each step of such a cycle goes one level deeper.
  if (depth > 64) throw std::runtime_error("templates nest too deeply (do two extend each other?)");
  if (node.is_object()) {
    // Runs again if the template just merged in has an "extends" of its own, so a chain resolves
    // from the clip towards its base.
    for (int guard = 0; node.contains("extends"); ++guard) {
      if (guard > 16) throw std::runtime_error("templates extend each other in a circle");
      const Json& name = node["extends"];
      if (!name.is_string()) throw std::runtime_error("\"extends\" names a template");
      auto found = book.Templates.find(name.get<std::string>());
      if (found == book.Templates.end())
        throw std::runtime_error("no template \"" + name.get<std::string>() + "\"");
      Json merged = *found;
      // The node's own "extends" has to go before the merge. Otherwise it would replace the
      // template's, and the loop would look up the same name again.
      node.erase("extends");
      // The node wins: {"a": 1, "b": 2} patched with {"b": 3} gives {"a": 1, "b": 3}. By merge
      // patch rules a null removes a key and an array replaces the whole array.
      merged.merge_patch(node);
      node = std::move(merged);
    }
    for (auto& [key, child] : node.items()) ExpandTemplates(book, child, depth + 1);
  } else if (node.is_array()) {
    for (Json& child : node) ExpandTemplates(book, child, depth + 1);
  }
}

} // namespace

Json ResolveRecipe(const RecipeBook& book, const std::string& clipName) {
  auto it = book.Clips.find(clipName);
  if (it == book.Clips.end()) throw std::runtime_error("no recipe");
  // Expansion edits in place, so it works on a copy and leaves the book intact for other clips.
  Json recipe = *it;
  ExpandTemplates(book, recipe, 0);
  return recipe;
}

RenderedClip RenderClip(const Json& recipe, const std::string& clipName, const Json& instruments) {
  RenderContext ctx;
  ctx.SampleRate = NumberParam(recipe, "rate", 44100);
  if (ctx.SampleRate < 8000 || ctx.SampleRate > 96000)
    throw std::runtime_error("rate must be between 8000 and 96000");
  ctx.Pitch = NumberParam(recipe, "pitch", 1);
  ctx.Instruments = &instruments;
  // Without a seed the clip's name supplies one, so renaming a clip changes the seed its layers
  // get.
  const uint64_t seed = recipe.contains("seed") ? recipe["seed"].get<uint64_t>() : HashName(clipName);
  const Json& layers = recipe.at("layers");
  if (!layers.is_object() || layers.empty())
    throw std::runtime_error("\"layers\" is an object of named layers");

  double duration = NumberParam(recipe, "duration", 0);
  if (duration <= 0) {
    // With no positive duration given, the clip lasts until its latest layer ends.
    for (const auto& [name, layer] : layers.items()) duration = std::max(duration, LayerEnd(layer, ctx));
    if (duration <= 0) throw std::runtime_error("give the clip a duration or its layers a length");
  }
  const Json loopValue = recipe.value("loop", Json(false));
  const std::string loop = loopValue.is_string()   ? loopValue.get<std::string>()
                           : loopValue.get<bool>() ? "crossfade"
                                                   : "none";
  if (loop != "none" && loop != "crossfade" && loop != "wrap")
    throw std::runtime_error("loop is false, true, \"crossfade\" or \"wrap\"");
  // At most half the clip, so the fade region at the start never covers more than that.
  const double crossfade = std::min(NumberParam(recipe, "crossfade", 0.5), duration * 0.5);
  const double extra = loop == "crossfade" ? crossfade
                       : loop == "wrap"    ? NumberParam(recipe, "tail", 3)
                                           : 0.0;
  // Continuous layers of a cross-faded loop run on through the fade region.
  ctx.ClipLength = loop == "crossfade" ? duration + crossfade : duration;

  const double rate = ctx.SampleRate;
  const size_t length = static_cast<size_t>(std::round(duration * rate));
  // Includes the surplus to be folded. A 2 s loop with a 0.5 s crossfade at 44100 Hz has a length
  // of 88200 and a buffer of 110250 samples.
  Signal mix(static_cast<size_t>(std::round((duration + extra) * rate)), 0.0);
  for (const auto& [name, layer] : layers.items()) {
    RenderContext layerCtx = ctx;
    // Seeding by layer name keeps a layer's seed the same when others are added or removed.
    layerCtx.Seed = MixSeed(seed, HashName(name));
    try {
      MixLayer(layer, layerCtx, mix, 0.0);
    } catch (const std::exception& e) {
      throw std::runtime_error("layer \"" + name + "\": " + e.what());
    }
  }
  RemoveDc(rate, mix);
  if (recipe.contains("reverb")) ApplyReverb(recipe["reverb"], rate, mix);

  if (loop == "wrap") {
    // The modulo lets a tail longer than the clip wrap round several times, adding to what is
    // there.
    for (size_t i = length; i < mix.size(); ++i) mix[i % length] += mix[i];
  } else if (loop == "crossfade") {
    const size_t fade = mix.size() - length;
    for (size_t i = 0; i < fade; ++i) {
      // At i = 0 the output is mix[length], the natural successor of the clip's last sample, so
      // the seam is continuous. The square roots keep the power even: u = 0.25 gives weights 0.5
      // and 0.87.
      const double u = static_cast<double>(i) / static_cast<double>(fade);
      mix[i] = mix[i] * std::sqrt(u) + mix[length + i] * std::sqrt(1.0 - u);
    }
  }
  mix.resize(length);

  // Measured after folding, which changes the levels. The explicit finite check is needed because
  // std::max would let a NaN slip by.
  double peak = 0;
  for (double s : mix) {
    if (!std::isfinite(s)) throw std::runtime_error("renders a non-finite sample");
    peak = std::max(peak, std::abs(s));
  }
  if (peak < 1e-9) throw std::runtime_error("renders silence");
  const double target = std::clamp(NumberParam(recipe, "peak", 0.8), 0.01, 1.0);
  RenderedClip clip;
  clip.SampleRate = static_cast<int>(rate);
  clip.Samples.resize(length);
  for (size_t i = 0; i < length; ++i) clip.Samples[i] = static_cast<float>(mix[i] / peak * target);
  if (loop == "none") {
    // Short fades so one-shots neither click on nor cut off.
    const size_t in = std::min(length / 4, static_cast<size_t>(0.0005 * rate));
    const size_t out = std::min(length / 4, static_cast<size_t>(NumberParam(recipe, "fadeOut", 0.01) * rate));
    for (size_t i = 0; i < in; ++i) clip.Samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
      clip.Samples[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  }
  return clip;
}

void WriteWav(const std::filesystem::path& file, const RenderedClip& clip) {
  std::filesystem::create_directories(file.parent_path());
  SF_INFO info{};
  info.samplerate = clip.SampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!out) throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
  // Makes out-of-range samples saturate instead of wrapping round when converted to 16 bits.
  sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const auto frames = static_cast<sf_count_t>(clip.Samples.size());
  const sf_count_t written = sf_writef_float(out, clip.Samples.data(), frames);
  // Closed before the count is checked, so the handle is released even when the next line throws.
  sf_close(out);
  if (written != frames) throw std::runtime_error("short write to " + file.string());
}

} // namespace SoundGen
