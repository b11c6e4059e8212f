#pragma once
// The centre of a level: owns the registry of every model, creates models together with their
// views, converts the designer's markers into pooled models when the level starts, ticks every
// model on each physics step, maps the pause event onto the game clock and starts the scenario.
#include "game/core/ModelBase.h"
#include "game/core/QualifiedTypeName.h"
#include "game/core/ViewBase.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {
class Transform;
template <class T>
class TypeBuilder;
} // namespace Engine

namespace Game::Core {

class GameCore : public Engine::Behaviour {
public:
  using ModelList = std::vector<std::shared_ptr<Models::ModelBase>>;

  GameCore() = default;
  // A copy keeps the designer's models parent and nothing of the level's state.
  GameCore(const GameCore& other) : Behaviour(other), _modelsParent(other._modelsParent) {}

  // The level's game core, found by a scene search and cached; none in a scene without one.
  static GameCore* Instance();

  Engine::Transform* ModelsParent() const { return _modelsParent.Get(); }
  // Every model made through the run-time-kind CreateModel, in creation order; never shrinks.
  const ModelList& ModelRegistry() const { return _modelRegistry; }

  // Raised once, one frame after the markers were converted (after the scenario has started).
  Engine::Signal AuthoringCompleted;

  // A model of kind T bound to a new view from "Views/" + variant, at the given pose under the
  // models parent; an empty variant derives "<Kind>View" from the class name ("HumanModel" gives
  // "HumanView"). None when the template is missing, cannot be copied or has no view component.
  // The model does not enter the registry.
  template <class T>
  std::shared_ptr<T> CreateModel(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                 const std::string& variantName = {}) {
    static_assert(std::is_base_of_v<Models::ModelBase, T>);
    auto model = Build(
        ShortTypeName(QualifiedTypeName(typeid(T))), [] { return std::make_shared<T>(); }, position, rotation,
        variantName);
    return std::static_pointer_cast<T>(model);
  }
  // The same for a kind named by its qualified class name ("Models.HumanModel"); the model is
  // appended to the registry.
  std::shared_ptr<Models::ModelBase> CreateModel(const std::string& type, const Engine::Vector3& position,
                                                 const Engine::Quaternion& rotation,
                                                 const std::string& variantName);

  // The first registered model bound to the view, as a T; none when none is or it is no T.
  template <class T = Models::ModelBase>
  std::shared_ptr<T> ResolveModel(const Views::ViewBase* view) const {
    if (!view) return nullptr;
    for (const auto& model : _modelRegistry)
      if (model->View() == view) return std::dynamic_pointer_cast<T>(model);
    return nullptr;
  }
  // The first registered model with that ID, as a T.
  template <class T = Models::ModelBase>
  std::shared_ptr<T> ResolveModel(const std::string& id) const {
    for (const auto& model : _modelRegistry)
      if (model->ID == id) return std::dynamic_pointer_cast<T>(model);
    return nullptr;
  }
  // The first registered model that is a T or derives from it.
  template <class T>
  std::shared_ptr<T> GetModel() const {
    for (const auto& model : _modelRegistry)
      if (auto found = std::dynamic_pointer_cast<T>(model)) return found;
    return nullptr;
  }

  // Turns every active marker of the scene into a pooled model and schedules AuthoringCompleted.
  void ConvertAuthorings();

  // "HumanModel" gives "HumanView".
  static std::string DefaultVariantName(const std::string& modelClassName);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<GameCore>& type);

private:
  std::shared_ptr<Models::ModelBase>
  Build(const std::string& modelClassName, const std::function<std::shared_ptr<Models::ModelBase>()>& make,
        const Engine::Vector3& position, const Engine::Quaternion& rotation, const std::string& variantName);

  Engine::Ref<Engine::Transform> _modelsParent;
  ModelList _modelRegistry;
  Engine::CompositeDisposable _subscriptions;

  static inline Engine::Ref<GameCore> _instance;
};

} // namespace Game::Core
