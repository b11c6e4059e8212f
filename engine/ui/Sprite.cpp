/*
 * Pairs a shared texture with a pixel rectangle and converts that rectangle to texture
 * coordinates; the loader wraps a whole loaded texture in a sprite.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture.h"

namespace Engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect pixelRect)
    : _texture(std::move(texture)), _rect(pixelRect) {
  if (_texture && (_rect.width <= 0 || _rect.height <= 0))
    _rect = Rect(0, 0, static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height()));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect pixelRect) {
  return std::make_shared<Sprite>(std::move(texture), pixelRect);
}

Vector2 Sprite::UvMin() const {
  // Without a usable texture size, UvMin and UvMax together give the full 0 to 1 range instead of
  // dividing by zero.
  if (!_texture || _texture->Width() <= 0 || _texture->Height() <= 0) return {0, 0};
  // An x of 32 in a texture 128 wide gives u = 0.25.
  return {_rect.x / _texture->Width(), _rect.y / _texture->Height()};
}

Vector2 Sprite::UvMax() const {
  if (!_texture || _texture->Width() <= 0 || _texture->Height() <= 0) return {1, 1};
  return {(_rect.x + _rect.width) / _texture->Width(), (_rect.y + _rect.height) / _texture->Height()};
}

std::shared_ptr<Sprite> ResourceLoader<Sprite>::Load(const std::string& file) {
  auto texture = ResourceLoader<Texture>::Load(file);
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>(texture);
  sprite->Name = texture->Name;
  return sprite;
}

} // namespace Engine
