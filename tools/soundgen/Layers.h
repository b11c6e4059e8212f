#pragma once
// A layer is one sound source of a recipe ("noise", "tone", "string", "modal", "voice",
// "scatter", "sequence", "group") followed by the shared chain: filters, wobble, drive, envelope, gain.
#include <cstdint>
#include <vector>

#include "Dsp.h"

namespace SoundGen {

struct RenderContext {
  double SampleRate = 44100;
  double Pitch = 1; // multiplies every frequency of the layer, its filters included
  uint64_t Seed = 0;
  double ClipLength = 0;             // length a layer without its own "length" lasts; 0 = none
  const Json* Instruments = nullptr; // named instruments the sequences may refer to
};

using Signal = std::vector<double>;

// Renders a layer from its own time 0 (its "start" is not applied).
Signal RenderLayer(const Json& params, const RenderContext& ctx);

// Adds a layer into `out` at `offsetSeconds` plus the layer's own "start"; samples past the end
// of `out` are dropped.
void MixLayer(const Json& params, const RenderContext& ctx, Signal& out, double offsetSeconds);

// Where the layer ends (start + length + release), in seconds; 0 when it has no length of its
// own and takes the clip's.
double LayerEnd(const Json& params, const RenderContext& ctx);

// Raw sources, before the shared chain. `length` is the gate, `total` includes the release.
Signal RenderNoise(const Json& params, const RenderContext& ctx, double total);
Signal RenderTone(const Json& params, const RenderContext& ctx, double length, double total);
Signal RenderString(const Json& params, const RenderContext& ctx, double length, double total);
Signal RenderModal(const Json& params, const RenderContext& ctx, double length, double total);
Signal RenderVoice(const Json& params, const RenderContext& ctx, double length, double total);
Signal RenderSequence(const Json& params, const RenderContext& ctx);
double SequenceLength(const Json& params);

} // namespace SoundGen
