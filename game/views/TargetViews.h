#pragma once
// The views of damageable objects: a static object that breaks into pieces, an explosive barrel
// (blast radius, camera shake), a practice dummy on a hinge and an archery target's bull's-eye.
#include "game/views/DestructibleView.h"

namespace Views {

// An object with an intact look and a look in pieces.
class StaticDestructibleView : public DestructibleView {
public:
  StaticDestructibleView() = default;
  StaticDestructibleView(const StaticDestructibleView& other)
      : DestructibleView(other), _unbrokenObject(other._unbrokenObject), _brokenObject(other._brokenObject) {}

  Engine::Ref<Engine::GameObject> _unbrokenObject;
  Engine::Ref<Engine::GameObject> _brokenObject;

  virtual void BrokeObject();
  virtual void ResetBrokenParts();
  bool IsBroken() const { return _broken; }

private:
  bool _broken = false;
};

// A barrel that blows up everything within Range.
class ExplosiveView : public StaticDestructibleView {
public:
  static constexpr const char* ShakerParentName = "PlayerParent";
  static constexpr float ShakeMagnitude = 2.0f;
  static constexpr float ShakeRoughness = 2.0f;
  static constexpr float ShakeFadeIn = 0.5f;
  static constexpr float ShakeFadeOut = 2.0f;

  float Range = 5.0f;

  void Start() override;
  // Breaks and shakes the camera; the first explosion of a level makes the shaker.
  void BrokeObject() override;
};

// A practice dummy that tips over on its hinge when hit and stands up after a while.
class DummyTargetView : public DestructibleView {
public:
  DummyTargetView() = default;
  DummyTargetView(const DummyTargetView& other)
      : DestructibleView(other), MinResetTime(other.MinResetTime), MaxResetTime(other.MaxResetTime),
        HeadTargetTransform(other.HeadTargetTransform), _hingeTransform(other._hingeTransform) {}

  static constexpr float StandUpSeconds = 0.5f;
  static constexpr float LieDownSeconds = 0.25f;
  static constexpr float LyingPitch = -90.0f;

  float MinResetTime = 3.0f;
  float MaxResetTime = 5.0f;
  Engine::Ref<Engine::Transform> HeadTargetTransform;
  Engine::Ref<Engine::Transform> _hingeTransform;

  void SetDummyState(bool up);
  bool IsUp() const { return _up; }

private:
  bool _up = true;
};

// A round target scoring by how close to TargetCenter an arrow lands.
class ArcheryTargetView : public DestructibleView {
public:
  ArcheryTargetView() = default;
  ArcheryTargetView(const ArcheryTargetView& other)
      : DestructibleView(other), TargetCenter(other.TargetCenter) {}

  Engine::Ref<Engine::Transform> TargetCenter;
};

} // namespace Views
