/*
 * Turns the saved profile into the state of the campaign's level buttons and shows the details of
 * a pressed one. LevelSelection::Start numbers the buttons by position, sets each one's state and
 * connects its OnLevelSelected event to LevelPopUp::Bind. Bind fills the pop-up and stores the
 * level's scene in InterlevelData, where the loading scene finds it after the start button is
 * pressed. A button's position also indexes the profile's scores, the starting arrows and the star
 * limits, so the order of the buttons must match those lists.
 */
#include "game/ui/LevelSelection.h"

#include "game/ui/LevelObject.h"
#include "game/ui/LevelPopUp.h"
#include "game/ui/UiSounds.h"

#include "game/services/InterlevelData.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SceneLoader.h"
#include "game/services/TextCase.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>

namespace UI::MainMenu {

void LevelObject::Awake() {
  _button = GetComponent<Engine::Button>();
  if (Engine::Button* button = _button.Get())
    button->OnClick.AddListener([this] { OnLevelSelected.Invoke(this); });
  else
    Engine::Log::Error("Level object \"{}\" has no button", GetGameObject()->Name);
}

// States below 2 show the lock and the red connectors; only higher ones make the button pressable.
// StarCount is stored in either case because LevelPopUp::Bind reads it later.
void LevelObject::SetState(int state, float /*score*/, int starCount) {
  if (Engine::Button* button = _button.Get()) button->Interactable = state > 1;
  if (Engine::GameObject* lock = Lock.Get()) lock->SetActive(state < 2);
  StarCount = starCount;
  if (state > 1) {
    if (Engine::GameObject* parent = StarParent.Get()) parent->SetActive(true);
    // Star i lights when the count exceeds i, so a count of 2 lights stars 0 and 1. Stars are only
    // switched on here; the others keep the state they had.
    for (size_t i = 0; i < Stars.size() && i < 3; ++i)
      if (starCount > static_cast<int>(i))
        if (Engine::GameObject* star = Stars[i].Get()) star->SetActive(true);
  }
  if (Engine::GameObject* connectors = ConnectorsParent.Get()) {
    const auto& picture = state < 2 ? ConnectorRed : ConnectorGreen;
    for (Engine::Image* image : connectors->GetComponentsInChildren<Engine::Image>(true))
      image->SetSprite(picture);
  }
}

void LevelPopUp::Awake() {
  // Bind also calls Awake, so this guard keeps the listeners from being added twice, which would
  // make one press act twice.
  if (_wired) return;
  _wired = true;
  if (auto* holder = Utils::Data::InterlevelData::Current()) _sInventory = holder->ScenarioInventory;
  _close = GetComponent<Engine::Button>();
  if (Engine::Button* start = Start.Get())
    start->OnClick.AddListener([] {
      // No level is passed along: the loading scene takes the name that Bind left in NextScene.
      PlayButtonSound(Audio::ClipType::BigButton);
      Engine::SceneManager::LoadScene(Utils::SceneLoader::LoadingSceneName);
    });
  if (Engine::Button* close = _close.Get()) close->OnClick.AddListener([this] { Close(); });
}

// Undoes the visibility changes made by Bind. NextScene keeps the closed level's name until
// another Bind or the loading screen replaces it.
void LevelPopUp::Close() {
  GetGameObject()->SetActive(false);
  if (Engine::GameObject* background = Background.Get()) background->SetActive(false);
  if (Engine::GameObject* back = Return.Get()) back->SetActive(true);
  PlayButtonSound(Audio::ClipType::SmallButton);
}

std::string LevelPopUp::ArrowCountText(int count) {
  // A count equal to UnlimitedAbove is still printed as a number; only larger ones become the
  // infinity sign.
  return count > UnlimitedAbove ? std::string("\u221E") : std::to_string(count);
}

// The plain format gives the shortest text that reads back as the same float, so 2.5 is shown as
// "2.5" without padding zeros.
std::string LevelPopUp::LimitText(float limit) { return fmt::format("{}", limit); }

void LevelPopUp::Bind(LevelObject* level) {
  if (level == nullptr) return;
  if (Engine::GameObject* background = Background.Get()) background->SetActive(true);
  GetGameObject()->SetActive(true);
  Awake(); // wires the buttons if the pop-up had never been active
  if (Engine::GameObject* back = Return.Get()) back->SetActive(false);

  if (Engine::Text* header = Header.Get()) {
    auto* localization = Utils::Localization::LocalizationManager::Instance();
    const std::string title = localization ? localization->GetString("Scenario_" + level->SceneName)
                                           : Utils::Localization::LocalizationManager::MissingText;
    header->SetText(Utils::Localization::ToUpperText(title));
  }

  // A negative Index wraps to a huge number in this cast, so the sign is tested on the original
  // value before either list is read.
  const auto index = static_cast<size_t>(level->Index);
  // Stays default-constructed when the index is out of range, so the three amounts are still
  // overwritten and never show the previous level's arrows.
  Utils::Data::ScenarioInventory arrows;
  if (level->Index >= 0 && index < _sInventory.size())
    arrows = _sInventory[index];
  else
    Engine::Log::Error("No starting arrows for level {}", level->Index);
  if (Engine::Text* t = StandartAmt.Get()) t->SetText(ArrowCountText(arrows.Standart));
  if (Engine::Text* t = HeavyAmt.Get()) t->SetText(ArrowCountText(arrows.Heavy));
  if (Engine::Text* t = FireAmt.Get()) t->SetText(ArrowCountText(arrows.Fire));

  // One pop-up serves every level, so stars are switched off as well as on: after a level with 3
  // stars, one with 1 star must turn two of them off.
  for (size_t i = 0; i < Stars.size(); ++i)
    if (Engine::GameObject* star = Stars[i].Get()) star->SetActive(static_cast<int>(i) < level->StarCount);

  auto* holder = Utils::Data::InterlevelData::Current();
  // Points into the holder's own list and is used only within this call; null means that no limits
  // are known for the level.
  const Utils::Data::ScoreInfo* limits = nullptr;
  if (holder != nullptr && level->Index >= 0 && index < holder->ScoreConfig.ScoreSteps.size())
    limits = &holder->ScoreConfig.ScoreSteps[index];
  for (size_t k = 0; k < StarInfos.size() && k < 3; ++k) {
    Engine::Text* text = StarInfos[k].Get();
    if (text == nullptr) continue;
    // Each limit is checked on its own: with two limits stored, the third text becomes "-".
    text->SetText(limits != nullptr && k < limits->Limits.size() ? LimitText(limits->Limits[k]) : "-");
  }
  // Must happen before the start button is pressed, since its listener only opens the loading
  // scene.
  if (holder != nullptr) holder->NextScene = level->SceneName;
}

void LevelSelection::Start() {
  _levelObjects.clear();
  for (LevelObject* level : GetGameObject()->GetComponentsInChildren<LevelObject>(false))
    _levelObjects.push_back(level);
  _popUp = GetGameObject()->GetComponentInChildren<LevelPopUp>(true);
  auto* holder = Utils::Data::InterlevelData::Current();
  // Without a profile the buttons keep the look the scene gave them and are not connected to the
  // pop-up.
  if (holder == nullptr || !holder->Profile) return;
  const Utils::Data::PlayerProfile& profile = *holder->Profile;

  if (auto* loader = Utils::SceneLoader::Instance();
      loader && loader->SceneInfos.size() != _levelObjects.size())
    Engine::Log::Error("The campaign map has {} level buttons for {} level scenes", _levelObjects.size(),
                       loader->SceneInfos.size());
  // Stored scores run from 0 without gaps; a hand-edited profile may skip one.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(profile.Scores.size()); ++i) {
    // With n scores the keys should be 0 to n-1. Keys 0, 1 and 3 make n = 3, so the test fails at
    // 2, and only this first gap is reported.
    if (!profile.Scores.count(i)) {
      Engine::Log::Error("The profile's scores skip level {}; it shows no stars", i);
      break;
    }
  }

  for (size_t i = 0; i < _levelObjects.size(); ++i) {
    LevelObject* level = _levelObjects[i].Get();
    const auto index = static_cast<std::int32_t>(i);
    level->Index = index;
    if (LevelPopUp* popUp = _popUp.Get()) {
      // The listener holds a reference that it tests at each press, instead of a raw pointer to
      // the pop-up.
      Engine::Ref<LevelPopUp> popUpRef(popUp);
      level->OnLevelSelected.AddListener([popUpRef](LevelObject* selected) {
        PlayButtonSound(Audio::ClipType::SmallButton);
        if (popUpRef) popUpRef->Bind(selected);
      });
    }
    // Level is the highest open index, itself included: a value of 2 opens buttons 0, 1 and 2 and
    // locks the rest.
    if (profile.Level >= index) {
      auto score = profile.Scores.find(index);
      // An open level without a stored score is treated as a score of 0 and still goes through
      // CalculateStars.
      const float best = score != profile.Scores.end() ? score->second : 0.0f;
      level->SetState(LevelObject::Open, best, holder->CalculateStars(index, best));
    } else {
      level->SetState(LevelObject::Locked, 0.0f, 0);
    }
  }
}

} // namespace UI::MainMenu

// Index and StarCount are not registered, as LevelSelection::Start and SetState fill them at run
// time.
QUIVER_TYPE(UI::MainMenu::LevelObject, "UI.MainMenu.LevelObject") {
  using UI::MainMenu::LevelObject;
  type.Base<Engine::Behaviour>();
  type.Field("SceneName", &LevelObject::SceneName);
  type.Field("Lock", &LevelObject::Lock);
  type.Field("StarParent", &LevelObject::StarParent);
  type.Field("Stars", &LevelObject::Stars);
  type.Field("ConnectorsParent", &LevelObject::ConnectorsParent);
  type.Field("ConnectorGreen", &LevelObject::ConnectorGreen);
  type.Field("ConnectorRed", &LevelObject::ConnectorRed);
}
// The close button has no field here because Awake takes it from the pop-up's own object.
QUIVER_TYPE(UI::MainMenu::LevelPopUp, "UI.MainMenu.LevelPopUp") {
  using UI::MainMenu::LevelPopUp;
  type.Base<Engine::Behaviour>();
  type.Field("Background", &LevelPopUp::Background);
  type.Field("Return", &LevelPopUp::Return);
  type.Field("Header", &LevelPopUp::Header);
  type.Field("Start", &LevelPopUp::Start);
  type.Field("StandartAmt", &LevelPopUp::StandartAmt);
  type.Field("HeavyAmt", &LevelPopUp::HeavyAmt);
  type.Field("FireAmt", &LevelPopUp::FireAmt);
  type.Field("Stars", &LevelPopUp::Stars);
  type.Field("StarInfos", &LevelPopUp::StarInfos);
}
QUIVER_TYPE(UI::MainMenu::LevelSelection, "UI.MainMenu.LevelSelection") { type.Base<Engine::Behaviour>(); }
