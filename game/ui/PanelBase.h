#pragma once

// Base of every full-screen panel: it knows its manager and its own canvas, and it is visible
// exactly while that canvas is enabled (showing and hiding switch only the canvas; the panel's
// objects stay active).

#include "game/ui/PanelType.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Canvas;
}

namespace UI {

class PanelManager;

class PanelBase : public Engine::Behaviour {
public:
  virtual PanelType GetPanelType() const = 0;
  // Remembers the manager and the panel's canvas.
  virtual void Init(PanelManager* manager);
  virtual void Show();
  virtual void Hide();

  PanelManager* GetPanelManager() const { return _panelManager.Get(); }
  Engine::Canvas* GetCanvas() const { return _canvas.Get(); }
  bool IsShown() const;

protected:
  Engine::Ref<PanelManager> _panelManager;
  Engine::Ref<Engine::Canvas> _canvas;
};

} // namespace UI
