#pragma once
// Base of the renderers that build camera-facing geometry each frame (trails, particles). The
// renderer asks every enabled one, after the meshes, for its triangles in world space.
#include "engine/core/Component.h"
#include "engine/render/RenderBackend.h"

#include <vector>

namespace Engine {

class Texture;

class EffectRenderer : public Behaviour {
public:
  EffectRenderer() = default;
  EffectRenderer(const EffectRenderer& other) : Behaviour(other) {}

  // Appends this effect's triangles as seen from the camera pass (indices count from the
  // vertices already in the list).
  virtual void BuildGeometry(const CameraPass& pass, std::vector<EffectVertex>& vertices,
                             std::vector<uint32_t>& indices) const = 0;
  // None draws plain colour.
  virtual const Texture* EffectTexture() const { return nullptr; }
  virtual EffectBlend Blend() const { return EffectBlend::Alpha; }

  static const std::vector<EffectRenderer*>& All();

  void OnEnable() override;
  void OnDisable() override;
};

} // namespace Engine
