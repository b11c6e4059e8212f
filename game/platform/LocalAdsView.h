#pragma once
// The full-screen overlay of a house ad: the video (or, for an image-only ad, a still picture on
// a real-time timer), the countdown and skip button that show while the screen is touched, and
// the end card with the close button. Made from the template "Ads/LocalAdsView" the first time an
// ad is shown and kept for the run.
#include "game/platform/AdsInfo.h"
#include "game/platform/IAdsManager.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class RawImage;
class RectTransform;
class Text;
class Texture;
class VideoPlayer;
} // namespace Engine

namespace Services::Ads {

struct LocalAdsViewFields;

class LocalAdsView final : public Engine::Behaviour {
public:
  static constexpr const char* TemplatePath = "Ads/LocalAdsView";

  LocalAdsView() = default;
  // A copy takes the designer's parts and settings, not a showing ad.
  LocalAdsView(const LocalAdsView& other);
  LocalAdsView& operator=(const LocalAdsView&) = delete;

  void Show(std::shared_ptr<Engine::VideoClip> clip, std::shared_ptr<Engine::Sprite> completeSprite,
            Engine::Color closeButtonColor, AdsInfo::ButtonPosition buttonPosition, float fallbackDuration,
            bool skippable, AdCallback finished, AdCallback skipped, AdCallback failed);
  void Hide();
  // What the skip and close buttons do; the buttons can be pressed only while their containers
  // show (the close button sits in the end card).
  void Skip();
  void Close();

  // Raised when the clip being shown cannot be decoded; the ad goes on as an image-only ad.
  Engine::Signal ClipFailed;

  // Places the close button in its corner of the safe area and colours its label.
  void PlaceCloseButton(AdsInfo::ButtonPosition position, const Engine::Color& labelColor);

  // The controls, for the game's tests and tools.
  Engine::Button* SkipButton() const { return _skipButton.Get(); }
  Engine::Button* CloseButton() const { return _closeButton.Get(); }
  Engine::Text* CountdownText() const { return _coundownText.Get(); }
  Engine::RawImage* MovieImage() const { return _movieImage.Get(); }
  Engine::VideoPlayer* Player() const { return _videoPlayer.Get(); }
  Engine::GameObject* PlaybackContainer() const { return _playbackContainer.Get(); }
  Engine::GameObject* CompletionContainer() const { return _completionContainer.Get(); }
  Engine::GameObject* FallbackContainer() const { return _fallbackContainer.Get(); }
  Engine::RectTransform* SafeArea() const { return _safeArea.Get(); }
  bool IsSkipped() const { return _isSkipped; }
  bool IsVideoCompleted() const { return _isVideoCompleted; }
  float FallbackTimer() const { return _fallbackTimer; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

private:
  friend struct LocalAdsViewFields;

  void OnVideoCompleted();
  void StartImageOnly(float duration);
  void ShowControls();
  void ShowContainer(Engine::GameObject* container, Engine::CanvasGroup* fade, Engine::TweenHandle& running);
  void HideContainer(Engine::GameObject* container, Engine::CanvasGroup* fade, Engine::TweenHandle& running);
  void Fade(Engine::CanvasGroup* fade, float to, Engine::TweenHandle& running);
  void CancelPending();
  bool IsClipPlaying() const;

  // Parts set by the designer.
  Engine::Ref<Engine::VideoPlayer> _videoPlayer;
  Engine::Ref<Engine::Canvas> _canvas;
  Engine::Ref<Engine::RectTransform> _safeArea;
  Engine::Ref<Engine::RawImage> _movieImage;
  Engine::Ref<Engine::Image> _fallbackImage;
  Engine::Ref<Engine::GameObject> _fallbackContainer;
  Engine::Ref<Engine::GameObject> _playbackContainer;
  Engine::Ref<Engine::CanvasGroup> _playbackFade;
  Engine::Ref<Engine::Text> _coundownText;
  Engine::Ref<Engine::Button> _skipButton;
  Engine::Ref<Engine::Button> _closeButton;
  Engine::Ref<Engine::Text> _closeButtonLabel;
  Engine::Ref<Engine::GameObject> _completionContainer;
  Engine::Ref<Engine::Image> _completionImage;
  Engine::Ref<Engine::CanvasGroup> _completionFade;
  float _fadeDuration = 1.5f;

  // The ad on show.
  AdCallback _finished;
  AdCallback _skipped;
  AdCallback _failed;
  bool _isSkipped = false;
  bool _isVideoCompleted = false;
  float _fallbackImageDuration = 0.0f;
  float _fallbackTimer = -1.0f;
  long long _shownSeconds = -2; // the countdown's shown value (-1: empty)
  std::shared_ptr<Engine::Texture> _renderTarget;
  Engine::Disposable _fallbackEnd;
  Engine::Disposable _controlsFadeOut;
  Engine::Disposable _videoEnd;
  Engine::Disposable _videoError;
  Engine::TweenHandle _playbackTween;
  Engine::TweenHandle _completionTween;
  int _skipListener = 0;
  int _closeListener = 0;
};

} // namespace Services::Ads
