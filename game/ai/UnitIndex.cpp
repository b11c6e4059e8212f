#include "game/ai/UnitIndex.h"

#include "game/combat/DestructibleModel.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Game::AI {

namespace {
// A soldier's reach and a few steps of walking; grids of huge levels get coarser cells instead of
// more of them.
constexpr float PreferredCell = 4.0f;
constexpr int MaxCellsPerSide = 256;
} // namespace

uint32_t UnitIndex::BucketOf(Models::Side side) {
  switch (side) {
  case Models::Side::Neutral:
    return 0;
  case Models::Side::Blue:
    return 1;
  case Models::Side::Red:
    return 2;
  }
  return 3;
}

uint32_t UnitIndex::HostileTo(Models::Side side) {
  // Any value outside the three is hostile to everyone, itself included (as the searches see it).
  uint32_t sides = 1u << 3;
  if (side != Models::Side::Blue) sides |= 1u << 1;
  if (side != Models::Side::Red) sides |= 1u << 2;
  return sides;
}

UnitIndex& UnitIndex::Shared() {
  static UnitIndex index;
  return index;
}

void UnitIndex::Clear() {
  _registry = nullptr;
  _registrySize = 0;
  _columns = _rows = 0;
  _entries.clear();
  _starts.clear();
}

bool UnitIndex::Covers(const Game::Core::GameCore::ModelList& registry) const {
  return _registry == &registry && _registrySize <= registry.size();
}

int UnitIndex::CellX(float x) const {
  const float cell = std::floor((x - _minX) / _cell);
  return static_cast<int>(std::clamp(cell, 0.0f, static_cast<float>(_columns - 1)));
}

int UnitIndex::CellZ(float z) const {
  const float cell = std::floor((z - _minZ) / _cell);
  return static_cast<int>(std::clamp(cell, 0.0f, static_cast<float>(_rows - 1)));
}

void UnitIndex::Build(const Game::Core::GameCore::ModelList& registry) {
  _registry = &registry;
  _registrySize = registry.size();
  _scratch.clear();
  _sideOf.clear();
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  for (size_t i = 0; i < registry.size(); ++i) {
    // Dead and friendly models are kept too: the searches check health and side as they stand
    // at the moment of the search.
    // Resting models are left out: the pool makes them neutral, which no search accepts.
    Models::DestructibleModel* model = registry[i]->AsDestructible();
    const Engine::Transform* transform = model && model->IsInUse() ? model->Transform() : nullptr;
    if (!transform) continue;
    const Engine::Vector3 p = transform->Position();
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
    if (_scratch.empty()) {
      minX = maxX = p.x;
      minZ = maxZ = p.z;
    } else {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z);
      maxZ = std::max(maxZ, p.z);
    }
    _scratch.push_back({model, static_cast<uint32_t>(i), p.x, p.z});
    _sideOf.push_back(BucketOf(model->Side.Value()));
  }
  _entries.clear();
  if (_scratch.empty()) {
    _columns = _rows = 0;
    _starts.clear();
    return;
  }
  const float extent = std::max(maxX - minX, maxZ - minZ);
  _cell = std::max(PreferredCell, extent / static_cast<float>(MaxCellsPerSide - 1));
  _minX = minX;
  _minZ = minZ;
  _columns = static_cast<int>((maxX - minX) / _cell) + 1;
  _rows = static_cast<int>((maxZ - minZ) / _cell) + 1;
  const size_t cells = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
  const size_t keys = Buckets * cells;
  _starts.assign(keys + 1, 0);
  _cellOf.resize(_scratch.size());
  for (size_t i = 0; i < _scratch.size(); ++i) {
    const size_t cell = static_cast<size_t>(CellZ(_scratch[i].Z) * _columns + CellX(_scratch[i].X));
    const uint32_t key = static_cast<uint32_t>(_sideOf[i] * cells + cell);
    _cellOf[i] = key;
    ++_starts[key + 1];
  }
  for (size_t c = 0; c < keys; ++c) _starts[c + 1] += _starts[c];
  // Counting sort by cell, registry order kept within each cell.
  _entries.resize(_scratch.size());
  std::vector<uint32_t>& next = _cellOf;
  for (size_t i = 0; i < _scratch.size(); ++i) {
    const uint32_t cell = next[i];
    // _starts[cell] is advanced while placing and restored below.
    _entries[_starts[cell]++] = _scratch[i];
  }
  for (size_t c = keys; c > 0; --c) _starts[c] = _starts[c - 1];
  _starts[0] = 0;
}

} // namespace Game::AI
