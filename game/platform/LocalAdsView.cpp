/*
 * Runs one house ad at a time, from Show to Close. Show resets the view's state, then either plays
 * the clip into a texture made for it or, with no clip or no player, holds a still picture on a
 * timer; a clip that reports an error changes over to that same timer. Both ways end in
 * OnVideoCompleted, which brings up the end card, while Skip brings it up early. Until Close the
 * outcome is only held in two flags; Close hides the overlay and calls the callbacks those flags
 * select. Button and player subscriptions last from Awake to OnDestroy, across ads.
 */
#include "game/platform/LocalAdsView.h"

#include "game/core/SizeToParent.h"
#include "game/services/CompositeFormat.h"
#include "game/services/ScreenManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/rx/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

namespace Services::Ads {

// A friend of the view, so that it can register private members. The registered names are spelled
// exactly like the members, "_coundownText" included. A new designer field needs an entry here and
// another in the copy constructor, which lists its members by hand.
struct LocalAdsViewFields {
  static void Register(Engine::TypeBuilder<LocalAdsView>& type) {
    type.Base<Engine::Behaviour>();
    type.Field("_videoPlayer", &LocalAdsView::_videoPlayer);
    type.Field("_canvas", &LocalAdsView::_canvas);
    type.Field("_safeArea", &LocalAdsView::_safeArea);
    type.Field("_movieImage", &LocalAdsView::_movieImage);
    type.Field("_fallbackImage", &LocalAdsView::_fallbackImage);
    type.Field("_fallbackContainer", &LocalAdsView::_fallbackContainer);
    type.Field("_playbackContainer", &LocalAdsView::_playbackContainer);
    type.Field("_playbackFade", &LocalAdsView::_playbackFade);
    type.Field("_coundownText", &LocalAdsView::_coundownText);
    type.Field("_skipButton", &LocalAdsView::_skipButton);
    type.Field("_closeButton", &LocalAdsView::_closeButton);
    type.Field("_closeButtonLabel", &LocalAdsView::_closeButtonLabel);
    type.Field("_completionContainer", &LocalAdsView::_completionContainer);
    type.Field("_completionImage", &LocalAdsView::_completionImage);
    type.Field("_completionFade", &LocalAdsView::_completionFade);
    type.Field("_fadeDuration", &LocalAdsView::_fadeDuration);
  }
};

} // namespace Services::Ads

QUIVER_TYPE(Services::Ads::LocalAdsView, "Services.Ads.LocalAdsView") {
  Services::Ads::LocalAdsViewFields::Register(type);
}

namespace Services::Ads {

namespace {
// How long a container takes to fade in or out.
constexpr float ContainerFadeSeconds = 0.5f;

struct CornerLayout {
  Engine::Vector2 AnchorMin, AnchorMax, OffsetMin, OffsetMax;
  Engine::TextAnchor Label;
};

// The close control is a button of a finger's size in its corner of the safe area (84 of the
// 720 reference units: over 44 px on a 390 px high phone), its label centred on a dark plate so it
// reads on any end card.
constexpr float CloseWidth = 260.0f, CloseHeight = 84.0f, CloseMargin = 24.0f;

// Both anchors sit on the chosen corner, so the offsets are distances from it and the button keeps
// its size whatever the safe area measures. Bottom left gives offsets (24, 24) to (284, 108); a
// position that is neither left nor bottom gives anchor (1, 1) and offsets (-284, -108) to (-24,
// -24).
CornerLayout LayoutFor(AdsInfo::ButtonPosition position) {
  using P = AdsInfo::ButtonPosition;
  const bool left = position == P::TopLeft || position == P::BottomLeft;
  const bool bottom = position == P::BottomLeft || position == P::BottomRight;
  const Engine::Vector2 corner(left ? 0.0f : 1.0f, bottom ? 0.0f : 1.0f);
  const float x0 = left ? CloseMargin : -CloseMargin - CloseWidth;
  const float y0 = bottom ? CloseMargin : -CloseMargin - CloseHeight;
  return {corner, corner, {x0, y0}, {x0 + CloseWidth, y0 + CloseHeight}, Engine::TextAnchor::MiddleCenter};
}

// Tolerates a part the designer left unset.
void SetActive(Engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

std::string WholeSeconds(double seconds) {
  return Utils::Localization::CompositeFormat::FormatNumber(std::max(0.0, seconds), "N0");
}
} // namespace

// Members missing from this list start from their initialisers: callbacks, timers, tweens,
// subscriptions and listener ids belong to one instance, and the copy's own Awake fills in its
// listeners.
LocalAdsView::LocalAdsView(const LocalAdsView& other)
    : Behaviour(other), _videoPlayer(other._videoPlayer), _canvas(other._canvas), _safeArea(other._safeArea),
      _movieImage(other._movieImage), _fallbackImage(other._fallbackImage),
      _fallbackContainer(other._fallbackContainer), _playbackContainer(other._playbackContainer),
      _playbackFade(other._playbackFade), _coundownText(other._coundownText), _skipButton(other._skipButton),
      _closeButton(other._closeButton), _closeButtonLabel(other._closeButtonLabel),
      _completionContainer(other._completionContainer), _completionImage(other._completionImage),
      _completionFade(other._completionFade), _fadeDuration(other._fadeDuration) {}

void LocalAdsView::Awake() {
  // The controls keep clear of notches: the safe-area container spans the screen's safe area.
  if (auto* safe = _safeArea.Get())
    if (auto* screen = Utils::ScreenManager::Instance()) screen->FitToSafeArea(*safe);
  if (auto* skip = _skipButton.Get()) _skipListener = skip->OnClick.AddListener([this] { Skip(); });
  if (auto* close = _closeButton.Get()) _closeListener = close->OnClick.AddListener([this] { Close(); });
  if (auto* player = _videoPlayer.Get()) {
    // Subscribed once for the life of the view, not once per ad, so the handlers read whatever the
    // latest Show stored.
    _videoEnd = player->LoopPointReached.Subscribe([this] { OnVideoCompleted(); });
    _videoError = player->ErrorReceived.Subscribe([this](const std::string&) {
      // A clip that breaks mid-way: the ad carries on on its picture, and the manager stops
      // offering the clip for the rest of the run.
      ClipFailed.OnNext();
      SetActive(_fallbackContainer.Get(), true);
      // The picture gets its full duration from this moment, however much of the clip has already
      // played.
      StartImageOnly(_fallbackImageDuration);
    });
  }
}

// The timers and subscriptions capture `this`, so they have to be released before the view goes.
void LocalAdsView::OnDestroy() {
  CancelPending();
  _videoEnd.Dispose();
  _videoError.Dispose();
  if (auto* skip = _skipButton.Get()) skip->OnClick.RemoveListener(_skipListener);
  if (auto* close = _closeButton.Get()) close->OnClick.RemoveListener(_closeListener);
}

void LocalAdsView::Show(std::shared_ptr<Engine::VideoClip> clip,
                        std::shared_ptr<Engine::Sprite> completeSprite, Engine::Color closeButtonColor,
                        AdsInfo::ButtonPosition buttonPosition, float fallbackDuration, bool skippable,
                        AdCallback finished, AdCallback skipped, AdCallback failed) {
  // Must come first: an end timer left from the previous ad would otherwise complete the new one.
  CancelPending();
  GetGameObject()->SetActive(true);
  PlaceCloseButton(buttonPosition, closeButtonColor);
  if (auto* canvas = _canvas.Get()) canvas->SetEnabled(true);
  auto* player = _videoPlayer.Get();
  if (player) {
    player->Stop();
    player->Clip = clip;
  }
  _isSkipped = false;
  _isVideoCompleted = false;
  // Kept because the error handler may need it long after this call has returned.
  _fallbackImageDuration = fallbackDuration;
  _finished = std::move(finished);
  _skipped = std::move(skipped);
  _failed = std::move(failed);
  if (auto* skip = _skipButton.Get()) skip->GetGameObject()->SetActive(skippable);

  // Without a sprite both images keep what they already show.
  if (completeSprite) {
    if (auto* image = _fallbackImage.Get()) image->SetSprite(completeSprite);
    if (auto* image = _completionImage.Get()) image->SetSprite(completeSprite);
  }
  // A new ad starts with its end card and its controls out of sight.
  HideContainer(_completionContainer.Get(), _completionFade.Get(), _completionTween);
  HideContainer(_playbackContainer.Get(), _playbackFade.Get(), _playbackTween);

  if (!clip || !player) {
    SetActive(_fallbackContainer.Get(), true);
    StartImageOnly(fallbackDuration);
    return;
  }
  SetActive(_fallbackContainer.Get(), false);
  // A negative value means that no still picture is being timed; Update then takes the countdown
  // from the clip alone.
  _fallbackTimer = -1.0f;
  // A fresh texture in the clip's own size for each ad: the player draws into it and the movie
  // image displays it.
  _renderTarget = Engine::Texture::Solid(clip->Width, clip->Height, 0x000000FF);
  _renderTarget->Name = "Ad video " + clip->Name;
  player->TargetTexture = _renderTarget;
  if (auto* movie = _movieImage.Get()) {
    movie->SetTexture(_renderTarget);
    Utils::ImageFitting::SizeToParent(movie, 0.0f);
  }
  player->Play();
}

// Starts two clocks of the same length: _fallbackTimer feeds the countdown, and the scheduler's
// timer ends the ad. Disposing the earlier timer first leaves a single one that can complete the
// ad.
void LocalAdsView::StartImageOnly(float duration) {
  _fallbackTimer = duration;
  _fallbackEnd.Dispose();
  _fallbackEnd = Engine::Scheduler::Main().Timer(
      duration, [this] { OnVideoCompleted(); }, Engine::TimeKind::Real);
}

// Takes the overlay down without calling any of the ad's callbacks; reporting the outcome is left
// to Close.
void LocalAdsView::Hide() {
  CancelPending();
  if (auto* canvas = _canvas.Get()) canvas->SetEnabled(false);
  GetGameObject()->SetActive(false);
  if (auto* player = _videoPlayer.Get(); player && player->IsPlaying()) player->Stop();
}

// Covers only the timers of the ad on show. The player's subscriptions stay, since the next ad
// needs them.
void LocalAdsView::CancelPending() {
  _fallbackEnd.Dispose();
  _controlsFadeOut.Dispose();
}

bool LocalAdsView::IsClipPlaying() const {
  auto* player = _videoPlayer.Get();
  return player && player->IsPlaying();
}

// Reached from the clip's end or from the still picture's timer. The flag set here is what lets
// Close call the finished callback.
void LocalAdsView::OnVideoCompleted() {
  _fallbackEnd.Dispose();
  ShowContainer(_completionContainer.Get(), _completionFade.Get(), _completionTween);
  _isVideoCompleted = true;
  ShowContainer(_playbackContainer.Get(), _playbackFade.Get(), _playbackTween);
}

// Only records the skip and shows the end card; the skipped callback waits until the player
// presses close.
void LocalAdsView::Skip() {
  if (IsClipPlaying()) _videoPlayer->Stop();
  _isSkipped = true;
  ShowContainer(_completionContainer.Get(), _completionFade.Get(), _completionTween);
}

void LocalAdsView::Close() {
  // Copies: a callback may show the next ad, which replaces the stored ones.
  AdCallback finished = _isVideoCompleted ? _finished : nullptr;
  AdCallback skipped = _isSkipped ? _skipped : nullptr;
  // Hiding comes before the callbacks: if one of them shows the next ad, a later Hide would take
  // that ad down again.
  Hide();
  if (finished) finished();
  if (skipped) skipped();
}

void LocalAdsView::ShowControls() {
  // Held touches ask every frame; the fade-in starts once, the fade-out timer starts over.
  auto* controls = _playbackContainer.Get();
  if (!controls || !controls->ActiveSelf())
    ShowContainer(_playbackContainer.Get(), _playbackFade.Get(), _playbackTween);
  // _fadeDuration is the time the controls stay after the last touch, not the length of a fade. At
  // 1.5 seconds, touches at 0 and 1 second hide them at 2.5.
  _controlsFadeOut.Dispose();
  _controlsFadeOut = Engine::Scheduler::Main().Timer(
      _fadeDuration, [this] { HideContainer(_playbackContainer.Get(), _playbackFade.Get(), _playbackTween); },
      Engine::TimeKind::Real);
}

void LocalAdsView::Update() {
  const bool playing = IsClipPlaying();
  if (auto* text = _coundownText.Get()) {
    // The text changes once a second; it is formatted only then.
    long long seconds = -1;
    if (playing)
      seconds = std::llround(std::max(0.0, _videoPlayer->Length() - _videoPlayer->Time()));
    else if (_fallbackTimer > 0.0f)
      seconds = std::llround(_fallbackTimer);
    // The value starts at -2, which no frame computes, so the first frame always writes the text.
    // The second test catches a text whose emptiness disagrees with the value. Rounding is to the
    // nearest second: 4.6 left shows 5, 4.4 shows 4.
    if (seconds != _shownSeconds || text->GetText().empty() != (seconds < 0)) {
      _shownSeconds = seconds;
      text->SetText(seconds < 0 ? std::string() : WholeSeconds(static_cast<double>(seconds)));
    }
  }
  if (Engine::Input::TouchCount() > 0 && (playing || _fallbackTimer > 0.0f)) ShowControls();
  // Game time on purpose: with the game paused the countdown of an image-only ad stands still
  // while its real-time timer still ends the ad.
  if (_fallbackTimer > 0.0f) _fallbackTimer = std::max(0.0f, _fallbackTimer - Engine::Time::DeltaTime());
}

void LocalAdsView::PlaceCloseButton(AdsInfo::ButtonPosition position, const Engine::Color& labelColor) {
  auto* button = _closeButton.Get();
  if (!button) return;
  const CornerLayout layout = LayoutFor(position);
  if (auto* rect = button->GetComponent<Engine::RectTransform>()) {
    rect->SetAnchors(layout.AnchorMin, layout.AnchorMax);
    rect->SetOffsetMin(layout.OffsetMin);
    rect->SetOffsetMax(layout.OffsetMax);
  }
  if (auto* label = _closeButtonLabel.Get()) {
    label->Alignment = layout.Label;
    label->SetColor(labelColor);
  }
}

void LocalAdsView::ShowContainer(Engine::GameObject* container, Engine::CanvasGroup* fade,
                                 Engine::TweenHandle& running) {
  SetActive(container, true);
  Fade(fade, 1.0f, running);
}

// The container disappears at once; the tween still takes its alpha down to 0, so that the next
// ShowContainer has something to fade in from.
void LocalAdsView::HideContainer(Engine::GameObject* container, Engine::CanvasGroup* fade,
                                 Engine::TweenHandle& running) {
  SetActive(container, false);
  Fade(fade, 0.0f, running);
}

void LocalAdsView::Fade(Engine::CanvasGroup* fade, float to, Engine::TweenHandle& running) {
  // Each container has one handle for both directions. Killing the running tween keeps a fade-in
  // and a fade-out from writing the same alpha, and the new one starts from the value reached so
  // far.
  if (running) running->Kill();
  running.reset();
  if (!fade) return;
  // The lambdas test this reference on each call, because the group may be gone before the tween
  // ends.
  Engine::Ref<Engine::CanvasGroup> group(fade);
  running = Engine::Tweens::To([group] { return group ? group->Alpha : 0.0f; },
                               [group](float v) {
                                 if (auto* g = group.Get()) g->Alpha = v;
                               },
                               to, ContainerFadeSeconds);
  running->SetUpdate(true)->SetTarget(*fade);
}

} // namespace Services::Ads
