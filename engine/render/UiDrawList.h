#pragma once
// What the interface hands the renderer each frame: textured, coloured triangles in screen pixels
// (origin at the bottom left, y up), in drawing order, with an optional clip rectangle.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class Texture;

struct UiVertex {
  Vector2 Position;
  Vector2 Uv;
  Color Tint;
};

struct UiDrawCommand {
  const Texture* Image = nullptr; // none draws plain colour
  uint32_t IndexStart = 0;
  uint32_t IndexCount = 0;
  bool Clipped = false;
  Rect Clip;
};

struct UiDrawList {
  std::vector<UiVertex> Vertices;
  std::vector<uint32_t> Indices;
  std::vector<UiDrawCommand> Commands;

  void Clear() {
    Vertices.clear();
    Indices.clear();
    Commands.clear();
  }
};

// Facilities that draw over the 3D view (the widget system) register a provider; the renderer
// asks every provider, in registration order, to append to the frame's list.
class UiOverlay {
public:
  using Provider = void (*)(UiDrawList& list, int screenWidth, int screenHeight);
  static void AddProvider(Provider provider) { Providers().push_back(provider); }
  static void Build(UiDrawList& list, int screenWidth, int screenHeight) {
    list.Clear();
    for (Provider p : Providers()) p(list, screenWidth, screenHeight);
  }

private:
  static std::vector<Provider>& Providers() {
    static std::vector<Provider> providers;
    return providers;
  }
};

} // namespace Engine
