#pragma once
// Pre-warms the pool before a level starts: for each listed kind, makes sure that many instances
// rest in the pool, so that nothing is instantiated during play.
#include "game/core/pooling/PoolableType.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Game::Pooling {

// One designer entry: how many instances of a kind to have ready.
struct PoolingCacheInfo {
  PoolableType Poolable = PoolableType::None;
  std::int32_t PoolableCount = 0;
};

class PoolingCacheCreator : public Engine::Behaviour {
public:
  // Takes PoolableCount models of each kind at once, then returns them all, so that every call
  // past the free ones creates a new instance.
  void CreateCache();
  // Whether this level's pool has been warmed (CreateCache ran).
  bool Warmed() const { return _warmed; }

  // Warms the pool inside the level's load, once every object of the level has woken (the game
  // core, the interface the units' labels go in), so that the instances are not made in the
  // level's first frame, which the player sees: the loading screen shows meanwhile. The game
  // core's start warms any level that could not be warmed then.
  void Awake() override;

  const std::vector<PoolingCacheInfo>& Infos() const { return _infos; }

  static void Reflect(Engine::TypeBuilder<PoolingCacheCreator>& type);

private:
  std::vector<PoolingCacheInfo> _infos;
  bool _warmed = false;
};

} // namespace Game::Pooling
