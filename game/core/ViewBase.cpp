/*
 * Supplies an empty Bind, so a view that needs nothing from its model can skip overriding it.
 */
#include "game/core/ViewBase.h"

#include "game/core/Entity.h"

#include "engine/assets/Reflect.h"

namespace Views {

void ViewBase::Bind(std::shared_ptr<Models::Entity>) {}

} // namespace Views

QUIVER_TYPE(Views::ViewBase, "Views.ViewBase") { type.Base<Engine::Behaviour>(); }
