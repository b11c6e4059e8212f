#pragma once
// Wires the UISandbox scene's widgets to something visible: the button counts its clicks, the
// slider sets a label and the filled ring, the switch lights or puts out the fire.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Sandbox {

class WidgetDemo : public Engine::Behaviour {
public:
  Engine::Ref<Engine::Button> Play;
  Engine::Ref<Engine::Text> Clicks;
  Engine::Ref<Engine::Slider> Level;
  Engine::Ref<Engine::Text> LevelLabel;
  Engine::Ref<Engine::Image> Ring;
  Engine::Ref<Engine::Toggle> FireSwitch;
  Engine::Ref<Engine::GameObject> Fire;

  void Start() override;

private:
  void ShowLevel(float value);
  int _clicks = 0;
};

} // namespace Sandbox
