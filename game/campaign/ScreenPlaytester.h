#pragma once
// The on-screen playtester (--autoplay screen): plays a level like a person who only sees the
// screen. Every frame it reads the widget tree (what --ui-dump writes: texts, buttons, the
// crosshair, the markers over the units that count, the arrows at the screen's edge, the shoot
// button's draw ring) and acts only through touches at screen positions: a swipe to turn, a press
// on the shoot button once the ring is full, taps on the arrow button, on Continue and on what a
// tutorial points at. It never reads models, physics or the scenario; it learns how far a swipe
// turns the view from how far the markers move, and how far below a marker to aim from which
// shots changed a health figure, the objective line or the score. The run ends 3 s after the end
// panel appears. Its counters: taps=, swipes=, shots=, hits=.
namespace Game::Campaign {

class ScreenPlaytester {
public:
  // Registers the playtester's frame work; once per run, before the first frame.
  static void Install();
  static bool Installed();
};

} // namespace Game::Campaign
