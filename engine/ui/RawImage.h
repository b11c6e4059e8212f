#pragma once
// Shows a texture as it is (a video frame, a render target, a picture loaded at runtime), or the
// UvRect part of it: x, y, width, height in 0..1 with the origin at the picture's lower-left.
#include "engine/ui/Graphic.h"

#include <memory>

namespace Engine {

class Texture;

class RawImage final : public Graphic {
public:
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
  const Rect& UvRect() const { return _uvRect; }
  void SetUvRect(const Rect& r) { _uvRect = r; }

  void PopulateMesh(UiMeshBuilder& mesh, const Rect& localRect) override;
  Vector2 PreferredSize() const override;

private:
  std::shared_ptr<Texture> _texture;
  Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine
