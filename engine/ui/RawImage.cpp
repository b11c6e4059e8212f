/*
 * Draws a texture, or the UvRect part of it, as one quad over the widget's rectangle, and reports
 * that part's size in texture pixels as the preferred size.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiMeshBuilder.h"

QUIVER_TYPE(Engine::RawImage, "Engine.RawImage") {
  using Engine::RawImage;
  type.Base<Engine::Graphic>();
  type.Property<std::shared_ptr<Engine::Texture>>(
      "Texture", [](RawImage& r, std::shared_ptr<Engine::Texture> t) { r.SetTexture(std::move(t)); });
  // [x, y, width, height]
  type.Property<Engine::Vector4>(
      "UvRect", [](RawImage& r, Engine::Vector4 v) { r.SetUvRect(Engine::Rect(v.x, v.y, v.z, v.w)); });
}

namespace Engine {

void RawImage::PopulateMesh(UiMeshBuilder& mesh, const Rect& r) {
  mesh.SetTexture(_texture.get());
  // Texture v runs down the picture; the rectangle's y runs up it.
  const Vector2 uvLowerLeft(_uvRect.x, 1.0f - _uvRect.y);
  // For the upper half, UvRect (0, 0.5, 1, 0.5), v runs from 0.5 at the bottom edge to 0 at the
  // top.
  const Vector2 uvUpperRight(_uvRect.x + _uvRect.width, 1.0f - (_uvRect.y + _uvRect.height));
  mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, uvLowerLeft, uvUpperRight, DrawColor());
}

Vector2 RawImage::PreferredSize() const {
  // Without a texture the widget asks for no room in a layout.
  if (!_texture) return {0.0f, 0.0f};
  return {_texture->Width() * _uvRect.width, _texture->Height() * _uvRect.height};
}

} // namespace Engine
