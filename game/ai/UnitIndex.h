#pragma once
// Where the level's destructible units stand, in a uniform grid over the ground plane, so that the
// agents' searches (closest enemy, units in a circle, reachable candidates nearest first) cost the
// units near them instead of the whole model registry. Each side has a grid of its own (over the
// same cells), so that a search looks at the sides hostile to the searcher only. The AI manager builds it at
// the start of every physics step from the registry (and drops it at the end of its pass); the searches check
// each candidate as they always did (alive, hostile, where it stands now) and break ties by registry order,
// so they give the same answers as a walk over the registry.
#include "game/core/GameCore.h"
#include "game/core/Side.h"

#include "engine/math/Vector.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Models {
class DestructibleModel;
class ModelBase;
} // namespace Models

namespace Game::AI {

class UnitIndex {
public:
  struct Entry {
    Models::DestructibleModel* Model;
    uint32_t Order; // index in the registry
    float X, Z;     // feet on the ground plane when the index was built
  };

  // The index of the current physics step; Build fills it.
  static UnitIndex& Shared();

  // Every destructible model of the registry in use with a view, bucketed by its side and feet.
  void Build(const Game::Core::GameCore::ModelList& registry);
  // Built from this registry. Models it gained since (from the pool during the step) are not in
  // the grid: the searches walk them from Built() on.
  bool Covers(const Game::Core::GameCore::ModelList& registry) const;
  size_t Built() const { return _registrySize; }
  void Clear();

  // The sides' grids a unit of this side searches: every side but its own and Neutral (and any
  // side outside the three).
  static uint32_t HostileTo(Models::Side side);

  // Calls visit(entry) for every entry of the sides in `sides` whose cell lies within `radius`
  // (on the ground plane) of the point; entries outside the circle may be visited too, none
  // inside is missed.
  template <class F> void ForEachNear(float x, float z, float radius, uint32_t sides, F&& visit) const;
  // The entries of those sides in the ring of cells at Chebyshev distance `ring` from the point's
  // cell; false once the ring lies wholly outside the grid (nothing further out either).
  template <class F> bool ForEachInRing(float x, float z, int ring, uint32_t sides, F&& visit) const;
  // Every entry at least this far (on the ground plane) from the point lies outside rings 0..ring.
  float RingReach(int ring) const { return static_cast<float>(ring) * _cell - Slack; }
  float CellSize() const { return _cell; }
  int Size() const { return static_cast<int>(_entries.size()); }

  // Units may have moved this far since the index was built without the searches missing them.
  static constexpr float Slack = 1.0f;

private:
  // Neutral, Blue, Red, and any other value.
  static constexpr uint32_t Buckets = 4;
  static uint32_t BucketOf(Models::Side side);
  int CellX(float x) const;
  int CellZ(float z) const;
  template <class F> void VisitCell(int cx, int cz, uint32_t sides, F& visit) const;

  const Game::Core::GameCore::ModelList* _registry = nullptr;
  size_t _registrySize = 0;
  float _cell = 4.0f;
  float _minX = 0.0f, _minZ = 0.0f;
  int _columns = 0, _rows = 0;
  std::vector<Entry> _entries;   // sorted by side, then cell
  std::vector<uint32_t> _starts; // first entry of each side's cell, and the end
  std::vector<Entry> _scratch;
  std::vector<uint32_t> _cellOf;
  std::vector<uint32_t> _sideOf;
};

template <class F> void UnitIndex::VisitCell(int cx, int cz, uint32_t sides, F& visit) const {
  const size_t cells = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
  const size_t cell = static_cast<size_t>(cz) * static_cast<size_t>(_columns) + static_cast<size_t>(cx);
  for (uint32_t b = 0; b < Buckets; ++b) {
    if (!(sides & (1u << b))) continue;
    const size_t key = b * cells + cell;
    for (uint32_t i = _starts[key]; i < _starts[key + 1]; ++i) visit(_entries[i]);
  }
}

template <class F>
void UnitIndex::ForEachNear(float x, float z, float radius, uint32_t sides, F&& visit) const {
  if (_columns == 0) return;
  const float reach = radius + Slack;
  const int x0 = CellX(x - reach), x1 = CellX(x + reach);
  const int z0 = CellZ(z - reach), z1 = CellZ(z + reach);
  for (int cz = z0; cz <= z1; ++cz)
    for (int cx = x0; cx <= x1; ++cx) VisitCell(cx, cz, sides, visit);
}

template <class F>
bool UnitIndex::ForEachInRing(float x, float z, int ring, uint32_t sides, F&& visit) const {
  if (_columns == 0) return false;
  const int px = static_cast<int>((x - _minX) / _cell) - (x < _minX ? 1 : 0);
  const int pz = static_cast<int>((z - _minZ) / _cell) - (z < _minZ ? 1 : 0);
  const int x0 = px - ring, x1 = px + ring, z0 = pz - ring, z1 = pz + ring;
  if (x1 < 0 || z1 < 0 || x0 >= _columns || z0 >= _rows) {
    // The ring misses the grid; a point outside it still has rings ahead that do not.
    const int dx = px < 0 ? -px : px >= _columns ? px - _columns + 1 : 0;
    const int dz = pz < 0 ? -pz : pz >= _rows ? pz - _rows + 1 : 0;
    return ring < std::max(dx, dz);
  }
  // Only the ring's own cells: its first and last rows whole, the rows between at both ends (in
  // the same order as a walk over the square would meet them).
  const int left = std::max(x0, 0), right = std::min(x1, _columns - 1);
  for (int cz = std::max(z0, 0); cz <= std::min(z1, _rows - 1); ++cz) {
    if (cz == z0 || cz == z1) {
      for (int cx = left; cx <= right; ++cx) VisitCell(cx, cz, sides, visit);
      continue;
    }
    if (x0 >= 0) VisitCell(x0, cz, sides, visit);
    if (x1 != x0 && x1 < _columns) VisitCell(x1, cz, sides, visit);
  }
  // Further rings still reach the grid while this one does not enclose it.
  return !(x0 <= 0 && z0 <= 0 && x1 >= _columns - 1 && z1 >= _rows - 1);
}

} // namespace Game::AI
