/*
 * Gives drawable widgets their reflected properties, their final colour and the RectTransform they
 * need from Start on.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Reflect.h"
#include "engine/ui/RectTransform.h"

QUIVER_TYPE(Engine::Graphic, "Engine.Graphic") {
  using Engine::Color;
  using Engine::Graphic;
  type.Base<Engine::Behaviour>();
  type.Property<Color>("Color", [](Graphic& g, Color c) { g.SetColor(c); });
  type.Field("RaycastTarget", &Graphic::RaycastTarget);
}

namespace Engine {

// A copy keeps the designer's colour but starts with a white state tint and full opacity, since
// controls set those at run time.
Graphic::Graphic(const Graphic& other)
    : Behaviour(other), RaycastTarget(other.RaycastTarget), _color(other._color) {}

Color Graphic::DrawColor() const {
  Color c = _color * _stateTint;
  c.a *= _fadeAlpha;
  return c;
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Start() { RectTransform::Require(GetGameObject()); }

} // namespace Engine
