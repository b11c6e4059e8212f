#pragma once
// Shared by the tween tests: a float under tween that records when its callbacks fire, and a
// fixture that starts every test with an empty main manager.
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace TweenTests {

struct Probe {
  float Value = 0.0f;
  int Frame = 0; // the frame being updated, counted from 1
  int Sets = 0;
  int Starts = 0;
  int Completes = 0;
  int StartFrame = -1;
  int CompleteFrame = -1;

  Engine::TweenHandle Make(float end, float duration) {
    auto tween = Engine::Tweens::To<float>([this] { return Value; },
                                           [this](float v) {
                                             Value = v;
                                             ++Sets;
                                           },
                                           end, duration);
    Watch(*tween);
    return tween;
  }

  void Watch(Engine::Tween& tween) {
    tween.OnStart([this] {
      ++Starts;
      StartFrame = Frame;
    });
    tween.OnComplete([this] {
      ++Completes;
      CompleteFrame = Frame;
    });
  }
};

class TweenFixture : public ::testing::Test {
protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  // Empties the main manager and counts frames from 1 again.
  void Reset() {
    _frame = 0;
    Engine::TweenManager::Main().KillAll();
    Engine::TweenManager::Main().Update(0.0f, 0.0f);
  }

  // Runs `frames` updates of the main manager; every probe listed learns the frame number.
  template <class... Probes>
  void Step(int frames, float dt, Probes&... probes) {
    for (int i = 0; i < frames; ++i) {
      ++_frame;
      ((probes.Frame = _frame), ...);
      Engine::TweenManager::Main().Update(dt, dt);
    }
  }

  int _frame = 0;
};

} // namespace TweenTests
