/*
 * Fills the pool by taking the listed number of models of each kind and releasing them together,
 * normally from a callback that Awake leaves with the scene manager.
 */
#include "game/core/pooling/PoolingCacheCreator.h"

#include "game/core/GameCore.h"
#include "game/core/pooling/PoolManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/SceneManager.h"

namespace Game::Pooling {

void PoolingCacheCreator::Awake() {
  if (_infos.empty()) return;
  // The callback may run after this component is gone, so it holds a reference it can test instead
  // of a plain pointer.
  Engine::Ref<PoolingCacheCreator> self(this);
  Engine::SceneManager::AfterSceneAwake([self] {
    if (PoolingCacheCreator* creator = self.Get();
        creator && !creator->_warmed && Game::Core::GameCore::Instance())
      creator->CreateCache();
  });
}

void PoolingCacheCreator::CreateCache() {
  PoolManager* pool = PoolManager::Instance();
  if (!pool) return;
  _warmed = true;
  // Held until the loops end, because a model released at once would be handed out again. With one
  // free instance and a count of 3, the first call takes it and two more are created. Two entries
  // of one kind add up.
  std::vector<std::shared_ptr<Models::ModelBase>> taken;
  for (const PoolingCacheInfo& entry : _infos)
    for (std::int32_t i = 0; i < entry.PoolableCount; ++i)
      if (auto model = pool->GetModel(entry.Poolable, Models::Side::Neutral))
        taken.push_back(std::move(model));
  for (const auto& model : taken) model->Release();
}

void PoolingCacheCreator::Reflect(Engine::TypeBuilder<PoolingCacheCreator>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("_infos", &PoolingCacheCreator::_infos);
}

} // namespace Game::Pooling

QUIVER_TYPE(Game::Pooling::PoolingCacheInfo, "Game.Pooling.PoolingCacheInfo") {
  type.Field("Poolable", &Game::Pooling::PoolingCacheInfo::Poolable);
  type.Field("PoolableCount", &Game::Pooling::PoolingCacheInfo::PoolableCount);
}

QUIVER_TYPE(Game::Pooling::PoolingCacheCreator, "Game.Pooling.PoolingCacheCreator") {
  Game::Pooling::PoolingCacheCreator::Reflect(type);
}
