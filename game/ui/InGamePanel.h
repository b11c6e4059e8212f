#pragma once

// Base of every panel except the main menu: showing it pauses play and fades it in, hiding it
// resumes play and fades it out. The fades run on real time, so they play while the game stands.

#include "game/ui/PanelBase.h"

#include "engine/tween/TweenManager.h"

namespace Engine {
class CanvasGroup;
}

namespace UI {

class InGamePanel : public PanelBase {
public:
  static constexpr float FadeDuration = 0.25f;
  static constexpr float ShowDelay = 0.25f;

  PanelType GetPanelType() const override { return PanelType::None; }
  // Takes the panel's canvas group and starts hidden.
  void Init(PanelManager* manager) override;
  void Show() override;
  void Hide() override;

  Engine::CanvasGroup* GetCanvasGroup() const { return _canvasGroup.Get(); }

protected:
  void OnDestroy() override;

private:
  void KillFade();

  Engine::Ref<Engine::CanvasGroup> _canvasGroup;
  Engine::TweenHandle _fade;
};

} // namespace UI
