#pragma once
// The on-screen playtester (--autoplay screen): plays a level like a person who only sees the
// screen. Every frame it reads the widget tree (what --ui-dump writes: texts, buttons, the
// crosshair, the markers over the units that count, the arrows at the screen's edge, the shoot
// button's draw ring) and acts only through touches at screen positions: a swipe to turn, a press
// on the shoot button once the ring is full, taps on the arrow button, on Continue and on what a
// tutorial points at. It never reads models, physics or the scenario; it learns how far a swipe
// turns the view from how far the markers move, and how far below a marker to aim from which
// shots changed a health figure, the objective line or the score. A unit walking across the view
// is led by its sideways motion over the last half second times the arrow's flight (learnt from
// the time between a shot and the hit it showed); under blows (the player's health figure falls)
// it shoots as soon as the ring is full and the crosshair is near. The run ends 3 s after the end
// panel appears. Its counters: taps=, swipes=, shots=, hits=.
namespace Game::Campaign {

class ScreenPlaytester {
public:
  // Registers the playtester's frame work; once per run, before the first frame.
  static void Install();
  static bool Installed();
};

} // namespace Game::Campaign
