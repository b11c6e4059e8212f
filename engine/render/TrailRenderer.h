#pragma once
// A ribbon behind a moving object: the object leaves a point every MinVertexDistance metres, each
// point lives Time seconds of game time, and the ribbon narrows from StartWidth to EndWidth and
// fades from StartColor to EndColor along its age. Always faces the camera.
#include "engine/math/Color.h"
#include "engine/render/EffectRenderer.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace Engine {

class TrailRenderer : public EffectRenderer {
public:
  static constexpr int MaxPoints = 256;

  TrailRenderer();
  TrailRenderer(const TrailRenderer& other);

  // Seconds a point stays; 0 or less shows no trail.
  float Time = 0.5f;
  float StartWidth = 0.1f;
  float EndWidth = 0.0f;
  Color StartColor = Color::White();
  Color EndColor{1.0f, 1.0f, 1.0f, 0.0f};
  float MinVertexDistance = 0.05f;
  // While off, no new points are left; the existing ones age away.
  bool Emitting = true;
  // Optional: its texture and additive flag are used; the colours come from the trail.
  std::shared_ptr<Engine::Material> Material;

  // Forgets every point (after a jump, so that no streak is drawn across it).
  void Clear();
  int PositionCount() const { return static_cast<int>(_points.size()); }
  Vector3 GetPosition(int index) const;

  void BuildGeometry(const CameraPass& pass, std::vector<EffectVertex>& vertices,
                     std::vector<uint32_t>& indices) const override;
  const Texture* EffectTexture() const override;
  EffectBlend Blend() const override;

  void OnEnable() override;
  void LateUpdate() override;

private:
  struct Point {
    Vector3 Position;
    double Born;
  };
  void DropExpired(double now);
  std::vector<Point> _points;
};

} // namespace Engine
