/*
 * Draws one frame per Draw phase through the installed backend, and does nothing without one. Each
 * camera, in Depth order, gathers its lights, draws the sun's shadow map, then draws opaque meshes
 * in runs, transparent meshes from far to near, and effects; the interface goes over everything at
 * the end. The helpers share one FrameState whose lists are refilled for each camera, so whatever
 * the backend is handed stays valid only until those lists are filled again. The order within a
 * camera matters: the shadow step looks up its light in the list gathered just before it, and the
 * pass must be complete before BeginCamera. Statistics add up over all cameras of the frame.
 */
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
#include "engine/render/RenderQuality.h"
#include "engine/render/UiDrawList.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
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
  std::vector<MeshDraw> Casters;
  // Scratch for one effect at a time: DrawEffects clears both lists before each effect, so a
  // backend has to use or copy the spans during the DrawEffect call.
  std::vector<EffectVertex> EffectVertices;
  std::vector<uint32_t> EffectIndices;
  // Distance to the current camera with the light, kept apart so that point lights can be sorted
  // before they compete for the remaining slots.
  std::vector<std::pair<float, const Light*>> PointLights;
  UiDrawList Interface;
  bool InterfaceShown = true;
  uint64_t LastInvalid = 0; // the mesh version last reported invalid, to log once
};

// A function-local static is built on first use, so the state is ready even if another file's
// static initialiser calls SetBackend first.
FrameState& S() {
  static FrameState state;
  return state;
}

// The value itself is not read; its initialiser hooks RenderFrame into the application's Draw
// phase during static initialisation.
const bool s_registered = [] {
  Application::RegisterSystem(FramePhase::Draw, 0, &Renderer::RenderFrame);
  return true;
}();

// The layer number wraps to 0..31, which keeps the shift defined: layer 33 tests bit 1 of the
// mask.
bool Visible(const GameObject* go, uint32_t mask) { return (mask >> (go->Layer & 31)) & 1u; }

// Fills Lights with directional lights first, then the point lights nearest the camera, up to
// Light::MaxLights in total. With a limit of 4, one directional and five point lights would keep
// the three nearest points. DrawShadows relies on directional lights coming first and in
// Light::All order.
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
    // The lower bound keeps a point light's range above zero even when the component holds zero or
    // a negative value.
    s.Lights.push_back({false, light->GetTransform()->Position(), radiance, std::max(light->Range, 1e-3f)});
  }
}

// The light that casts the sun's shadow: the first enabled directional light with shadows on.
const Light* ShadowLight() {
  for (const Light* light : Light::All())
    if (light->Type == LightType::Directional && light->Shadows) return light;
  return nullptr;
}

// A world-space sphere around a renderer's mesh; false for meshes that cannot be drawn.
bool MeshSphere(const MeshRenderer* r, const Mesh*& mesh, Vector3& centre, float& radius) {
  mesh = r->DrawnMesh();
  if (!mesh || mesh->Triangles().empty() || !mesh->IsValid()) return false;
  const glm::mat4& model = r->LocalToWorld();
  const Bounds& b = mesh->GetBounds();
  centre = Vector3(model * glm::vec4(b.Center, 1.0f));
  // The longest of the matrix's three axes scales the radius, so a non-uniform scale does not
  // shrink the sphere too far: scale (1, 3, 1) with extents of length 2 gives radius 6. A mesh may
  // pass the test while just outside the view, which costs only a draw.
  const float scale = std::max(
      {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
  radius = glm::length(b.Extents) * scale;
  return true;
}

// An orthographic box along the sun that holds the first ShadowDistance metres in front of the
// camera. Its centre moves in whole shadow texels so that edges do not crawl as the camera turns.
ShadowPass ShadowBox(const Vector3& cameraPosition, const Vector3& cameraForward, const Vector3& sunDirection,
                     float distance, int size) {
  ShadowPass pass;
  pass.Size = size;
  pass.Direction = glm::normalize(sunDirection);
  // For a distance of 40 the half-width is 24 and the centre lies 20 m ahead, so along the view
  // the box covers at least 4 m behind the camera to 44 m ahead. The minimum of 1 keeps the box
  // from collapsing at tiny distances.
  const float radius = std::max(distance, 1.0f) * 0.6f;
  const Vector3 centre = cameraPosition + cameraForward * (distance * 0.5f);
  // lookAt needs an up vector that is not parallel to the view direction; with the sun almost
  // straight overhead, world up would give a degenerate matrix.
  const Vector3 up = std::abs(pass.Direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // Light space at the world origin, to snap the centre to the texel grid.
  const glm::mat4 axes = glm::lookAt(Vector3(0.0f), pass.Direction, up);
  glm::vec4 c = axes * glm::vec4(centre, 1.0f);
  // World size of one texel: half-width 24 on a 2048 map gives 48 / 2048 = 0.0234 m, and a centre
  // x of 1.0 snaps to 42 texels, 0.984. The size must be positive, which DrawShadows checks first.
  const float texel = 2.0f * radius / static_cast<float>(size);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Reach back towards the sun far enough for tall casters outside the box to throw into it.
  const float back = radius + 60.0f;
  // Light space looks down negative z, so -c.z is the centre's distance along the sun's direction.
  // With half-width 24 the near plane lies 108 m towards the sun from the centre and the far plane
  // 24 m beyond it.
  const glm::mat4 projection =
      glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - back, -c.z + radius);
  pass.LightViewProjection = projection * axes;
  return pass;
}

// Runs between GatherLights and BeginCamera: it reads the gathered lights and writes the shadow
// fields into the pass. When it returns early the pass keeps its defaults, Shadowed false and
// ShadowLight -1.
void DrawShadows(CameraPass& pass, const Vector3& forward, uint32_t mask, double now) {
  FrameState& s = S();
  const RenderQuality& quality = RenderQuality::Current();
  const Light* sun = ShadowLight();
  if (quality.ShadowMapSize <= 0 || !sun) return;
  const ShadowPass shadow = ShadowBox(pass.Position, forward, sun->GetTransform()->Forward(),
                                      pass.Environment.ShadowDistance, quality.ShadowMapSize);
  const RenderMath::Frustum box = RenderMath::Frustum::FromViewProjection(shadow.LightViewProjection);
  s.Casters.clear();
  // Casters are culled against the light's box rather than the camera's view, because an object
  // out of sight can still throw a shadow into the picture. The camera's layer mask still applies.
  for (const MeshRenderer* r : MeshRenderer::All()) {
    if (!r || !Visible(r->GetGameObject(), mask)) continue;
    const Material& material = r->DrawnMaterial();
    if (material.Transparent || !material.CastShadows) continue;
    const Mesh* mesh = nullptr;
    Vector3 centre;
    float radius = 0.0f;
    if (!MeshSphere(r, mesh, centre, radius) || !box.IntersectsSphere(centre, radius)) continue;
    s.Casters.push_back({mesh, &material, r->LocalToWorld(), material.ColorAt(now), 0.0f});
  }
  s.Backend->BeginShadows(shadow);
  for (const MeshDraw& d : s.Casters) s.Backend->DrawShadowCaster(d);
  s.Backend->EndShadows();
  ++s.Stats.ShadowPasses;
  s.Stats.ShadowCasters += static_cast<int>(s.Casters.size());
  pass.Shadowed = true;
  pass.ShadowMatrix = shadow.LightViewProjection;
  // Directional lights come first in the light list, in the order Light::All gives them.
  int index = 0;
  // Counts the directional lights ahead of the sun: if it is the second directional light, the
  // index is 1 however many point lights stand between them. An index past the end means the light
  // limit dropped the sun, and ShadowLight becomes -1.
  for (const Light* light : Light::All()) {
    if (light == sun) break;
    if (light->Type == LightType::Directional) ++index;
  }
  pass.ShadowLight = index < static_cast<int>(s.Lights.size()) ? index : -1;
}

// Sorts this camera's visible meshes into the Opaque and Transparent lists. The draws hold
// pointers to meshes and materials, which must stay alive until DrawCamera has submitted them.
void GatherMeshes(const CameraPass& pass, const Vector3& forward, uint32_t mask, double now) {
  FrameState& s = S();
  s.Opaque.clear();
  s.Transparent.clear();
  const RenderMath::Frustum frustum = RenderMath::Frustum::FromViewProjection(pass.ViewProjection);
  for (const MeshRenderer* r : MeshRenderer::All()) {
    if (!r || !Visible(r->GetGameObject(), mask)) continue;
    const Mesh* mesh = r->DrawnMesh();
    if (!mesh || mesh->Triangles().empty()) continue;
    if (!mesh->IsValid()) {
      // Versions identify the mesh state already reported, so a mesh that stays broken does not
      // fill the log every frame, while a changed version is reported again.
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
    // Depth is measured from the bounds' centre along the view axis, so large or interpenetrating
    // transparent meshes are ordered by their centres alone.
    MeshDraw draw{mesh, &material, model, material.ColorAt(now), glm::dot(centre - pass.Position, forward)};
    (material.Transparent ? s.Transparent : s.Opaque).push_back(draw);
  }
  // Opaque: fewer state changes when grouped by material and mesh. Transparent: far to near.
  std::sort(s.Opaque.begin(), s.Opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    // Addresses serve purely as grouping keys; DrawCamera needs equal material and mesh pairs to
    // be neighbours to find its runs.
    return a.Surface != b.Surface ? a.Surface < b.Surface : a.Geometry < b.Geometry;
  });
  std::sort(s.Transparent.begin(), s.Transparent.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.Depth > b.Depth; });
}

// Effects come after the transparent meshes and in EffectRenderer::All order, with no sorting by
// distance. One that produces no indices is neither submitted nor counted.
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
  // The span points into the shared list, so it is set after gathering, when the vector can no
  // longer reallocate, and holds until the next camera gathers its own lights.
  pass.Lights = s.Lights;
  DrawShadows(pass, camera->GetTransform()->Forward(), camera->CullingMask, now);
  s.Backend->BeginCamera(pass);
  GatherMeshes(pass, camera->GetTransform()->Forward(), camera->CullingMask, now);
  // Opaque draws are sorted by material, then mesh: equal neighbours form a run.
  for (size_t i = 0; i < s.Opaque.size();) {
    size_t end = i + 1;
    while (end < s.Opaque.size() && s.Opaque[end].Geometry == s.Opaque[i].Geometry &&
           s.Opaque[end].Surface == s.Opaque[i].Surface)
      ++end;
    // Draws A A B become one DrawMeshes call of two and one DrawMesh: Batches grows by 1, while
    // MeshesDrawn below counts all three.
    if (end - i > 1) {
      s.Backend->DrawMeshes(std::span<const MeshDraw>(s.Opaque.data() + i, end - i));
      ++s.Stats.Batches;
    } else {
      s.Backend->DrawMesh(s.Opaque[i]);
    }
    i = end;
  }
  for (const MeshDraw& d : s.Transparent) s.Backend->DrawMesh(d);
  s.Stats.MeshesDrawn += static_cast<int>(s.Opaque.size() + s.Transparent.size());
  DrawEffects(pass, camera->CullingMask);
  ++s.Stats.Cameras;
}
} // namespace

// Takes ownership and destroys the previous backend at once, so it must not be called while a
// frame is being drawn. A null pointer turns drawing off.
void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) { S().Backend = std::move(backend); }

RenderBackend* Renderer::Backend() { return S().Backend.get(); }

void Renderer::RenderFrame() {
  FrameState& s = S();
  if (!s.Backend) return;
  // Reset after the backend check, so without a backend the last drawn frame's numbers remain.
  s.Stats = RenderStats{};
  const int width = Screen::Width(), height = Screen::Height();
  s.Backend->BeginFrame(width, height);
  // One time for the whole frame, so blinking materials show the same colour in each camera and in
  // the shadow pass.
  const double now = Time::UnscaledTime();
  // Sorting a copy leaves the camera registry's own order alone. Lower Depth draws first, so
  // higher ones land on top.
  s.Cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
  // Insertion sort: stable like stable_sort, without its scratch allocation, and there are few cameras.
  for (size_t i = 1; i < s.Cameras.size(); ++i)
    for (size_t j = i; j > 0 && s.Cameras[j]->Depth < s.Cameras[j - 1]->Depth; --j)
      std::swap(s.Cameras[j], s.Cameras[j - 1]);
  for (const Camera* camera : s.Cameras) DrawCamera(camera, now);
  if (s.InterfaceShown) {
    UiOverlay::Build(s.Interface, width, height);
    s.Stats.InterfaceCommands = static_cast<int>(s.Interface.Commands.size());
    if (!s.Interface.Commands.empty()) s.Backend->DrawInterface(s.Interface, width, height);
  }
  s.Backend->EndFrame();
}

// The reference follows the live counters, which the next drawn frame resets; copy the struct to
// compare frames.
const RenderStats& Renderer::LastFrameStats() { return S().Stats; }

void Renderer::SetInterfaceShown(bool shown) { S().InterfaceShown = shown; }
bool Renderer::InterfaceShown() { return S().InterfaceShown; }

namespace {
// A plain flag for other code to set and query; RenderFrame draws the same whatever its value.
bool s_watched = true;
}
void Renderer::SetWatched(bool watched) { s_watched = watched; }
bool Renderer::Watched() { return s_watched; }

// Returns false without a backend or when the backend keeps no picture.
bool Renderer::Capture(std::vector<uint8_t>& rgba, int& width, int& height) {
  return S().Backend && S().Backend->ReadPixels(rgba, width, height);
}

bool Renderer::WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height) {
  // Expects tightly packed RGBA, so a 2x2 picture must hold exactly 16 bytes. Casting the width
  // first makes the product size_t, which avoids int overflow on large pictures.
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
  // WritePng logs its own failures, so nothing more is reported here.
  if (!WritePng(file, rgba, width, height)) return false;
  Log::Info("Screenshot written to {} ({}x{})", file, width, height);
  return true;
}

} // namespace Engine
