/*
 * Carries the player from one scene to the next while the target loads. Start subscribes to the
 * scene loader's events, settles the target, requests the load and dresses the screen for it; from
 * then on the loader drives OnProgress and OnLoaded. The new scene takes over only through
 * ActivateScene, called by OnLoaded for the menu and by the start button for a level. The loader's
 * events are static and the listeners capture this object, so OnDestroy has to remove them.
 */
#include "game/ui/LoadingScreen.h"

#include "game/ui/RewardedAds.h"
#include "game/ui/UiSounds.h"

#include "game/services/InterlevelData.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SceneLoader.h"
#include "game/services/ScreenManager.h"
#include "game/services/TextCase.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Sprite.h"

namespace UI {

namespace {
std::string Localized(const std::string& key) {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  // Without a localization manager the label shows MissingText instead of keeping its old content.
  return localization ? localization->GetString(key) : Utils::Localization::LocalizationManager::MissingText;
}
void SetActive(Engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}
} // namespace

void LoadingScreen::Awake() {
  if (Engine::RectTransform* safeArea = SafeAreaParent.Get())
    if (auto* screen = Utils::ScreenManager::Instance()) screen->FitToSafeArea(*safeArea);
}

void LoadingScreen::Start() {
  auto* loader = Utils::SceneLoader::Instance();
  auto* holder = Utils::Data::InterlevelData::Current();
  // Nothing is subscribed yet on this path, so both listener numbers stay 0 and Unsubscribe has
  // nothing to remove.
  if (loader == nullptr || holder == nullptr) return;
  // Both subscriptions come before LoadScene so that no event is missed, even one raised during
  // that call.
  _progressListener =
      Utils::SceneLoader::OnLoadingProgressChanged.AddListener([this](float p) { OnProgress(p); });
  _loadedListener =
      Utils::SceneLoader::OnSceneLoaded.AddListener([this](const std::string& s) { OnLoaded(s); });
  _target = holder->NextScene;
  // An empty or unknown name falls back to the menu. NextScene is changed along with _target so
  // that the two agree.
  if (_target.empty() || !Engine::SceneManager::SceneExists(_target)) {
    Engine::Log::Error(
        "The loading screen was asked for the scene \"{}\", which does not exist; going to the menu",
        _target);
    _target = Utils::SceneLoader::MenuSceneName;
    holder->NextScene = _target;
    _fellBack = true;
  }
  // The target must be final by now, because OnLoaded compares it with the menu's name to decide
  // whether to go on by itself.
  loader->LoadScene(_target);
  Engine::RunStats::Add("loading_screens");

  if (_target == Utils::SceneLoader::MenuSceneName) {
    if (Engine::Image* background = BackgroundImage.Get()) {
      background->SetSprite(nullptr);
      background->SetColor(Engine::Color::Black());
    }
    if (LevelNameText) SetActive(LevelNameText->GetGameObject(), false);
    if (LevelDescriptionText) SetActive(LevelDescriptionText->GetGameObject(), false);
    // The menu needs no press: OnLoaded activates it directly.
    if (StartButton) SetActive(StartButton->GetGameObject(), false);
  } else {
    if (Engine::Image* background = BackgroundImage.Get()) {
      // A missing picture leaves the designer's plain background.
      if (auto picture = Engine::Resources::Load<Engine::Sprite>(PicturesFolder + _target)) {
        background->SetSprite(picture);
        // White leaves the picture's colours untinted, whatever colour the designer gave the plain
        // background.
        background->SetColor(Engine::Color::White());
      }
    }
    // The scene name is part of both text keys: a scene "Forest" would use "Scenario_Forest" and
    // "Scenario_Description_Forest".
    if (Engine::Text* title = LevelNameText.Get())
      title->SetText(Utils::Localization::ToUpperText(Localized("Scenario_" + _target)));
    if (Engine::Text* description = LevelDescriptionText.Get())
      description->SetText(Localized("Scenario_Description_" + _target));
    if (Engine::Button* start = StartButton.Get())
      start->OnClick.AddListener([] {
        // The loader is looked up at the press, so the listener depends neither on this screen nor
        // on the pointer held by Start.
        if (auto* sceneLoader = Utils::SceneLoader::Instance()) sceneLoader->ActivateScene();
        PlayButtonSound(Audio::ClipType::BigButton);
      });
  }
  CheckAdvertisement();
}

void LoadingScreen::CheckAdvertisement() {
  auto* holder = Utils::Data::InterlevelData::Current();
  if (holder == nullptr || !holder->ApplicationConfig) return;
  // With AdsShowCount at 3, counts 0 to 2 return here and 3 is the first to show an advertisement.
  if (holder->ApplicationConfig->AdsLevelCount < AdsShowCount) return;
  RewardedAdCallbacks callbacks;
  // Only a finished advertisement resets the count; otherwise it stays at or above the threshold
  // and the next loading screen asks again. The configuration is fetched anew because this
  // callback may run later, and it is saved so that the reset outlasts the run.
  callbacks.Finished = [] {
    auto* data = Utils::Data::InterlevelData::Current();
    if (data == nullptr || !data->ApplicationConfig) return;
    data->ApplicationConfig->AdsLevelCount = 0;
    data->ApplicationConfig->Save();
  };
  RewardedAds::Show(std::move(callbacks));
}

void LoadingScreen::OnProgress(float progress) {
  if (Engine::Image* fill = FillImage.Get()) fill->SetFillAmount(progress);
}

void LoadingScreen::OnLoaded(const std::string& /*scene*/) {
  auto* holder = Utils::Data::InterlevelData::Current();
  auto* loader = Utils::SceneLoader::Instance();
  // The menu leaves before the level's controls are touched.
  if (_target == Utils::SceneLoader::MenuSceneName) {
    if (loader) loader->ActivateScene();
    return;
  }
  SetActive(LoadingText.Get(), false);
  if (FillImage) SetActive(FillImage->GetGameObject()->ParentObject(), false);
  if (StartButton) SetActive(StartButton->GetGameObject(), true);
  // The request is used up. A later loading screen that gets no new name finds it empty and falls
  // back to the menu.
  if (holder) holder->NextScene.clear();
}

void LoadingScreen::Unsubscribe() {
  // Zero means not subscribed. Both numbers are cleared below, so a second call removes nothing.
  if (_progressListener) Utils::SceneLoader::OnLoadingProgressChanged.RemoveListener(_progressListener);
  if (_loadedListener) Utils::SceneLoader::OnSceneLoaded.RemoveListener(_loadedListener);
  _progressListener = _loadedListener = 0;
}

void LoadingScreen::OnDestroy() { Unsubscribe(); }

} // namespace UI

QUIVER_TYPE(UI::LoadingScreen, "UI.LoadingScreen") {
  using UI::LoadingScreen;
  type.Base<Engine::Behaviour>();
  type.Field("BackgroundImage", &LoadingScreen::BackgroundImage);
  type.Field("FillImage", &LoadingScreen::FillImage);
  type.Field("LevelNameText", &LoadingScreen::LevelNameText);
  type.Field("LevelDescriptionText", &LoadingScreen::LevelDescriptionText);
  type.Field("LoadingText", &LoadingScreen::LoadingText);
  type.Field("StartButton", &LoadingScreen::StartButton);
  type.Field("SafeAreaParent", &LoadingScreen::SafeAreaParent);
}
