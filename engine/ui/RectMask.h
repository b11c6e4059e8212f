#pragma once
// Clips everything drawn below its object to the object's rectangle (its axis-aligned bounds on
// screen), and lets pointers reach only the visible part: the viewport of a scroll view.
#include "engine/core/Component.h"

namespace Engine {

class RectMask final : public Behaviour {};

} // namespace Engine
