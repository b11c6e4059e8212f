/*
 * Hands out pooled models by kind, creating one just when no instance of that kind is resting.
 * GetModel loads the record table on the first request, takes a free or new instance from
 * FindCachedInstance, marks it in use and sets its side. A scene change empties the cache but
 * leaves the table loaded.
 */
#include "game/core/pooling/PoolManager.h"

#include "game/core/GameCore.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/ViewBase.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"

namespace Game::Pooling {

void PoolManager::Awake() {
  // The instances belong to the scene that made them and are gone with it; the table stays.
  _sceneChangedHandler =
      Engine::SceneManager::AddActiveSceneChangedHandler([this](const std::string&, Engine::Scene*) {
        _poolableCache.clear();
        _reportedMissing.clear();
      });
}

void PoolManager::OnDestroy() {
  // The handler captures this component, so it must not stay registered after it; zero means none
  // is registered.
  if (_sceneChangedHandler) Engine::SceneManager::RemoveActiveSceneChangedHandler(_sceneChangedHandler);
  _sceneChangedHandler = 0;
}

std::shared_ptr<Models::ModelBase> PoolManager::GetModel(PoolableType type, Models::Side side) {
  if (!_infosLoaded) LoadInfos();
  std::shared_ptr<Models::ModelBase> model = FindCachedInstance(type);
  if (!model) return nullptr;
  // The instance found is still marked free; until Allocate marks it, another request would be
  // given the same one.
  model->Allocate();
  model->Side.Value(side);
  return model;
}

Engine::GameObject* PoolManager::GetObject(PoolableType type, Models::Side side) {
  std::shared_ptr<Models::ModelBase> model = GetModel(type, side);
  Views::ViewBase* view = model ? model->View() : nullptr;
  return view ? view->GetGameObject() : nullptr;
}

std::size_t PoolManager::InstanceCount(PoolableType type) const {
  auto it = _poolableCache.find(type);
  return it == _poolableCache.end() ? 0 : it->second.size();
}

void PoolManager::LoadInfos() {
  // Set before loading, so that an empty table is not read again on every request.
  _infosLoaded = true;
  for (const auto& record : Engine::Resources::LoadAll<PoolableObject>("PoolableObjects"))
    _infos.push_back(*record);
}

// With two records of one kind the first wins. The pointer stays valid because the table is filled
// just once.
const PoolableObject* PoolManager::FindInfo(PoolableType type) const {
  for (const PoolableObject& info : _infos)
    if (info.PoolableType == type) return &info;
  return nullptr;
}

std::shared_ptr<Models::ModelBase> PoolManager::FindCachedInstance(PoolableType type) {
  const PoolableObject* info = FindInfo(type);
  if (!info) {
    if (_reportedMissing.insert(type).second) {
      const char* name = PoolableTypeName(type);
      // A value outside the enumeration has no name, so its number is logged instead: 99 appears
      // as "99".
      Game::Core::LevelDataErrors::Report(
          "Poolable type can't be found, Ensure poolable info is defined in poolableInfoDictionary ({})",
          name && *name ? name : std::to_string(static_cast<int>(type)));
    }
    return nullptr;
  }
  auto cached = _poolableCache.find(type);
  if (cached != _poolableCache.end())
    for (const auto& instance : cached->second)
      if (!instance->IsInUse()) return instance;

  // Needed just for creation: a resting instance is handed out even without a game core.
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  if (!core) {
    Engine::Log::Error("PoolManager: no GameCore in the scene to create a {}", PoolableTypeName(type));
    return nullptr;
  }
  std::shared_ptr<Models::ModelBase> created =
      core->CreateModel(info->ModelType, Engine::Vector3(0.0f), Engine::Quat::Identity(), info->VariantName);
  // A failed creation is not cached, so the next request tries again.
  if (!created) return nullptr;
  _poolableCache[type].push_back(created);
  return created;
}

} // namespace Game::Pooling

QUIVER_TYPE(Game::Pooling::PoolManager, "Game.Pooling.PoolManager") { type.Base<Engine::Behaviour>(); }
