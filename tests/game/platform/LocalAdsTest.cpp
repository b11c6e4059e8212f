// The house-ad provider and its overlay, headless: the order of the ads, what the controls show,
// which callbacks a close calls, the real-time image-only ad, the close button's corners, the
// fitted video, and what happens with no ads or a clip that cannot be read.
#include "PlatformTestSupport.h"

#include "game/platform/AdsManager.h"
#include "game/platform/LocalAdsManager.h"
#include "game/platform/LocalAdsView.h"
#include "game/services/LocalizationManager.h"

#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Random.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <set>

namespace PlatformTest {
namespace {

using Services::Ads::AdsInfo;
using Services::Ads::LocalAdsManager;
using Services::Ads::LocalAdsView;
using Position = AdsInfo::ButtonPosition;

// Three image-only ads told apart by their running time.
const char* ThreeImageAds = R"({
  "EnglishImage": "Ads/EndCardEnglish", "TurkishImage": "Ads/EndCardTurkish",
  "AdsInfos": [ { "FallbackImageDuration": 2 }, { "FallbackImageDuration": 3 }, { "FallbackImageDuration": 4 } ]
})";

// The lambdas in ShowRewarded and ShowSkippable hold references to these counters, so a Calls has
// to live for as long as its ad can still call back.
struct Calls {
  int Finished = 0, Skipped = 0, Failed = 0;
};

// Owns one provider at a time. A test first calls Provider with its ads asset, then shows an ad
// with one of the Show helpers, and from then on works the overlay through View, moving time with
// StepFrames or AdvanceRealTime.
class LocalAdsTest : public PlatformFixture {
protected:
  // The base set-up runs first because it creates the resource folder that WriteResource needs.
  // With decoding off, a clip that carries nothing but a size and a length can still be played.
  void SetUp() override {
    PlatformFixture::SetUp();
    Engine::VideoPlayer::SetDecoding(Engine::VideoDecoding::Never);
  }

  // A provider over the given ads asset, its start index drawn from `seed`.
  LocalAdsManager& Provider(const std::string& asset, unsigned seed = 1) {
    // The asset and the seed both have to be in place before the provider is made and initialised:
    // once Init returns, the list of ads and the start index are already settled.
    WriteResource("Ads/AdsInfo.json", asset);
    Engine::Random::InitState(seed);
    // Assigning here destroys an earlier provider, so a test may call this many times; references
    // to the old provider or its overlay must not be used afterwards.
    _provider = std::make_unique<LocalAdsManager>();
    _provider->Init();
    return *_provider;
  }

  // The callbacks go in the order finished, skipped, failed, the same as in ShowSkippable.
  // Provider must have been called before.
  void ShowRewarded(Calls& calls) {
    _provider->ShowRewardedAd([&] { ++calls.Finished; }, [&] { ++calls.Skipped; }, [&] { ++calls.Failed; });
  }
  void ShowSkippable(Calls& calls) {
    _provider->ShowAd([&] { ++calls.Finished; }, [&] { ++calls.Skipped; }, [&] { ++calls.Failed; });
  }

  LocalAdsView& View() {
    LocalAdsView* view = _provider->View();
    EXPECT_NE(view, nullptr);
    return *view;
  }

  // Press and release use the same finger id, so together they make one touch. The tests step a
  // frame after a press before they look at the controls.
  static void Touch(bool down) {
    if (down)
      Engine::InputFeed::FingerDown(1, {640, 360});
    else
      Engine::InputFeed::FingerUp(1, {640, 360});
  }

  // A clip the headless twin can play: only its size and length matter.
  static std::shared_ptr<Engine::VideoClip> FakeClip(int width, int height, double length) {
    auto clip = std::make_shared<Engine::VideoClip>();
    clip->Name = "Fake";
    clip->Width = width;
    clip->Height = height;
    clip->Length = length;
    return clip;
  }

  // Null until Provider runs; the Show helpers and View dereference it without a check.
  std::unique_ptr<LocalAdsManager> _provider;
};

TEST_F(LocalAdsTest, AdsFollowInTurnFromARandomStart) {
  // Find a seed whose first draw over three entries is 2.
  unsigned seed = 0;
  // Seed 0 stands for "not found yet", which is why the search starts at 1. The loop ends at the
  // first seed that fits.
  for (unsigned s = 1; s < 100 && !seed; ++s) {
    // This repeats the draw the provider makes, so the seed only fits while the provider's first
    // draw after seeding is a Range over its three entries.
    Engine::Random::InitState(s);
    if (Engine::Random::Range(0, 3) == 2) seed = s;
  }
  ASSERT_NE(seed, 0u);
  LocalAdsManager& provider = Provider(ThreeImageAds, seed);
  ASSERT_EQ(provider.NextAdsIndex(), 2);

  std::vector<float> shown;
  // Four shows over three entries make the index wrap twice over the end of the list: from 2 to 0
  // at the start, and from 1 on to 2 again at the close of the round.
  for (int i = 0; i < 4; ++i) {
    Calls calls;
    ShowSkippable(calls);
    // Read before any frame has run, so the timer still holds the entry's full duration and tells
    // which entry was shown.
    shown.push_back(View().FallbackTimer());
    View().Close();
  }
  EXPECT_EQ(shown, (std::vector<float>{4, 2, 3, 4})); // entries 2, 0, 1, 2
}

TEST_F(LocalAdsTest, TheStartIsDrawnOverEveryEntry) {
  std::set<int> starts;
  // Each seed builds a new provider. Comparing whole sets checks two things at once: no index
  // falls outside 0 to 2, and none of the three is left out.
  for (unsigned seed = 1; seed <= 60; ++seed) starts.insert(Provider(ThreeImageAds, seed).NextAdsIndex());
  EXPECT_EQ(starts, (std::set<int>{0, 1, 2}));
}

TEST_F(LocalAdsTest, RewardedAdHasNoSkipAndATouchShowsOnlyTheCountdown) {
  Provider(ThreeImageAds);
  Calls calls;
  ShowRewarded(calls);
  LocalAdsView& view = View();
  StepFrames(1);
  EXPECT_FALSE(view.PlaybackContainer()->ActiveSelf()) << "controls stay hidden until the screen is touched";

  Touch(true);
  StepFrames(1);
  EXPECT_TRUE(view.PlaybackContainer()->ActiveSelf());
  EXPECT_TRUE(view.CountdownText()->GetGameObject()->ActiveInHierarchy());
  // ActiveSelf looks at the button alone. Its container is visible at this moment, so the button
  // itself must be switched off for a rewarded ad.
  EXPECT_FALSE(view.SkipButton()->GetGameObject()->ActiveSelf());

  // 1.5 s after the finger leaves, the controls go again.
  Touch(false);
  // 1.4 s is just short of the 1.5 s delay, and the further 0.2 s brings the total to 1.6 s, just
  // past it.
  AdvanceRealTime(1.4);
  EXPECT_TRUE(view.PlaybackContainer()->ActiveSelf());
  AdvanceRealTime(0.2);
  EXPECT_FALSE(view.PlaybackContainer()->ActiveSelf());
}

TEST_F(LocalAdsTest, SkippableAdShowsItsSkipButtonWhileTouched) {
  Provider(ThreeImageAds);
  Calls calls;
  ShowSkippable(calls);
  Touch(true);
  StepFrames(1);
  // ActiveInHierarchy needs both the button and the container around it to be on, so this fails if
  // either one stays hidden. The finger is still down here.
  EXPECT_TRUE(View().SkipButton()->GetGameObject()->ActiveInHierarchy());
}

// What a close calls, after each way an ad can go.
TEST_F(LocalAdsTest, CloseCallsFinishedOnlyAfterTheEndAndSkippedOnlyAfterASkip) {
  Provider(ThreeImageAds, 3);
  struct Case {
    const char* Name;
    bool WaitToEnd;
    bool Skip;
    int Finished, Skipped;
  };
  const Case cases[] = {
      {"closed early", false, false, 0, 0},
      {"watched to the end", true, false, 1, 0},
      {"skipped", false, true, 0, 1},
      {"skipped after the end", true, true, 1, 1},
  };
  // All four cases run on one provider, so each shows the next entry in turn and reuses the
  // overlay that the case before it closed.
  for (const Case& c : cases) {
    Calls calls;
    ShowSkippable(calls);
    LocalAdsView& view = View();
    // Which entry comes up depends on the seed and the turn, so the wait is longer than the
    // longest duration in the list, 4 s.
    if (c.WaitToEnd) AdvanceRealTime(4.5);
    // Calls the method and not the button, so no touch is needed to bring the controls up, and the
    // skip can also come after the end. In that last case both callbacks are expected, once each.
    if (c.Skip) view.Skip();
    view.Close();
    EXPECT_EQ(calls.Finished, c.Finished) << c.Name;
    EXPECT_EQ(calls.Skipped, c.Skipped) << c.Name;
    EXPECT_EQ(calls.Failed, 0) << c.Name;
    EXPECT_FALSE(view.GetGameObject()->ActiveSelf()) << c.Name;
    // Nothing fires later from the closed ad.
    AdvanceRealTime(5.0);
    // Another 5 s have gone by, more than the longest duration of 4 s, so a timer that outlived
    // the close would have raised the count by now.
    EXPECT_EQ(calls.Finished, c.Finished) << c.Name;
  }
}

TEST_F(LocalAdsTest, CloseButtonIsOutOfReachUntilTheAdEnds) {
  Provider(R"({ "AdsInfos": [ { "FallbackImageDuration": 2 } ] })");
  Calls calls;
  ShowRewarded(calls);
  AdvanceRealTime(1.0);
  // At 1.0 s of 2 the press must do nothing. Pressing the button matters here, because a direct
  // call to Close shuts the ad at any time.
  View().CloseButton()->Press();
  EXPECT_TRUE(View().GetGameObject()->ActiveSelf());
  // Brings the total to 2.1 s, just past the duration of 2 s, so the same press now closes the ad
  // and counts it as finished.
  AdvanceRealTime(1.1);
  View().CloseButton()->Press();
  EXPECT_FALSE(View().GetGameObject()->ActiveSelf());
  EXPECT_EQ(calls.Finished, 1);
}

TEST_F(LocalAdsTest, ClosedEarlyAdDoesNotLaterCountAsFinished) {
  Provider(ThreeImageAds, 3);
  Calls first;
  ShowSkippable(first);
  View().Close();
  // The next ad starts at once; the first one's timer must not end it early.
  Calls second;
  ShowSkippable(second);
  // One second is below each duration in the list (2, 3 and 4 s), so the second ad must still be
  // running whichever entry it is.
  AdvanceRealTime(1.0);
  EXPECT_FALSE(View().IsVideoCompleted());
}

TEST_F(LocalAdsTest, ImageOnlyAdEndsOnRealTimeWhileTheGameIsPaused) {
  Provider(R"({ "AdsInfos": [ { "FallbackImageDuration": 5 } ] })");
  Calls calls;
  ShowRewarded(calls);
  LocalAdsView& view = View();
  // A scale of 0 stops game time while real time goes on, which separates the two clocks: the end
  // of the ad follows real time, the countdown text follows game time.
  Engine::Time::SetTimeScale(0.0f);
  StepFrames(1);
  EXPECT_EQ(view.CountdownText()->GetText(), "5");
  AdvanceRealTime(4.9);
  EXPECT_FALSE(view.IsVideoCompleted());
  EXPECT_EQ(view.CountdownText()->GetText(), "5") << "the countdown stands still on game time";
  // 4.9 s and 0.2 s make 5.1 s of real time, past the duration of 5 s, although game time has not
  // moved.
  AdvanceRealTime(0.2);
  EXPECT_TRUE(view.IsVideoCompleted());
  EXPECT_TRUE(view.CompletionContainer()->ActiveSelf());
  view.CloseButton()->Press();
  EXPECT_EQ(calls.Finished, 1);
  Engine::Time::SetTimeScale(1.0f);
}

TEST_F(LocalAdsTest, ImageOnlyCountdownRunsDownOnGameTime) {
  Provider(R"({ "AdsInfos": [ { "FallbackImageDuration": 5 } ] })");
  Calls calls;
  ShowRewarded(calls);
  StepFrames(1);
  EXPECT_EQ(View().CountdownText()->GetText(), "5");
  // One frame of 0.02 s and these 2.0 s leave 2.98 s, which is shown rounded as 3. The next 3.2 s
  // go past the end, where the text becomes empty and does not stay at 0.
  AdvanceRealTime(2.0);
  EXPECT_EQ(View().CountdownText()->GetText(), "3");
  AdvanceRealTime(3.2);
  EXPECT_EQ(View().CountdownText()->GetText(), "");
}

// The provider's own ad is shown just to have the overlay made; the clip is then handed straight
// to the view's Show, which replaces what was on screen.
TEST_F(LocalAdsTest, VideoAdCountsDownItsClipAndEndsAtItsLength) {
  Provider(ThreeImageAds);
  LocalAdsView& view = [&]() -> LocalAdsView& {
    Calls none;
    ShowSkippable(none);
    return View();
  }();
  Calls calls;
  view.Show(
      FakeClip(640, 360, 3.0), nullptr, Engine::Color::White(), Position::TopRight, 5, true,
      [&] { ++calls.Finished; }, [&] { ++calls.Skipped; }, nullptr);
  EXPECT_FALSE(view.FallbackContainer()->ActiveSelf());
  // A negative timer means that the image countdown is off, so the length of the clip decides when
  // the ad ends.
  EXPECT_LT(view.FallbackTimer(), 0.0f);
  StepFrames(1);
  EXPECT_EQ(view.CountdownText()->GetText(), "3");
  AdvanceRealTime(1.5);
  EXPECT_EQ(view.CountdownText()->GetText(), "1") << "1.48 s left rounds to 1";
  EXPECT_FALSE(view.IsVideoCompleted());
  // With the first frame the clip has now run 0.02 + 1.5 + 1.6 = 3.12 s, past its length of 3 s.
  AdvanceRealTime(1.6);
  EXPECT_TRUE(view.IsVideoCompleted());
  EXPECT_FALSE(view.Player()->IsPlaying());
  EXPECT_TRUE(view.PlaybackContainer()->ActiveSelf()) << "the controls come back at the end";
  // No finger has touched the screen in this test; the press gets through because the end itself
  // brought the controls back.
  view.CloseButton()->Press();
  EXPECT_EQ(calls.Finished, 1);
  EXPECT_EQ(calls.Skipped, 0);
}

TEST_F(LocalAdsTest, SkipStopsTheVideoAndShowsTheEndCard) {
  Provider(ThreeImageAds);
  Calls none;
  // The overlay does not exist before a first ad, so one is shown through the provider to get it.
  ShowSkippable(none);
  LocalAdsView& view = View();
  Calls calls;
  view.Show(
      FakeClip(640, 360, 3.0), nullptr, Engine::Color::White(), Position::TopRight, 5, true,
      [&] { ++calls.Finished; }, [&] { ++calls.Skipped; }, nullptr);
  AdvanceRealTime(1.0);
  view.SkipButton()->Press();
  EXPECT_TRUE(view.Player()->IsPlaying()) << "the skip button is out of reach until the screen is touched";
  Touch(true);
  // The frame is needed for the touch to bring up the controls. They stay for 1.5 s after the
  // finger leaves, so the skip button can still be pressed after the release.
  StepFrames(1);
  Touch(false);
  view.SkipButton()->Press();
  EXPECT_FALSE(view.Player()->IsPlaying());
  EXPECT_TRUE(view.CompletionContainer()->ActiveSelf());
  // About 4 s have passed since the start, more than the 3 s of the clip, so it would have ended
  // by now if the skip had not stopped it.
  AdvanceRealTime(3.0);
  EXPECT_FALSE(view.IsVideoCompleted()) << "a stopped video does not reach its end";
  view.CloseButton()->Press();
  EXPECT_EQ(calls.Skipped, 1);
  EXPECT_EQ(calls.Finished, 0);
}

TEST_F(LocalAdsTest, VideoIsFittedIntoItsParentKeepingItsAspect) {
  Provider(ThreeImageAds);
  Calls none;
  ShowSkippable(none);
  LocalAdsView& view = View();
  // The movie's frame made 1000 x 1000 units.
  auto* frame = view.MovieImage()
                    ->GetGameObject()
                    ->GetTransform()
                    ->Parent()
                    ->GetGameObject()
                    ->GetComponent<Engine::RectTransform>();
  // With both anchors on one point the size delta is the whole size, so the frame measures 1000 x
  // 1000 whatever its own parent measures.
  frame->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  frame->SetSizeDelta({1000, 1000});
  // Shown again after the frame is resized, so that the fit is worked out against the new size.
  view.Show(FakeClip(1920, 1080, 3.0), nullptr, Engine::Color::White(), Position::TopRight, 5, true, nullptr,
            nullptr, nullptr);
  auto* movie = view.MovieImage()->GetComponent<Engine::RectTransform>();
  // The wide clip fills the width, and the height follows from its aspect: 1000 * 1080 / 1920 =
  // 562.5.
  EXPECT_NEAR(movie->Size().x, 1000.0f, 0.01f);
  EXPECT_NEAR(movie->Size().y, 562.5f, 0.01f);
  ASSERT_NE(view.MovieImage()->GetTexture(), nullptr);
  // The texture keeps the size of the clip, not the fitted size, and is the same one the player
  // draws into.
  EXPECT_EQ(view.MovieImage()->GetTexture()->Width(), 1920);
  EXPECT_EQ(view.MovieImage()->GetTexture(), view.Player()->TargetTexture);
}

TEST_F(LocalAdsTest, CloseButtonGoesToItsCornerWithItsColour) {
  Provider(ThreeImageAds);
  Calls none;
  ShowSkippable(none);
  LocalAdsView& view = View();
  struct Case {
    Position Corner;
    // Offsets are measured from the anchor corner. For the top right, 24 + 260 = 284 and 24 + 84 =
    // 108 give a minimum of (-284, -108), and the margin alone gives the maximum of (-24, -24).
    Engine::Vector2 AnchorMin, AnchorMax, OffsetMin, OffsetMax;
    Engine::TextAnchor Label;
  };
  using A = Engine::TextAnchor;
  const Case cases[] = {
      // A plate of 260 x 84 units, 24 units in from its corner of the safe area.
      {Position::TopRight, {1, 1}, {1, 1}, {-284, -108}, {-24, -24}, A::MiddleCenter},
      {Position::TopLeft, {0, 1}, {0, 1}, {24, -108}, {284, -24}, A::MiddleCenter},
      {Position::BottomRight, {1, 0}, {1, 0}, {-284, 24}, {-24, 108}, A::MiddleCenter},
      {Position::BottomLeft, {0, 0}, {0, 0}, {24, 24}, {284, 108}, A::MiddleCenter},
  };
  const Engine::Color gold(1.0f, 0.8f, 0.2f, 1.0f);
  for (const Case& c : cases) {
    // The same button is moved from corner to corner, so each call has to replace both anchors and
    // both offsets left by the one before.
    view.PlaceCloseButton(c.Corner, gold);
    auto* rect = view.CloseButton()->GetComponent<Engine::RectTransform>();
    const int corner = static_cast<int>(c.Corner);
    EXPECT_EQ(rect->AnchorMin(), c.AnchorMin) << corner;
    EXPECT_EQ(rect->AnchorMax(), c.AnchorMax) << corner;
    EXPECT_EQ(rect->OffsetMin(), c.OffsetMin) << corner;
    EXPECT_EQ(rect->OffsetMax(), c.OffsetMax) << corner;
    auto* label = view.CloseButton()->GetGameObject()->GetComponentInChildren<Engine::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Alignment, c.Label) << corner;
    EXPECT_EQ(label->GetColor(), gold) << corner;
  }
}

TEST_F(LocalAdsTest, SafeAreaContainerFollowsTheScreensSafeArea) {
  Engine::Screen::SetSize(1000, 500);
  // The insets go left, top, right, bottom. On a screen of 1000 x 500 they give anchors of
  // 100/1000 = 0.1, 25/500 = 0.05, 1 - 50/1000 = 0.95 and 1 - 0/500 = 1.
  Engine::Screen::SetSafeAreaInsets(100, 0, 50, 25);
  Provider(ThreeImageAds);
  Calls none;
  ShowSkippable(none);
  auto* safe = View().SafeArea();
  EXPECT_NEAR(safe->AnchorMin().x, 0.1f, 1e-4f);
  EXPECT_NEAR(safe->AnchorMin().y, 0.05f, 1e-4f);
  EXPECT_NEAR(safe->AnchorMax().x, 0.95f, 1e-4f);
  EXPECT_NEAR(safe->AnchorMax().y, 1.0f, 1e-4f);
  // The screen size and insets are static state, so they are put back once the checks are done.
  Engine::Screen::Reset();
}

TEST_F(LocalAdsTest, TheOverlayIsMadeOnceAndKept) {
  Provider(ThreeImageAds);
  Calls none;
  ShowSkippable(none);
  LocalAdsView* first = _provider->View();
  first->Close();
  ShowSkippable(none);
  // Comparing pointers shows that Close merely hides the overlay and that the next ad switches the
  // same object on again.
  EXPECT_EQ(_provider->View(), first);
  EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
}

TEST_F(LocalAdsTest, NoAdsMeansNoOverlayNoCallbackAndOneWarning) {
  Provider(R"({ "AdsInfos": [] })");
  // The warning comes while the provider is being set up. The count is taken again after both
  // shows to prove that they add none.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 1);
  Calls calls;
  ShowRewarded(calls);
  ShowSkippable(calls);
  AdvanceRealTime(6.0);
  // Asks the provider directly, because the View helper expects an overlay to exist.
  EXPECT_EQ(_provider->View(), nullptr);
  EXPECT_EQ(calls.Finished + calls.Skipped + calls.Failed, 0);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 1);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(LocalAdsTest, UnreadableClipMakesItsAdImageOnlyWithOneError) {
  // The file exists but holds plain text, so what fails is reading the clip, not finding it.
  WriteResource("Ads/Clips/Broken.mp4", "this is not a video");
  Provider(R"({ "EnglishImage": "Ads/EndCardEnglish",
               "AdsInfos": [ { "Clip": "Ads/Clips/Broken", "FallbackImageDuration": 3 } ] })");
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
  ASSERT_EQ(_provider->Ads().size(), 1u);
  // The entry stays in the list with a null clip, so it still takes its turn, as an image ad of 3
  // s.
  EXPECT_EQ(_provider->Ads()[0].Clip, nullptr);
  Calls calls;
  ShowRewarded(calls);
  EXPECT_TRUE(View().FallbackContainer()->ActiveSelf());
  AdvanceRealTime(3.1);
  View().CloseButton()->Press();
  EXPECT_EQ(calls.Finished, 1);
  // Still the one error from set-up: showing the ad does not try the clip again.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(LocalAdsTest, EndCardFollowsTheLanguage) {
  LocalAdsManager& provider = Provider(ThreeImageAds);
  ASSERT_FALSE(provider.Ads().empty());
  ASSERT_NE(provider.Ads()[0].Image, nullptr);
  // Compares pointers, so it relies on Load handing out the same sprite for the same path each
  // time.
  EXPECT_EQ(provider.Ads()[0].Image, Engine::Resources::Load<Engine::Sprite>("Ads/EndCardEnglish"));
  // Every entry shows the same card on both its still and its end.
  Calls none;
  ShowSkippable(none);
  EXPECT_EQ(View().CompletionContainer()->GetComponentInChildren<Engine::Image>(true)->GetSprite(),
            provider.Ads()[0].Image);
}

TEST_F(LocalAdsTest, TurkishPlayersGetTheTurkishEndCard) {
  // The language has to change before Provider runs, since the card is already chosen when it
  // returns.
  ASSERT_TRUE(Utils::Localization::LocalizationManager::Instance()->ChangeLanguage(
      Utils::Localization::LanguageType::Turkish));
  LocalAdsManager& provider = Provider(ThreeImageAds);
  auto turkish = Engine::Resources::Load<Engine::Sprite>("Ads/EndCardTurkish");
  ASSERT_NE(turkish, nullptr);
  for (const AdsInfo& ad : provider.Ads()) EXPECT_EQ(ad.Image, turkish);
}

TEST_F(LocalAdsTest, BannersAreNotImplemented) {
  Provider(ThreeImageAds);
  _provider->ShowBanner();
  _provider->HideBanner();
  // One error for each of the two calls; neither throws nor stops the test.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 2);
  EXPECT_TRUE(Log.ContainsPart("not implemented"));
}

TEST_F(LocalAdsTest, AdsManagerInstallsTheHouseAdProvider) {
  // Written without the Provider helper, because here it is AdsManager that has to create the
  // provider, and it does so in Init.
  WriteResource("Ads/AdsInfo.json", ThreeImageAds);
  auto* ads = Services::Ads::AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->Manager, nullptr);
  ads->Init();
  // The manager is held through its interface, so the cast is what proves which provider was
  // installed.
  auto* local = dynamic_cast<LocalAdsManager*>(ads->Manager.get());
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->Ads().size(), 3u);
}

} // namespace
} // namespace PlatformTest
