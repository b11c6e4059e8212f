/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and keeps the list of enabled cameras. The screen conversions only rescale by the
 * pixel size and pass through the viewport ones, which work in camera space from the transform's
 * position and rotation. OnEnable and OnDisable maintain the list that Main and AllCameras read.
 */
#include "engine/render/Camera.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/math/Mathf.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

QUIVER_ENUM(Engine::CameraClearFlags, "Engine.CameraClearFlags",
            {"SolidColor", Engine::CameraClearFlags::SolidColor}, {"Depth", Engine::CameraClearFlags::Depth},
            {"Nothing", Engine::CameraClearFlags::Nothing});

QUIVER_TYPE(Engine::Camera, "Engine.Camera") {
  type.Base<Engine::Behaviour>();
  type.Field("FieldOfView", &Engine::Camera::FieldOfView);
  type.Field("Near", &Engine::Camera::Near);
  type.Field("Far", &Engine::Camera::Far);
  type.Field("ClearColor", &Engine::Camera::ClearColor);
  type.Field("ClearFlags", &Engine::Camera::ClearFlags);
  type.Field("Depth", &Engine::Camera::Depth);
  type.Field("CullingMask", &Engine::Camera::CullingMask);
}

namespace Engine {

namespace {
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// Initialising this constant registers the hook at program start, so a reset leaves no stale
// camera pointers in the list.
const bool s_reset = [] {
  Application::RegisterResetHook([] { Registry().clear(); });
  return true;
}();

// The clamp keeps the angle inside 0 to 180 degrees, where the half-angle tangent is positive and
// finite; 90 degrees gives 1.
float TanHalfFov(float fov) { return std::tan(Mathf::Clamp(fov, 0.01f, 179.0f) * 0.5f * Mathf::Deg2Rad); }
} // namespace

Camera::Camera(const Camera& other)
    : Behaviour(other), FieldOfView(other.FieldOfView), Near(other.Near), Far(other.Far),
      ClearColor(other.ClearColor), ClearFlags(other.ClearFlags), Depth(other.Depth),
      CullingMask(other.CullingMask) {}

float Camera::Aspect() const {
  return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}
int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }

glm::mat4 Camera::WorldToCameraMatrix() const {
  const Transform* t = GetTransform();
  // The conjugate equals the inverse only for a unit quaternion, hence the normalize. The
  // transform's scale plays no part.
  const Quaternion inverse = glm::conjugate(glm::normalize(t->Rotation()));
  glm::mat4 view = glm::mat4_cast(inverse);
  // Rotating the negated position makes the camera's own position map to the origin.
  view[3] = glm::vec4(inverse * -t->Position(), 1.0f);
  return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float nearPlane = std::max(Near, 1e-4f);
  // Far must stay beyond near, or the depth terms of the projection would divide by zero.
  const float farPlane = std::max(Far, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(Mathf::Clamp(FieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad, Aspect(), nearPlane,
                               farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform* t = GetTransform();
  const Vector3 local = glm::conjugate(glm::normalize(t->Rotation())) * (world - t->Position());
  // The perspective divide by the depth; a point in the camera's own plane would divide by zero.
  float w = local.z;
  // Keeping the sign leaves points just behind the camera mirrored like others behind it. The
  // returned z is the unadjusted depth.
  if (std::abs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
  const float tanHalf = TanHalfFov(FieldOfView);
  const float ndcX = local.x / (w * tanHalf * Aspect());
  // With a 90 degree field of view, local y 1 at depth 2 gives 0.5 here and viewport y 0.75.
  const float ndcY = local.y / (w * tanHalf);
  return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float tanHalf = TanHalfFov(FieldOfView);
  const float z = viewport.z;
  // Undoes the projection: viewport y 0.75 at depth 2 and 90 degrees returns to local y 1. At z 0
  // every point falls on the camera's position.
  const Vector3 local((viewport.x * 2.0f - 1.0f) * z * tanHalf * Aspect(),
                      (viewport.y * 2.0f - 1.0f) * z * tanHalf, z);
  const Transform* t = GetTransform();
  return t->Position() + glm::normalize(t->Rotation()) * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint({screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
  // Uses the same near floor as ProjectionMatrix, which also keeps the point off the camera's
  // position so the ray has a direction.
  const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, std::max(Near, 1e-4f)});
  return Ray(onNear, onNear - GetTransform()->Position());
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  return ViewportPointToRay({screen.x / PixelWidth(), screen.y / PixelHeight()});
}

Camera* Camera::Main() {
  for (Camera* c : Registry())
    if (c->GetGameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

// This is the live list, so enabling or disabling a camera while looping over it can invalidate
// the iteration.
const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

void Camera::OnEnable() { Registry().push_back(this); }

void Camera::OnDisable() {
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace Engine
