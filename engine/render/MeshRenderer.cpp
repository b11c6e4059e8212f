/*
 * Keeps a list of the enabled renderers and works out what each one draws: mesh, material and
 * world matrix. OnEnable adds a renderer to the list and OnDisable takes it out, so the list
 * borrows its pointers and owns nothing. The mesh and matrix getters are const and fill mutable
 * caches on demand.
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
        r.SetSharedMaterial(std::move(m));
      });
}

namespace Engine {

namespace {
std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}

const bool s_reset = [] {
  Application::RegisterResetHook([] { Registry().clear(); });
  return true;
}();
} // namespace

// An own material is cloned, so editing it on one renderer leaves the other alone. The filter and
// matrix caches start fresh, since they belong to the other object.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other), _shared(other._shared),
      _own(other._own ? std::make_shared<Material>(*other._own) : nullptr) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _shared = std::move(material);
  // DrawnMaterial prefers the own copy, which would otherwise keep hiding the new shared material.
  _own.reset();
}

Material* MeshRenderer::GetMaterial() {
  if (!_own) _own = std::make_shared<Material>(_shared ? *_shared : *Material::Default());
  return _own.get();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) { _own = std::move(material); }

const Material& MeshRenderer::DrawnMaterial() const {
  if (_own) return *_own;
  if (_shared) return *_shared;
  return *Material::Default();
}

const Mesh* MeshRenderer::DrawnMesh() const {
  // While no filter is found each call looks again, so one added later is picked up.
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

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }

void MeshRenderer::OnEnable() { Registry().push_back(this); }

void MeshRenderer::OnDisable() {
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace Engine
