#pragma once
// The OpenGL drawing backend (3.3 core, or ES 3.0: only the features both share are used). It
// draws every frame into an off-screen picture at the render resolution (multisampled when the
// quality asks, then resolved), with the sun's shadow map drawn first, copies that onto the
// window scaled to its size and keeps it for screenshots. Needs the window's GL context current.
#include "engine/render/RenderBackend.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class GlRenderBackend : public RenderBackend {
public:
  // `present` shows the window's back buffer (a buffer swap). None, with the reason in `error`,
  // when the shaders cannot be built on this GL.
  static std::unique_ptr<GlRenderBackend> Create(bool gles, std::function<void()> present,
                                                 std::string& error);
  ~GlRenderBackend() override;

  void BeginFrame(int width, int height) override;
  void BeginShadows(const ShadowPass& pass) override;
  void DrawShadowCaster(const MeshDraw& draw) override;
  void EndShadows() override;
  void BeginCamera(const CameraPass& pass) override;
  void DrawMesh(const MeshDraw& draw) override;
  void DrawMeshes(std::span<const MeshDraw> draws) override;
  void DrawEffect(std::span<const EffectVertex> vertices, std::span<const uint32_t> indices,
                  const Texture* texture, EffectBlend blend) override;
  void DrawInterface(const UiDrawList& list, int width, int height) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

  struct State;

private:
  GlRenderBackend();
  std::unique_ptr<State> _s;
};

} // namespace Engine
