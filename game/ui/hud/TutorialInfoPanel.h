#pragma once
// The tutorial's text box: on an InfoEvent it types the localized text out a character at a time.
// The continue button first shows the rest of a text still being typed, then closes the box and
// tells the tutorial step that the player has read it (TutorialPassEvent). A new text stops the
// typing of the previous one before it starts.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

#include <deque>
#include <string>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Game::Aim {
class ControllerManager;
}

namespace Game::Scenario {
class Scenario;
}

namespace UI {

class TutorialInfoPanel : public Engine::Behaviour {
public:
  TutorialInfoPanel() = default;
  TutorialInfoPanel(const TutorialInfoPanel& other)
      : Behaviour(other), Text(other.Text), Continue(other.Continue) {}

  static constexpr float TypeSeconds = 0.005f;

  // Designer values.
  Engine::Ref<Engine::Text> Text;
  Engine::Ref<Engine::Button> Continue;

  void ShowInfo(const std::string& key);
  void PassInfo();
  // The key whose text the box shows: the desktop form (key + "_Desktop") while the mouse and
  // keys steer and the string table has one, else key itself.
  std::string TextKey(const std::string& key);
  const std::string& ShownKey() const { return _shownKey; }

  bool IsTyping() const { return !_typing.IsDisposed(); }
  size_t Pending() const { return _textQueue.size(); }

  void Awake() override;
  // Enter passes the box too: with the mouse steering the view, a click shoots.
  void Update() override;
  void OnDestroy() override;

private:
  bool DesktopSteers();
  void TypeNext();
  void Close();

  std::string _infoKey;
  std::string _shownKey;
  Engine::Ref<Game::Scenario::Scenario> _scenario;
  // The controls the shown key was chosen for, and where they are read.
  Engine::Ref<Game::Aim::ControllerManager> _controllers;
  bool _shownForDesktop = false;
  Engine::Disposable _finished;

  // Whole UTF-8 characters still to be typed.
  std::deque<std::string> _textQueue;
  Engine::Disposable _typing;
  Engine::Disposable _info;
};

} // namespace UI
