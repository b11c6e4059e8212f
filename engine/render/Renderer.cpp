#include "engine/render/Renderer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/EffectRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderMath.h"
#include "engine/render/UiDrawList.h"

#include <glm/geometric.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Everything the frame needs, kept between frames so that drawing does not allocate once warm.
struct FrameState {
  std::unique_ptr<RenderBackend> Backend;
  RenderStats Stats;
  std::vector<Camera*> Cameras;
  std::vector<DrawLight> Lights;
  std::vector<MeshDraw> Opaque;
  std::vector<MeshDraw> Transparent;
  std::vector<EffectVertex> EffectVertices;
  std::vector<uint32_t> EffectIndices;
  std::vector<std::pair<float, const Light*>> PointLights;
  UiDrawList Interface;
  uint64_t LastInvalid = 0; // the mesh version last reported invalid, to log once
};

FrameState& S() {
  static FrameState state;
  return state;
}

const bool s_registered = [] {
  Application::RegisterSystem(FramePhase::Draw, 0, &Renderer::RenderFrame);
  return true;
}();

bool Visible(const GameObject* go, uint32_t mask) { return (mask >> (go->Layer & 31)) & 1u; }

void GatherLights(const Vector3& cameraPosition) {
  FrameState& s = S();
  s.Lights.clear();
  s.PointLights.clear();
  for (const Light* light : Light::All()) {
    const Vector3 radiance = Vector3(light->Color.r, light->Color.g, light->Color.b) * light->Intensity;
    if (light->Type == LightType::Directional) {
      if (static_cast<int>(s.Lights.size()) < Light::MaxLights)
        s.Lights.push_back({true, light->GetTransform()->Forward(), radiance, 0.0f});
    } else {
      s.PointLights.emplace_back(glm::distance(light->GetTransform()->Position(), cameraPosition), light);
    }
  }
  std::sort(s.PointLights.begin(), s.PointLights.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, light] : s.PointLights) {
    if (static_cast<int>(s.Lights.size()) >= Light::MaxLights) break;
    const Vector3 radiance = Vector3(light->Color.r, light->Color.g, light->Color.b) * light->Intensity;
    s.Lights.push_back({false, light->GetTransform()->Position(), radiance, std::max(light->Range, 1e-3f)});
  }
}

void GatherMeshes(const CameraPass& pass, const Vector3& forward, uint32_t mask, double now) {
  FrameState& s = S();
  s.Opaque.clear();
  s.Transparent.clear();
  const RenderMath::Frustum frustum = RenderMath::Frustum::FromViewProjection(pass.ViewProjection);
  for (const MeshRenderer* r : MeshRenderer::All()) {
    if (!Visible(r->GetGameObject(), mask)) continue;
    const Mesh* mesh = r->DrawnMesh();
    if (!mesh || mesh->Triangles().empty()) continue;
    if (!mesh->IsValid()) {
      if (s.LastInvalid != mesh->Version()) {
        s.LastInvalid = mesh->Version();
        Log::Error("Mesh \"{}\" of \"{}\" is not drawn: {}", mesh->Name, r->GetGameObject()->Name,
                   mesh->ValidationError());
      }
      continue;
    }
    const glm::mat4& model = r->LocalToWorld();
    const Bounds& b = mesh->GetBounds();
    const Vector3 centre = Vector3(model * glm::vec4(b.Center, 1.0f));
    const float scale = std::max(
        {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    if (!frustum.IntersectsSphere(centre, glm::length(b.Extents) * scale)) {
      ++s.Stats.MeshesCulled;
      continue;
    }
    const Material& material = r->DrawnMaterial();
    MeshDraw draw{mesh, &material, model, material.ColorAt(now), glm::dot(centre - pass.Position, forward)};
    (material.Transparent ? s.Transparent : s.Opaque).push_back(draw);
  }
  // Opaque: fewer state changes when grouped by material and mesh. Transparent: far to near.
  std::sort(s.Opaque.begin(), s.Opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    return a.Surface != b.Surface ? a.Surface < b.Surface : a.Geometry < b.Geometry;
  });
  std::sort(s.Transparent.begin(), s.Transparent.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.Depth > b.Depth; });
}

void DrawEffects(const CameraPass& pass, uint32_t mask) {
  FrameState& s = S();
  for (const EffectRenderer* effect : EffectRenderer::All()) {
    if (!Visible(effect->GetGameObject(), mask)) continue;
    s.EffectVertices.clear();
    s.EffectIndices.clear();
    effect->BuildGeometry(pass, s.EffectVertices, s.EffectIndices);
    if (s.EffectIndices.empty()) continue;
    s.Backend->DrawEffect(s.EffectVertices, s.EffectIndices, effect->EffectTexture(), effect->Blend());
    ++s.Stats.Effects;
  }
}

void DrawCamera(const Camera* camera, double now) {
  FrameState& s = S();
  CameraPass pass;
  pass.Source = camera;
  pass.View = camera->WorldToCameraMatrix();
  pass.Projection = camera->ProjectionMatrix();
  pass.ViewProjection = pass.Projection * pass.View;
  pass.Position = camera->GetTransform()->Position();
  pass.Clear = camera->ClearFlags;
  pass.ClearColor = camera->ClearColor;
  pass.Environment = RenderSettings::Current();
  GatherLights(pass.Position);
  pass.Lights = s.Lights;
  s.Backend->BeginCamera(pass);
  GatherMeshes(pass, camera->GetTransform()->Forward(), camera->CullingMask, now);
  for (const MeshDraw& d : s.Opaque) s.Backend->DrawMesh(d);
  for (const MeshDraw& d : s.Transparent) s.Backend->DrawMesh(d);
  s.Stats.MeshesDrawn += static_cast<int>(s.Opaque.size() + s.Transparent.size());
  DrawEffects(pass, camera->CullingMask);
  ++s.Stats.Cameras;
}
} // namespace

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) { S().Backend = std::move(backend); }

RenderBackend* Renderer::Backend() { return S().Backend.get(); }

void Renderer::RenderFrame() {
  FrameState& s = S();
  if (!s.Backend) return;
  s.Stats = RenderStats{};
  const int width = Screen::Width(), height = Screen::Height();
  s.Backend->BeginFrame(width, height);
  const double now = Time::UnscaledTime();
  s.Cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
  // Insertion sort: stable like stable_sort, without its scratch allocation, and there are few cameras.
  for (size_t i = 1; i < s.Cameras.size(); ++i)
    for (size_t j = i; j > 0 && s.Cameras[j]->Depth < s.Cameras[j - 1]->Depth; --j)
      std::swap(s.Cameras[j], s.Cameras[j - 1]);
  for (const Camera* camera : s.Cameras) DrawCamera(camera, now);
  UiOverlay::Build(s.Interface, width, height);
  s.Stats.InterfaceCommands = static_cast<int>(s.Interface.Commands.size());
  if (!s.Interface.Commands.empty()) s.Backend->DrawInterface(s.Interface, width, height);
  s.Backend->EndFrame();
}

const RenderStats& Renderer::LastFrameStats() { return S().Stats; }

bool Renderer::Capture(std::vector<uint8_t>& rgba, int& width, int& height) {
  return S().Backend && S().Backend->ReadPixels(rgba, width, height);
}

bool Renderer::WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("Screenshot \"{}\": no picture to write", file);
    return false;
  }
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("Screenshot \"{}\" could not be written", file);
    return false;
  }
  return true;
}

bool Renderer::SaveScreenshot(const std::string& file) {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  if (!Capture(rgba, width, height)) {
    Log::Error("Screenshot \"{}\": nothing was drawn (no window renderer is running)", file);
    return false;
  }
  if (!WritePng(file, rgba, width, height)) return false;
  Log::Info("Screenshot written to {} ({}x{})", file, width, height);
  return true;
}

} // namespace Engine
