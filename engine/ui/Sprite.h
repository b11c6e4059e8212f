#pragma once
// A picture for an image widget: a texture and the part of it to show, in pixels with the origin
// at the picture's top-left corner (as in a paint program). Loaded by path from PNG files
// ("UI/Star" -> assets/UI/Star.png, the whole picture).
#include "engine/assets/Resources.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>

namespace Engine {

class Texture;

class Sprite {
public:
  Sprite() = default;
  // An empty rectangle means the whole texture.
  explicit Sprite(std::shared_ptr<Texture> texture, Rect pixelRect = Rect());
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect pixelRect = Rect());

  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  const Rect& PixelRect() const { return _rect; }
  Vector2 Size() const { return _rect.size(); }
  // Texture coordinates of the shown part: u across, v down from the top of the picture.
  Vector2 UvMin() const;
  Vector2 UvMax() const;

  std::string Name;

private:
  std::shared_ptr<Texture> _texture;
  Rect _rect;
};

template <> struct ResourceLoader<Sprite> {
  static std::vector<std::string> Extensions() { return {".png", ".jpg"}; } // as Texture
  static std::shared_ptr<Sprite> Load(const std::string& file);
};

} // namespace Engine
