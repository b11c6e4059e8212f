#pragma once
// The object pool of every model of a level. Instances are created through the game core the
// first time a kind runs out, then handed out again and again: a kind grows by one instance
// whenever all of its instances are in use. Models return through their own Release().
#include "game/core/ModelBase.h"
#include "game/core/Singleton.h"
#include "game/core/pooling/PoolableObject.h"
#include "game/core/pooling/PoolableType.h"

#include <cstddef>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Game::Pooling {

class PoolManager : public Game::Core::Singleton<PoolManager> {
public:
  static constexpr const char* QualifiedName = "Game.Pooling.PoolManager";

  PoolManager() = default;
  // A copy starts with an empty cache and an unloaded table.
  PoolManager(const PoolManager& other) : Singleton<PoolManager>(other) {}

  // A model of the kind, allocated (in use, view active) with its side set; none when the kind
  // has no table record or its model cannot be created.
  std::shared_ptr<Models::ModelBase> GetModel(PoolableType type, Models::Side side);
  // The view object of GetModel, or none.
  Engine::GameObject* GetObject(PoolableType type, Models::Side side);
  Engine::GameObject* GetObject(PoolableType type) { return GetObject(type, Models::Side::Neutral); }

  // The pool table, empty until first needed.
  const std::vector<PoolableObject>& Infos() const { return _infos; }
  bool InfosLoaded() const { return _infosLoaded; }
  // Every instance made for a kind in this scene, in creation order.
  std::size_t InstanceCount(PoolableType type) const;

  void Awake() override;
  void OnDestroy() override;

private:
  void LoadInfos();
  const PoolableObject* FindInfo(PoolableType type) const;
  std::shared_ptr<Models::ModelBase> FindCachedInstance(PoolableType type);

  std::vector<PoolableObject> _infos;
  // Kinds without a pool row already reported in this scene: a wave asks for them again and again.
  std::set<PoolableType> _reportedMissing;
  bool _infosLoaded = false;
  std::unordered_map<PoolableType, std::vector<std::shared_ptr<Models::ModelBase>>> _poolableCache;
  int _sceneChangedHandler = 0;
};

} // namespace Game::Pooling
