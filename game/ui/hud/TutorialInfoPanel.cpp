/*
 * Types a tutorial text into a box and reports when the player passes it. An InfoEvent fills the
 * queue with whole characters and starts a timer that moves them one at a time into the text. The
 * queue, not the timer, tells PassInfo what a press means: characters left are shown at once,
 * while an empty queue closes the box and publishes the pass event.
 */
#include "game/ui/hud/TutorialInfoPanel.h"

#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"
#include "game/services/LocalizationManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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
  // Comes after the subscription, which stays alive while the box is hidden, so that an InfoEvent
  // can open it.
  GetGameObject()->SetActive(false);
}

void TutorialInfoPanel::ShowInfo(const std::string& key) {
  GetTransform()->SetAsLastSibling();
  GetGameObject()->SetActive(true);
  // A text still being typed stops here; the new one starts from an empty box.
  _typing.Dispose();
  if (Text) Text->SetText("");
  _textQueue.clear();
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  QueueCharacters(localization ? localization->GetString(key) : key, _textQueue);
  if (_textQueue.empty()) {
    // With nothing to type the step passes at once instead of waiting for a press on an empty box.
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
}

} // namespace UI

QUIVER_TYPE(UI::TutorialInfoPanel, "UI.TutorialInfoPanel") {
  type.Base<Engine::Behaviour>();
  type.Field("Text", &UI::TutorialInfoPanel::Text);
  type.Field("Continue", &UI::TutorialInfoPanel::Continue);
}
