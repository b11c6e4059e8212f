#pragma once
// Base of every widget that draws (images, raw images, texts): its colour, whether it catches
// pointers, and the runtime tints that controls lay over it (a button's pressed tint, a toggle's
// fading check mark) without touching the designer's colour.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace Engine {

class RectTransform;
class UiMeshBuilder;

class Graphic : public Behaviour {
public:
  Graphic() = default;
  Graphic(const Graphic& other);

  // Pointers that land on this graphic stop here (and go to its object and its parents).
  bool RaycastTarget = true;

  const Color& GetColor() const { return _color; }
  void SetColor(const Color& color) { _color = color; }
  // Set by controls (button states); multiplies the colour when drawn.
  const Color& StateTint() const { return _stateTint; }
  void SetStateTint(const Color& tint) { _stateTint = tint; }
  // Set by controls (a toggle's check mark); multiplies the opacity when drawn.
  float FadeAlpha() const { return _fadeAlpha; }
  void SetFadeAlpha(float alpha) { _fadeAlpha = alpha; }
  // Colour x state tint x fade, before the canvas groups.
  Color DrawColor() const;

  RectTransform* GetRectTransform() const;
  void Start() override;

  // Adds the triangles of the widget for its rectangle (relative to the pivot).
  virtual void PopulateMesh(UiMeshBuilder& mesh, const Rect& localRect) = 0;
  // Whether a pointer at this local point hits the widget.
  virtual bool HitTest(Vector2 localPoint, const Rect& localRect) const {
    return localRect.Contains(localPoint);
  }
  // The size the content would like (a picture's pixel size, a text's extent); zero by default.
  virtual Vector2 PreferredSize() const { return {0.0f, 0.0f}; }

private:
  Color _color = Color::White();
  Color _stateTint = Color::White();
  float _fadeAlpha = 1.0f;
};

} // namespace Engine
