/*
 * Registers the relay for reflection as a Behaviour, without fields.
 */
#include "engine/ui/PointerEventRelay.h"

#include "engine/assets/Reflect.h"

QUIVER_TYPE(Engine::PointerEventRelay, "Engine.PointerEventRelay") { type.Base<Engine::Behaviour>(); }
