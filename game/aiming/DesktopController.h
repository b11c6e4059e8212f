#pragma once
// Look and shoot with a mouse and keyboard. Mouse movement turns the view while the cursor is
// locked in the window (a click in the level locks it; Esc, losing focus or a pause unlocks it,
// Esc opens the level's pause panel and Esc again closes it); the turn per pixel follows the sensitivity
// setting. The left button or Space shoots, the wheel, Q/E and 1/2/3 change the arrow, C or Ctrl dodges. It
// feeds the aim controller like the touch controllers, so the look limits, the draw cycle and stamina hold
// for it too.
#include "game/aiming/ControllerBase.h"

#include "engine/rx/Disposable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Game::Aim {

class DesktopController : public ControllerBase {
public:
  DesktopController() = default;
  DesktopController(const DesktopController& other);

  // Degrees the view turns per pixel of mouse movement at sensitivity 1 and RotateSpeed 1.
  float DegreesPerPixel = 0.15f;

  // Raised for a shot request (left button while the cursor is locked, or Space).
  Engine::UiEvent<> OnShoot;
  // Raised with +1 (next) or -1 (previous) for the wheel, E and Q; the arrow switcher follows.
  Engine::UiEvent<int> OnArrowStep;
  // Raised with the slot index 0, 1, 2 for the keys 1, 2, 3; the arrow switcher follows.
  Engine::UiEvent<int> OnArrowSlot;
  // Raised for C or Ctrl.
  Engine::UiEvent<> OnDodge;
  // Raised for Esc while play runs; the pointer is let go and the level's pause panel opens.
  Engine::UiEvent<> OnEscape;

  // Drive the level's arrow switcher (nothing without one).
  void StepArrow(int direction);
  void SelectArrow(int slot);

  bool CursorLocked() const;
  void SetCursorLocked(bool locked);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<DesktopController>& type);

private:
  void HandleKeys();
  void OpenPausePanel();
  // Esc while the pause panel is open: play resumes and the view takes the pointer again.
  void ClosePausePanel();

  bool _paused = false;
  Engine::CompositeDisposable _subscriptions;
};

} // namespace Game::Aim
