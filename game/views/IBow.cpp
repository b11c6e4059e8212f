/*
 * Gives the bow interface empty default operations and registers its type as a behaviour.
 */
#include "game/views/IBow.h"

#include "engine/assets/Reflect.h"

namespace Views {

void IBow::SetArrow(const std::shared_ptr<Items::Arrow>&) {}
void IBow::SetBowAnimState(BowAnimState) {}

} // namespace Views

QUIVER_TYPE(Views::IBow, "Views.IBow") { type.Base<Engine::Behaviour>(); }
