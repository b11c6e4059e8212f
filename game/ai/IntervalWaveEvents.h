#pragma once
// The two events by which burst archers and the event-triggered wave step take turns: an archer's
// burst has ended (the step then lets its next wave start), and a wave is spent (every burst
// archer starts a new burst).
#include "game/core/GameEvent.h"

namespace Game::AI {

class IntervalWaveStateEvent : public Game::Core::GameEvent {
public:
  IntervalWaveStateEvent() = default;
  explicit IntervalWaveStateEvent(bool complete) : Complete(complete) {}

  // True ends the wave step; the archers publish false.
  bool Complete = false;
};

class IntervalWaveResumeEvent : public Game::Core::GameEvent {};

} // namespace Game::AI
