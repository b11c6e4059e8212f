/*
 * Chooses what a renderer draws and keeps the list of enabled renderers. Enabling appends to the
 * list and disabling blanks the slot, which each renderer finds through its stored index. All()
 * closes the gaps and renumbers the renderers before handing the list out. The material, mesh and
 * matrix getters resolve their values on demand, the matrix being rebuilt only when the
 * transform's version differs.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderMath.h"

#include <algorithm>

QUIVER_TYPE(Engine::MeshRenderer, "Engine.MeshRenderer") {
  type.Base<Engine::Behaviour>();
  type.Property<std::shared_ptr<Engine::Material>>(
      "Material", [](Engine::MeshRenderer& r, std::shared_ptr<Engine::Material> m) {
        // Going through the setter means that loading this property also drops the renderer's own
        // material.
        r.SetSharedMaterial(std::move(m));
      });
}

namespace Engine {

namespace {
// The enabled renderers in the order they were enabled. A renderer switched off leaves a hole,
// closed up when the list is next read, so that switching many off (a pool's worth of arrows)
// does not walk the list each time.
struct RendererList {
  std::vector<MeshRenderer*> Items;
  size_t Holes = 0;
};
RendererList& Registry() {
  static RendererList renderers;
  return renderers;
}

// Registers the hook during static initialisation. Registry() builds its list on first use, so
// initialisation order does not matter.
const bool s_reset = [] {
  Application::RegisterResetHook([] {
    Registry().Items.clear();
    Registry().Holes = 0;
  });
  return true;
}();
} // namespace

// An own material is duplicated so that the two renderers can change theirs separately. The
// filter, matrix and list index keep their defaults, as they belong to the other object.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other), _shared(other._shared),
      _own(other._own ? std::make_shared<Material>(*other._own) : nullptr) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _shared = std::move(material);
  _own.reset();
}

// After the copy is made, later edits to the shared material no longer reach this renderer.
Material* MeshRenderer::GetMaterial() {
  if (!_own) _own = std::make_shared<Material>(_shared ? *_shared : *Material::Default());
  return _own.get();
}

// Passing null drops the own material, and drawing falls back to the shared one.
void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) { _own = std::move(material); }

const Material& MeshRenderer::DrawnMaterial() const {
  if (_own) return *_own;
  if (_shared) return *_shared;
  return *Material::Default();
}

const Mesh* MeshRenderer::DrawnMesh() const {
  // The search repeats on each call until a filter is found.
  if (!_filter) _filter = GetComponent<MeshFilter>();
  return _filter ? _filter->GetMesh().get() : nullptr;
}

const glm::mat4& MeshRenderer::LocalToWorld() const {
  const Transform* t = GetTransform();
  if (t->Version() != _matrixVersion) {
    _matrixVersion = t->Version();
    _matrix = RenderMath::Trs(t->Position(), t->Rotation(), t->LossyScale());
  }
  return _matrix;
}

// This is the live list: enabling a renderer may reallocate it and disabling one writes a null
// into it, so do neither while walking it.
const std::vector<MeshRenderer*>& MeshRenderer::All() {
  RendererList& list = Registry();
  if (list.Holes > 0) {
    size_t kept = 0;
    for (MeshRenderer* r : list.Items) {
      if (!r) continue;
      // Compacts in place, keeping the order: [A, null, C] becomes [A, C], and C's index goes from
      // 2 to 1.
      r->_registryIndex = static_cast<int>(kept);
      list.Items[kept++] = r;
    }
    list.Items.resize(kept);
    list.Holes = 0;
  }
  return list.Items;
}

void MeshRenderer::OnEnable() {
  RendererList& list = Registry();
  _registryIndex = static_cast<int>(list.Items.size());
  list.Items.push_back(this);
}

void MeshRenderer::OnDisable() {
  RendererList& list = Registry();
  const auto index = static_cast<size_t>(_registryIndex);
  // A reset may have emptied the list since this renderer was enabled, so the slot can be gone or
  // belong to another renderer.
  if (_registryIndex >= 0 && index < list.Items.size() && list.Items[index] == this) {
    list.Items[index] = nullptr;
    ++list.Holes;
  }
  _registryIndex = -1;
}

} // namespace Engine
