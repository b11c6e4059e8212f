#pragma once
// A perspective camera looking along its object's forward axis. The main camera is the first
// enabled camera tagged "MainCamera". Screen points are pixels with the origin at the bottom left;
// viewport points run 0..1 across the screen. Cameras draw in increasing Depth.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Ray.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
  Camera() = default;
  Camera(const Camera& other);

  // Vertical field of view in degrees.
  float FieldOfView = 60.0f;
  float Near = 0.3f;
  float Far = 1000.0f;
  Color ClearColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
  float Depth = 0.0f;
  // Layers this camera draws.
  uint32_t CullingMask = 0xFFFFFFFFu;

  // The screen's width over its height.
  float Aspect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  glm::mat4 WorldToCameraMatrix() const;
  // Left-handed perspective into OpenGL's clip space (depth -1..1).
  glm::mat4 ProjectionMatrix() const;

  // x, y in pixels (bottom-left origin); z the distance in front of the camera along its forward
  // axis, negative for points behind it (whose x and y are then mirrored, as the projection gives).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // As WorldToScreenPoint with x and y in 0..1 across the screen.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // The inverse: a screen point (x, y pixels) at z metres in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  // From the near plane through the point, away from the camera.
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ViewportPointToRay(const Vector2& viewport) const;

  static Camera* Main();
  // Every enabled camera, in the order they were enabled.
  static const std::vector<Camera*>& AllCameras();

  void OnEnable() override;
  void OnDisable() override;
};

} // namespace Engine
