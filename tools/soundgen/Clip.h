#pragma once
// One clip of the game: its recipe resolved from the recipe book, rendered and written as WAV.
#include <filesystem>
#include <string>
#include <vector>

#include "Dsp.h"

namespace SoundGen {

// The parsed recipe file: "templates" (bases that clips extend), "instruments" (for the
// sequences) and "clips" (one recipe per clip type member).
struct RecipeBook {
  Json Templates = Json::object();
  Json Instruments = Json::object();
  Json Clips = Json::object();
};

RecipeBook LoadRecipes(const std::filesystem::path& file);

// The clip's recipe with its chain of "extends" applied as JSON merge patches (a variant names
// its template and states only what differs).
Json ResolveRecipe(const RecipeBook& book, const std::string& clipName);

struct RenderedClip {
  std::vector<float> Samples;
  int SampleRate = 44100;
};

RenderedClip RenderClip(const Json& recipe, const std::string& clipName, const Json& instruments);

// Mono 16-bit PCM.
void WriteWav(const std::filesystem::path& file, const RenderedClip& clip);

} // namespace SoundGen
