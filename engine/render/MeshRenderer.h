#pragma once
// Draws its object's MeshFilter mesh with a material (the grey default when none is set).
// `SharedMaterial` is the asset many renderers use; `GetMaterial` gives this renderer its own
// copy on first use, so that changing it (a blink, a colour) touches this renderer only.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public Behaviour {
public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);

  const std::shared_ptr<Material>& SharedMaterial() const { return _shared; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material, copied from the shared one the first time it is asked for.
  Material* GetMaterial();
  void SetMaterial(std::shared_ptr<Material> material);
  // What is drawn: the own copy if any, else the shared material, else the default.
  const Material& DrawnMaterial() const;

  // The mesh to draw (from the MeshFilter on the same object); none without one.
  const Mesh* DrawnMesh() const;
  // World matrix of the object, cached while its transform does not move.
  const glm::mat4& LocalToWorld() const;

  static const std::vector<MeshRenderer*>& All();

  void OnEnable() override;
  void OnDisable() override;

private:
  std::shared_ptr<Material> _shared;
  std::shared_ptr<Material> _own;
  mutable Ref<MeshFilter> _filter;
  mutable uint64_t _matrixVersion = ~0ull;
  int _registryIndex = -1; // place in the list of enabled renderers
  mutable glm::mat4 _matrix{1.0f};
};

} // namespace Engine
