#include "game/ui/hud/TutorialInfoPanel.h"

#include "game/aiming/ControllerManager.h"
#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/services/LocalizationManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace UI {

namespace {
// Splits a UTF-8 text into its characters, so typing never shows half a letter.
void QueueCharacters(const std::string& text, std::deque<std::string>& queue) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 0xC3 shifted right by 5 is 0x6, so the pair 0xC3
    // 0xA9 becomes one entry. A byte that fits no pattern counts as one, so the loop still moves
    // on.
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // A character cut off at the end takes just the bytes that are left.
    if (i + length > text.size()) length = text.size() - i;
    queue.emplace_back(text.substr(i, length));
    i += length;
  }
}
} // namespace

void TutorialInfoPanel::Awake() {
  Engine::Ref<TutorialInfoPanel> self(this);
  if (Continue)
    Continue->OnClick.AddListener([self] {
      if (self) self->PassInfo();
    });
  _info = Game::Core::MessageBus::OnEvent<Game::Scenario::InfoEvent>().Subscribe(
      [self](const Game::Scenario::InfoEvent& e) {
        if (self) self->ShowInfo(e.InfoKey);
      });
  // The level's end closes the box: its continue button must not stay live under the end panel.
  _finished = Game::Core::MessageBus::OnEvent<Game::Scenario::ScenarioFinishedEvent>().Subscribe(
      [self](const Game::Scenario::ScenarioFinishedEvent&) {
        if (self) self->Close();
      });
  GetGameObject()->SetActive(false);
}

bool TutorialInfoPanel::DesktopSteers() {
  if (!_controllers) _controllers = Engine::FindObjectOfType<Game::Aim::ControllerManager>();
  const Game::Aim::ControllerManager* manager = _controllers.Get();
  return manager && manager->DesktopSteers();
}

std::string TutorialInfoPanel::TextKey(const std::string& key) {
  _shownForDesktop = DesktopSteers();
  if (!_shownForDesktop) return key;
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  const Utils::Localization::Language* language = localization ? localization->CurrentLanguage() : nullptr;
  const std::string desktopKey = key + "_Desktop";
  return language && language->Words.count(desktopKey) ? desktopKey : key;
}

void TutorialInfoPanel::Close() {
  _typing.Dispose();
  _textQueue.clear();
  GetGameObject()->SetActive(false);
}

void TutorialInfoPanel::Update() {
  // The first finger on the screen hands the view to the touch controls: the text that spoke of
  // the mouse and keys is shown again in its touch form, whole.
  // Only a change of controls can change the key, so the key is looked up again only then.
  if (!_infoKey.empty() && DesktopSteers() != _shownForDesktop && TextKey(_infoKey) != _shownKey) {
    _typing.Dispose();
    _textQueue.clear();
    _shownKey = TextKey(_infoKey);
    auto* localization = Utils::Localization::LocalizationManager::Instance();
    if (Text) Text->SetText(localization ? localization->GetString(_shownKey) : _shownKey);
  }
  if (Engine::Input::GetKeyDown(Engine::KeyCode::Return) ||
      Engine::Input::GetKeyDown(Engine::KeyCode::KeypadEnter))
    PassInfo();
  // A level lost (or left) while the box is open: nothing of the tutorial stays over the end panel.
  if (auto* scenario = _scenario.Get();
      scenario && scenario->ScenarioState != Game::Scenario::ScenarioState::InProgress)
    Close();
}

void TutorialInfoPanel::ShowInfo(const std::string& key) {
  GetTransform()->SetAsLastSibling();
  GetGameObject()->SetActive(true);
  // A text still being typed stops here; the new one starts from an empty box.
  _typing.Dispose();
  if (Text) Text->SetText("");
  _textQueue.clear();
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  _infoKey = key;
  _shownKey = TextKey(key);
  if (!_scenario) _scenario = Engine::FindObjectOfType<Game::Scenario::Scenario>();
  QueueCharacters(localization ? localization->GetString(_shownKey) : _shownKey, _textQueue);
  if (_textQueue.empty()) {
    PassInfo();
    return;
  }
  Engine::Ref<TutorialInfoPanel> self(this);
  _typing = Engine::Scheduler::Main().Interval(TypeSeconds, [self] {
    if (self) self->TypeNext();
  });
}

void TutorialInfoPanel::TypeNext() {
  if (_textQueue.empty()) {
    _typing.Dispose();
    return;
  }
  if (Text) Text->SetText(Text->GetText() + _textQueue.front());
  _textQueue.pop_front();
}

void TutorialInfoPanel::PassInfo() {
  if (_textQueue.empty()) {
    _typing.Dispose();
    GetGameObject()->SetActive(false);
    // Published after hiding, so that a text shown in answer is not hidden by this call.
    Game::Core::MessageBus::Publish(Game::Scenario::TutorialPassEvent());
    return;
  }
  _typing.Dispose();
  std::string rest = Text ? Text->GetText() : std::string();
  for (const std::string& character : _textQueue) rest += character;
  _textQueue.clear();
  if (Text) Text->SetText(std::move(rest));
}

void TutorialInfoPanel::OnDestroy() {
  _typing.Dispose();
  _info.Dispose();
  _finished.Dispose();
}

} // namespace UI

QUIVER_TYPE(UI::TutorialInfoPanel, "UI.TutorialInfoPanel") {
  type.Base<Engine::Behaviour>();
  type.Field("Text", &UI::TutorialInfoPanel::Text);
  type.Field("Continue", &UI::TutorialInfoPanel::Continue);
}
