#pragma once
#include <vector>
// Knows which camera shows the level and runs the follow camera: when a shot is predicted to kill
// a soldier by the head from afar, the view rides on the arrow in slow motion with the interface
// hidden and an overlay shown, until a set time after the strike, a timeout, or the skip button.
// Its timers count real time, and leaving the follow (or the level) always restores time scale 1.
#include "game/core/Singleton.h"

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

namespace Engine {
class Button;
class Camera;
class GameObject;
struct Collision;
template <class T> class TypeBuilder;
} // namespace Engine
namespace Views {
class ArrowView;
class PlayerView;
} // namespace Views

namespace Game::Aim {

class CameraManager : public Game::Core::Singleton<CameraManager> {
public:
  static constexpr const char* QualifiedName = "Game.Aim.CameraManager";

  CameraManager() = default;
  CameraManager(const CameraManager& other);

  Engine::Ref<Engine::GameObject> _UIParent;
  float _hitShowDuration = 1.5f;
  float _timeoutDuration = 4.0f;
  float _slowedTimeScale = 0.2f;
  // A killing head shot stops time for this long (real seconds) when the arrow strikes.
  static constexpr float HitStopSeconds = 0.08f;
  Engine::Ref<Engine::Button> _skipButton;
  Engine::Ref<Engine::GameObject> _hitCanvas;

  // The camera showing the level: the arrow's during a follow, else the player's (or the engine's
  // main camera before either is known).
  Engine::Camera* MainCamera() const;
  // The camera the interface places its labels, damage numbers and indicators by: the level's
  // camera manager's MainCamera, or the engine's main camera in a scene without one.
  static Engine::Camera* ViewCamera();
  // True while the level's camera manager follows an arrow.
  static bool AnyFollowing() { return _current && _current->_following; }
  void SetArrow(Views::ArrowView* view);
  void SetArrowCameraState(bool state);
  // Skip: ends the follow at once.
  void Skip();

  bool IsFollowing() const { return _following; }
  // True while a killing head shot holds the frame.
  bool IsHitStopping() const { return !_hitStopDisposable.IsDisposed(); }
  Views::ArrowView* FollowedArrow() const { return _arrowView.Get(); }
  // Raised each time the follow camera starts.
  Engine::Signal FollowStarted;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<CameraManager>& type);

private:
  void OnArrowContact();
  void DetachArrow();
  // Hides (false) the HUD that the cinematic bars replace: health, score, objective, the arrow
  // and dodge buttons, the pause button and the tutorial box; true shows again what was hidden.
  void SetHudShown(bool shown);
  std::vector<Engine::Ref<Engine::GameObject>> _hiddenHud;
  static inline Engine::Ref<CameraManager> _current;

  Engine::Ref<Engine::Camera> _mainCamera;
  Engine::Ref<Views::ArrowView> _arrowView;
  Engine::Ref<Views::PlayerView> _playerView;
  Engine::Disposable _hitDisposable;
  Engine::Disposable _timeoutDisposable;
  Engine::Disposable _contactSubscription;
  Engine::Disposable _hitStopDisposable;
  bool _following = false;
  Engine::CompositeDisposable _subscriptions;
};

} // namespace Game::Aim
