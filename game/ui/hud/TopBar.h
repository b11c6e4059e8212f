#pragma once
// The bar across the top of a level: the pause button, the player's health and the score. It hides
// while a panel holds play paused (the pause panel, and the settings opened from it) and shows again
// when play resumes; it goes away for good once the level is won. ScoreView keeps the score line in
// step with the scenario.
#include "game/services/CallbackList.h"
#include "game/services/LocalizationManager.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

#include <optional>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace UI {

class PlayerHealthPanel;

class TopBar : public Engine::Behaviour {
public:
  TopBar() = default;
  TopBar(const TopBar& other)
      : Behaviour(other), _showMenuButton(other._showMenuButton), HealthPanel(other.HealthPanel) {}

  // Designer values. The menu button may be left empty when the button opens the pause panel by
  // itself.
  Engine::Ref<Engine::Button> _showMenuButton;
  Engine::Ref<PlayerHealthPanel> HealthPanel;

  // Play paused (true) or running again (false).
  void SetPaused(bool paused);
  // The level is won: the bar is gone for the rest of the scene.
  void Finish();
  bool IsShown() const { return !_paused && !_won; }

  void Start() override;
  void OnDestroy() override;

private:
  Engine::Disposable _finished;
  Engine::Disposable _pause;
  bool _paused = false;
  bool _won = false;
};

class ScoreView : public Engine::Behaviour {
public:
  ScoreView() = default;
  ScoreView(const ScoreView& other) : Behaviour(other), _scoreText(other._scoreText) {}

  static constexpr const char* HeaderKey = "Game_TopBar_Header_Score";

  Engine::Ref<Engine::Text> _scoreText;

  // "Score: 1,234" in the current language.
  static std::string FormatScore(float score);

  void Start() override;
  void OnDestroy() override;

private:
  Engine::Disposable _subscription;
  float _score = 0.0f;
  // The line is redrawn in a new language at once.
  std::optional<Utils::CallbackList::Handle> _languageHandler;
  Engine::Ref<Utils::Localization::LocalizationManager> _localization;
};

} // namespace UI
