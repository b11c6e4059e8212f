#pragma once
// Appends one widget's triangles to the frame's draw list: positions in the widget's local units
// go through its local-to-screen map, colours are multiplied by the widget's inherited opacity,
// and runs of triangles with the same texture share one draw command.
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiMatrix.h"

namespace Engine {

class UiMeshBuilder {
public:
  explicit UiMeshBuilder(UiDrawList& list) : _list(list) {}

  // Starts a widget: its map to screen pixels and the opacity its canvas groups give it.
  void Begin(const UiMatrix& toScreen, float alpha) {
    _matrix = toScreen;
    _alpha = alpha;
  }
  const UiMatrix& Matrix() const { return _matrix; }

  void SetTexture(const Texture* texture);
  // Triangles from now on are cut to `clip` (screen pixels of the target) when `clipped`.
  void SetClip(bool clipped, const Rect& clip) {
    _clipped = clipped;
    _clip = clip;
  }
  uint32_t AddVertex(Vector2 localPosition, Vector2 uv, const Color& color) {
    Color c = color;
    c.a *= _alpha;
    _list.Vertices.push_back(UiVertex{_matrix.Apply(localPosition), uv, c});
    return static_cast<uint32_t>(_list.Vertices.size() - 1);
  }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Corners lower-left, upper-left, upper-right, lower-right; uvs given for lower-left and
  // upper-right (v runs down the picture, so the lower edge has the larger v).
  void AddQuad(Vector2 min, Vector2 max, Vector2 uvLowerLeft, Vector2 uvUpperRight, const Color& color);

private:
  // Room for `count` indices in the current texture's command.
  uint32_t* AppendIndices(uint32_t count);

  UiDrawList& _list;
  UiMatrix _matrix;
  float _alpha = 1.0f;
  const Texture* _texture = nullptr;
  bool _clipped = false;
  Rect _clip;
};

} // namespace Engine
