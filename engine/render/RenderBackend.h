#pragma once
// What a drawing backend receives from the renderer each frame: camera passes, meshes with their
// material and matrix, camera-facing effect geometry (trails, particles) and the interface's
// draw list. The OpenGL backend draws them; tests and benchmarks install recording backends.
// Headless runs install none, and the renderer then skips drawing altogether.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class Material;
class Mesh;
class Texture;
struct UiDrawList;

struct DrawLight {
  bool Directional = true;
  // The direction the light travels (directional) or its position (point).
  Vector3 Vector{0.0f, -1.0f, 0.0f};
  // Colour times intensity.
  Vector3 Radiance{1.0f};
  float Range = 10.0f;
};

// The sun's shadow map for one camera: everything that casts is drawn into it from the light first.
struct ShadowPass {
  // World to the shadow map's clip space.
  glm::mat4 LightViewProjection{1.0f};
  // Side of the square map in texels.
  int Size = 0;
  // The direction the sun's light travels.
  Vector3 Direction{0.0f, -1.0f, 0.0f};
};

struct CameraPass {
  const Camera* Source = nullptr;
  glm::mat4 View{1.0f};
  glm::mat4 Projection{1.0f};
  glm::mat4 ViewProjection{1.0f};
  Vector3 Position{0.0f};
  CameraClearFlags Clear = CameraClearFlags::SolidColor;
  Color ClearColor;
  std::span<const DrawLight> Lights;
  RenderSettings Environment;
  // Set when a shadow pass ran just before this camera: ShadowMatrix maps world points into the map.
  bool Shadowed = false;
  glm::mat4 ShadowMatrix{1.0f};
  // Index into Lights of the light that casts the shadow, -1 without one.
  int ShadowLight = -1;
};

struct MeshDraw {
  const Mesh* Geometry = nullptr;
  const Material* Surface = nullptr;
  glm::mat4 Model{1.0f};
  // The material's colour at this moment (blink applied).
  Color Tint;
  // Distance along the camera's forward axis, for sorting.
  float Depth = 0.0f;
};

struct EffectVertex {
  Vector3 Position;
  Vector2 Uv;
  Color Tint;
};

enum class EffectBlend { Alpha, Additive };

class RenderBackend {
public:
  virtual ~RenderBackend() = default;
  // width x height is the render resolution (Screen::Width/Height).
  virtual void BeginFrame(int width, int height) = 0;
  // The sun's shadow for the camera that follows: the casters, then the end of the pass.
  virtual void BeginShadows(const ShadowPass& pass) { (void)pass; }
  virtual void DrawShadowCaster(const MeshDraw& draw) { (void)draw; }
  virtual void EndShadows() {}
  virtual void BeginCamera(const CameraPass& pass) = 0;
  virtual void DrawMesh(const MeshDraw& draw) = 0;
  // A run of opaque draws that share one mesh and one material (props of one kind): a backend may
  // draw them in one instanced call. By default each is drawn on its own.
  virtual void DrawMeshes(std::span<const MeshDraw> draws) {
    for (const MeshDraw& d : draws) DrawMesh(d);
  }
  // World-space triangles of a trail or particle system, seen through the current camera.
  virtual void DrawEffect(std::span<const EffectVertex> vertices, std::span<const uint32_t> indices,
                          const Texture* texture, EffectBlend blend) = 0;
  virtual void DrawInterface(const UiDrawList& list, int width, int height) = 0;
  // Shows the frame (scaled to the window).
  virtual void EndFrame() = 0;
  // The last frame's picture, RGBA rows from the top; false when the backend keeps none.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    (void)rgba, (void)width, (void)height;
    return false;
  }
};

} // namespace Engine
