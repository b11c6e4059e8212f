/*
 * Appends vertices and indices to the shared draw list. Matrix, opacity, texture and clip are
 * sticky state, read when geometry is added, so they must be set before the triangles they apply
 * to.
 */
#include "engine/ui/UiMeshBuilder.h"

namespace Engine {

void UiMeshBuilder::SetTexture(const Texture* texture) { _texture = texture; }

uint32_t* UiMeshBuilder::AppendIndices(uint32_t count) {
  auto& commands = _list.Commands;
  auto& indices = _list.Indices;
  const auto start = static_cast<uint32_t>(indices.size());
  // The clip rectangles are compared only when clipping is on. Only the last command can be
  // extended, which keeps the drawing order.
  const bool sameClip =
      !commands.empty() && commands.back().Clipped == _clipped &&
      (!_clipped ||
       (commands.back().Clip.x == _clip.x && commands.back().Clip.y == _clip.y &&
        commands.back().Clip.width == _clip.width && commands.back().Clip.height == _clip.height));
  if (commands.empty() || commands.back().Image != _texture || !sameClip)
    commands.push_back(UiDrawCommand{_texture, start, 0, _clipped, _clipped ? _clip : Rect()});
  commands.back().IndexCount += count;
  indices.resize(indices.size() + count);
  // The pointer holds only until the indices grow again, so callers fill it at once.
  return indices.data() + start;
}

void UiMeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t* out = AppendIndices(3);
  out[0] = a;
  out[1] = b;
  out[2] = c;
}

void UiMeshBuilder::AddQuad(Vector2 min, Vector2 max, Vector2 uvLowerLeft, Vector2 uvUpperRight,
                            const Color& color) {
  Color c = color;
  c.a *= _alpha;
  auto& vertices = _list.Vertices;
  const auto a = static_cast<uint32_t>(vertices.size());
  vertices.push_back(UiVertex{_matrix.Apply(min), uvLowerLeft, c});
  vertices.push_back(UiVertex{_matrix.Apply({min.x, max.y}), {uvLowerLeft.x, uvUpperRight.y}, c});
  vertices.push_back(UiVertex{_matrix.Apply(max), uvUpperRight, c});
  vertices.push_back(UiVertex{_matrix.Apply({max.x, min.y}), {uvUpperRight.x, uvLowerLeft.y}, c});
  // Both triangles share the diagonal from lower-left to upper-right: for a = 8 they are 8, 9, 10
  // and 8, 10, 11.
  uint32_t* out = AppendIndices(6);
  out[0] = a;
  out[1] = a + 1;
  out[2] = a + 2;
  out[3] = a;
  out[4] = a + 2;
  out[5] = a + 3;
}

} // namespace Engine
