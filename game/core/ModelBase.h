#pragma once
// The game-logic half of a thing in the level (soldier, player, arrow, destructible object). A
// model is bound to one view for its whole life and is pooled: created once by the game core, then
// handed out (Allocate) and taken back (Release) many times. Models are owned by shared pointers
// (the game core's registry, the pool, their views).
//
// New model kinds register with the type registry so pool tables can name them:
//   QUIVER_TYPE(Models::HumanModel, "Models.HumanModel") {
//     type.Base<Models::DestructibleModel>();
//     type.Creates<Models::ModelBase>();
//   }
#include "game/core/Entity.h"
#include "game/core/Side.h"
#include "game/core/pooling/IPoolable.h"

#include "engine/core/Object.h"
#include "engine/rx/ReactiveProperty.h"

namespace Engine {
class Transform;
}
namespace Views {
class ViewBase;
}

namespace Models {

class ArrowModel;
class DestructibleModel;
class HumanModel;
class PlayerModel;

class ModelBase : public Entity, public Game::Pooling::IPoolable {
public:
  ModelBase() = default;

  // The pool interface, in this order.
  bool IsInUse() const override { return _isInUse; }
  void SetIsInUse(bool inUse) override { _isInUse = inUse; }
  // Hand-out: in use, view object active.
  void Allocate() override;
  // Return to the pool: Reset, then no longer in use.
  void Release() override;
  // Take-back: view object inactive, side Neutral.
  void Reset() override;
  // Binds a new view: stores it and calls its Bind with this model. Nothing happens without one.
  virtual void Init(Views::ViewBase* view);
  // Called by the game core on every physics step, in use or resting.
  virtual void OnPhysicsStep() {}
  // The model as one of the kinds the searches of every step ask for (no type lookup there).
  ModelBase* AsModel() override { return this; }
  const ModelBase* AsModel() const override { return this; }
  virtual DestructibleModel* AsDestructible() { return nullptr; }
  virtual const DestructibleModel* AsDestructible() const { return nullptr; }
  virtual HumanModel* AsHuman() { return nullptr; }
  virtual ArrowModel* AsArrow() { return nullptr; }
  virtual const PlayerModel* AsPlayer() const { return nullptr; }

  Views::ViewBase* View() const { return _view.Get(); }
  // The view's scene node: a model stands where its view stands. None when unbound.
  Engine::Transform* Transform() const;

  // The faction; views that colour themselves by side subscribe to it.
  Engine::ReactiveProperty<Models::Side> Side{Models::Side::Neutral};

private:
  Engine::Ref<Views::ViewBase> _view;
  bool _isInUse = false;
};

} // namespace Models
