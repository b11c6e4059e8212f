#pragma once
// The view of the player archer: carries the player camera and the bow, leans the body from its
// rest pose into its aiming pose as the bow is drawn, ducks on a dodge, vibrates the device when
// the player is hurt, and wears the selected character's material.
#include "game/views/DestructibleView.h"
#include "game/views/IBow.h"

#include <string>

namespace Engine {
class Animator;
class Camera;
class MeshRenderer;
} // namespace Engine

namespace Views {

enum class PlayerAnimState : int { Idle = 0, Aim = 1, Fire = 2 };

// What the player view needs of the aim controller: how far the bow is drawn (0..1). The aiming
// code derives its aim controller from this; without one the body stays in its rest pose.
class IAimProgress : public Engine::Behaviour {
public:
  virtual float AimProgress() const { return 0.0f; }
};

class PlayerView : public DestructibleView {
public:
  PlayerView() = default;
  PlayerView(const PlayerView& other)
      : DestructibleView(other), _animator(other._animator), _modelBase(other._modelBase),
        _initialPos(other._initialPos), _aimPos(other._aimPos), _renderer(other._renderer), Bow(other.Bow) {}

  static constexpr float DodgeDepth = 1.0f;
  static constexpr float DodgeDownSeconds = 0.5f;
  static constexpr float DodgeHoldSeconds = 0.5f;
  static constexpr float DodgeUpSeconds = 1.0f;

  // Designer values.
  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::Transform> _modelBase;
  Engine::Ref<Engine::Transform> _initialPos;
  Engine::Ref<Engine::Transform> _aimPos;
  Engine::Ref<Engine::MeshRenderer> _renderer;
  Engine::Ref<IBow> Bow;

  void Bind(std::shared_ptr<Models::Entity> entity) override;
  void SetAnimState(PlayerAnimState state);
  void SetCamera(bool state);
  // The body wears the material "Materials/" + mat.
  void SetMaterial(const std::string& mat);
  void Dodge();

  Engine::Camera* PlayerCamera() const { return _playerCamera.Get(); }
  bool IsDodging() const { return _isDodging; }
  const std::string& MaterialPath() const { return _materialPath; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  Engine::Ref<Engine::Camera> _playerCamera;
  Engine::Ref<IAimProgress> _aimController;
  bool _isDodging = false;
  std::string _materialPath;
  Engine::CompositeDisposable _viewSubscriptions;
};

} // namespace Views
