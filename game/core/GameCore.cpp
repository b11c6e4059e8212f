/*
 * Brings a level to life and builds its models. The start makes sure the pool is filled, converts
 * the markers and only then starts the scenario, since conversion takes its models from the pool
 * and scenario steps rely on the converted ones. Both ways of creating a model meet in Build,
 * which pairs a new view with a new model; the registry filled here is what the physics tick
 * walks.
 */
#include "game/core/GameCore.h"

#include "game/core/IScenarioStarter.h"
#include "game/core/MessageBus.h"
#include "game/core/ModelAuthoring.h"
#include "game/core/PauseGameEvent.h"
#include "game/core/pooling/PoolingCacheCreator.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/rx/Scheduler.h"

namespace Game::Core {

GameCore* GameCore::Instance() {
  if (GameCore* cached = _instance.Get()) return cached;
  // Reached on the first call and again whenever the cached reference yields null, so a scene
  // without a game core is searched on every call.
  _instance = Engine::FindObjectOfType<GameCore>();
  return _instance.Get();
}

void GameCore::Awake() {
  MessageBus::OnEvent<PauseGameEvent>()
      .Subscribe([](const PauseGameEvent& e) { Engine::Time::SetTimeScale(e.Pause ? 0.0f : 1.0f); })
      .AddTo(_subscriptions);
}

void GameCore::Start() {
  // Start runs once every object of the level has woken, so every marker and step exists.
  // The pool is mostly warmed inside the level's load already (PoolingCacheCreator::Awake).
  if (auto* cache = Engine::FindObjectOfType<Pooling::PoolingCacheCreator>(); cache && !cache->Warmed())
    cache->CreateCache();
  ConvertAuthorings();
  if (auto* scenario = Engine::FindObjectOfType<IScenarioStarter>()) scenario->StartScenario();
}

void GameCore::FixedUpdate() {
  // By index: a model's hook may create models, which are ticked from the next step on.
  const size_t count = _modelRegistry.size();
  // Appending may move the vector's storage, which would invalidate iterators; an index stays good
  // because the registry never shrinks.
  for (size_t i = 0; i < count; ++i) _modelRegistry[i]->OnPhysicsStep();
}

void GameCore::OnDestroy() {
  // This also covers the pending AuthoringCompleted callback, which captures this and must not run
  // after the object is gone.
  _subscriptions.Dispose();
  // Leaving a level while paused must not leave the next scene frozen.
  Engine::Time::SetTimeScale(1.0f);
}

void GameCore::ConvertAuthorings() {
  for (ModelAuthoring* authoring : Engine::FindObjectsOfType<ModelAuthoring>()) authoring->Convert();

  // The handlers hear of it in the next frame, once every converted model has settled in.
  _subscriptions.Add(Engine::Scheduler::Main().NextFrame([this] {
    if (AuthoringCompleted.HasObservers()) AuthoringCompleted.OnNext();
  }));
}

std::string GameCore::DefaultVariantName(const std::string& modelClassName) {
  constexpr size_t suffix = 5; // "Model"
  // The last five characters are cut without being compared: "HumanModel" has 10, keeps 5 and
  // gives "HumanView". A name of five characters or fewer gives just "View".
  const size_t keep = modelClassName.size() > suffix ? modelClassName.size() - suffix : 0;
  return modelClassName.substr(0, keep) + "View";
}

std::shared_ptr<Models::ModelBase> GameCore::CreateModel(const std::string& type,
                                                         const Engine::Vector3& position,
                                                         const Engine::Quaternion& rotation,
                                                         const std::string& variantName) {
  const Engine::TypeInfo* info = Engine::TypeRegistry::Find(type);
  // A registered type that cannot be created as a ModelBase is refused here, before a view is
  // instantiated for it.
  if (!info || !info->Factories.count(typeid(Models::ModelBase))) {
    Engine::Log::Error("GameCore: \"{}\" is not a model kind", type);
    return nullptr;
  }
  auto make = [&type]() -> std::shared_ptr<Models::ModelBase> {
    return Engine::TypeRegistry::Create<Models::ModelBase>(type);
  };
  std::shared_ptr<Models::ModelBase> model =
      Build(ShortTypeName(type), make, position, rotation, variantName);
  // Registration follows Init, so a registry lookup made during Init does not find this model yet.
  if (model) _modelRegistry.push_back(model);
  return model;
}

// The view comes first and make is called only once a view component is found, so a missing
// template costs no model. From Instantiate on, each failure must destroy the copied object, or a
// view without a model would stay in the scene.
std::shared_ptr<Models::ModelBase> GameCore::Build(
    const std::string& modelClassName, const std::function<std::shared_ptr<Models::ModelBase>()>& make,
    const Engine::Vector3& position, const Engine::Quaternion& rotation, const std::string& variantName) {
  const std::string variant = variantName.empty() ? DefaultVariantName(modelClassName) : variantName;
  Engine::GameObject* viewTemplate = Engine::Resources::LoadTemplate("Views/" + variant);
  if (!viewTemplate) return nullptr;
  Engine::GameObject* object = Engine::Instantiate(viewTemplate, position, rotation, _modelsParent.Get());
  if (!object) return nullptr;
  auto* view = object->GetComponent<Views::ViewBase>();
  if (!view) {
    Engine::Log::Error("GameCore: the template \"Views/{}\" has no view component", variant);
    Engine::Destroy(object);
    return nullptr;
  }
  std::shared_ptr<Models::ModelBase> model = make();
  if (!model) {
    Engine::Destroy(object);
    return nullptr;
  }
  model->Init(view);
  return model;
}

void GameCore::Reflect(Engine::TypeBuilder<GameCore>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("_modelsParent", &GameCore::_modelsParent);
}

} // namespace Game::Core

QUIVER_TYPE(Game::Core::GameCore, "Game.Core.GameCore") { Game::Core::GameCore::Reflect(type); }
