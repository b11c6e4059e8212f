// Synthesises every sound of the game from recipes.json into the build's assets, so the game
// ships no recordings: one WAV per clip type, at "<output>/<clip path>.wav".
//   soundgen <recipes.json> <output dir> [--stamp <file>] [--only <Member> ...]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Clip.h"

namespace {

// One row of the clip table. Member is the enumerator's name, which recipes and --only use as the
// key; Path is where the clip goes below the output directory, without ".wav".
struct ClipEntry {
  const char* Member;
  const char* Path;
};

// Each row of the included table expands to one entry: #member turns the enumerator into a string,
// and value and group are dropped. A new row in the table therefore reaches this tool without an
// edit here.
constexpr ClipEntry kClips[] = {
#define QUIVER_CLIP(member, value, path, group) {#member, path},
#include "game/audio/ClipTypeTable.inc"
#undef QUIVER_CLIP
};

int Usage() {
  std::fprintf(stderr,
               "usage: soundgen <recipes.json> <output dir> [--stamp <file>] [--only <Member> ...]\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::filesystem::path recipes = argv[1], output = argv[2];
  std::filesystem::path stamp;
  std::set<std::string> only;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag that comes last, without its value, fails the i + 1 test and falls through to Usage.
    if (arg == "--stamp" && i + 1 < argc)
      stamp = argv[++i];
    else if (arg == "--only" && i + 1 < argc)
      only.insert(argv[++i]);
    else
      return Usage();
  }
  const auto started = std::chrono::steady_clock::now();
  SoundGen::RecipeBook book;
  try {
    book = SoundGen::LoadRecipes(recipes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }

  std::vector<const ClipEntry*> todo;
  std::set<std::string> members;
  for (const ClipEntry& clip : kClips) {
    if (*clip.Path == '\0') continue; // ClipType::None has no sound
    members.insert(clip.Member);
    if (only.empty() || only.count(clip.Member)) todo.push_back(&clip);
  }
  bool failed = false;
  // Every recipe is checked, even when --only narrows the work. A stray name doesn't stop the
  // rendering, but it makes the run end with 1.
  for (const auto& [name, recipe] : book.Clips.items()) {
    if (!members.count(name)) {
      std::fprintf(stderr, "soundgen: recipe \"%s\" names no clip type\n", name.c_str());
      failed = true;
    }
  }

  std::mutex report;
  std::atomic<size_t> next{0};
  std::atomic<size_t> bytes{0};
  auto worker = [&] {
    for (size_t i = next++; i < todo.size(); i = next++) {
      const ClipEntry& clip = *todo[i];
      try {
        const SoundGen::Json recipe = SoundGen::ResolveRecipe(book, clip.Member);
        const SoundGen::RenderedClip rendered = SoundGen::RenderClip(recipe, clip.Member, book.Instruments);
        const auto file = output / (std::string(clip.Path) + ".wav");
        SoundGen::WriteWav(file, rendered);
        bytes += std::filesystem::file_size(file);
      } catch (const std::exception& e) {
        std::lock_guard lock(report);
        std::fprintf(stderr, "soundgen: %s: %s\n", clip.Member, e.what());
        // A plain bool is enough: threads write it under the lock, and main reads it after the
        // joins.
        failed = true;
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  // Leaving here keeps the stamp unwritten after any failure.
  if (failed) return 1;

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("soundgen: %zu clips, %.1f MB in %.2f s\n", todo.size(),
              static_cast<double>(bytes.load()) / 1e6, seconds);
  if (!stamp.empty()) std::ofstream(stamp) << "generated\n";
  return 0;
}
