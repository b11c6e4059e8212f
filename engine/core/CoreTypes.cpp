// Registers the core component kinds that scene files may name.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

QUIVER_TYPE(Engine::Behaviour, "Engine.Behaviour") {
  type.Property<bool>("Enabled", [](Engine::Behaviour& b, bool enabled) { b.SetEnabled(enabled); });
}
