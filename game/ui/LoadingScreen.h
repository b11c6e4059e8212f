#pragma once

// The only content of the loading scene: loads InterlevelData.NextScene in the background with a
// progress bar. For the menu it shows black and goes on by itself once the menu is ready; for a
// level it shows the level's picture, title and description and waits for the start button. From
// the third finished level on it offers a rewarded advertisement until one is watched.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace UI {

class LoadingScreen : public Engine::Behaviour {
public:
  static constexpr int AdsShowCount = 3;
  static constexpr const char* PicturesFolder = "UI/LoadingScreens/";

  Engine::Ref<Engine::Image> BackgroundImage;
  Engine::Ref<Engine::Image> FillImage; // its parent object is the whole bar
  Engine::Ref<Engine::Text> LevelNameText;
  Engine::Ref<Engine::Text> LevelDescriptionText;
  Engine::Ref<Engine::GameObject> LoadingText;
  Engine::Ref<Engine::Button> StartButton;
  Engine::Ref<Engine::RectTransform> SafeAreaParent;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  const std::string& TargetScene() const { return _target; }

private:
  void OnProgress(float progress);
  void OnLoaded(const std::string& scene);
  void CheckAdvertisement();
  void Unsubscribe();

  std::string _target;
  int _progressListener = 0;
  int _loadedListener = 0;
  bool _fellBack = false;
};

} // namespace UI
