/*
 * Collects what the backends and a replayed script report between frames and turns it once per
 * frame into the touches, keys, buttons and movement the game reads. The InputFeed functions
 * change raw state in one shared InputState; Input::Update steps it into per-frame results, which
 * the Input getters return. A script's keys and mouse go in through the same InputFeed calls,
 * while its touches are added straight to the finished list. The mouse position is the exception:
 * it changes as soon as it is fed.
 */
#include "engine/input/Input.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputScript.h"

#include <array>
#include <bitset>
#include <limits>

namespace Engine {

namespace {
// The mouse's touch shares the finger table under this raw id, so no backend finger may use it.
constexpr int64_t kMouseFinger = std::numeric_limits<int64_t>::min();
constexpr int kButtons = 3;

// A finger as the backends reported it, kept until its end has been delivered to the game.
struct RawFinger {
  int64_t RawId = 0;
  int Id = 0;
  Vector2 Position{0.0f};
  Vector2 Reported{0.0f}; // position at the last frame's report
  bool Down = false;
  bool Canceled = false;
  bool Announced = false; // Began has been delivered
};

// One key or button. Feed may run many times between frames, Step runs once in each Update, and
// Pressed carries a short press over to Step. With down and up both fed before a Step, Raw is
// false but Pressed is true, so that Step gives Held and WentDown, and the next gives WentUp.
struct PressState {
  bool Raw = false;      // as the backend says now
  bool Pressed = false;  // went down since the last frame
  bool Held = false;     // this frame
  bool WentDown = false; // this frame
  bool WentUp = false;   // this frame

  void Feed(bool down) {
    if (down && !Raw) Pressed = true;
    Raw = down;
  }
  void Step() {
    const bool was = Held;
    // A press that was already released again still shows for one frame.
    Held = (Pressed && !was) ? true : Raw;
    WentDown = Held && !was;
    WentUp = !Held && was;
    Pressed = false;
  }
};

struct ScriptPlayer {
  std::shared_ptr<const InputScript> Script;
  int Frame = 0;
  // What the script itself has pressed, kept apart from the key states so that only its changes
  // are fed.
  std::bitset<KeyCodeCount> KeysHeld;
  bool Buttons[kButtons] = {false, false, false};
};

struct InputState {
  std::array<RawFinger, Input::MaxTouches> Fingers;
  int FingerCount = 0;
  std::array<Touch, Input::MaxTouches> Touches;
  int TouchCount = 0;
  bool MultiTouch = true;

  Vector2 MousePosition{0.0f};
  bool MousePositionKnown = false;
  Vector2 RawMouseDelta{0.0f};
  Vector2 MouseDelta{0.0f};
  bool CursorLocked = false;
  Vector2 RawScroll{0.0f};
  Vector2 Scroll{0.0f};
  std::array<PressState, kButtons> Buttons;
  std::array<PressState, KeyCodeCount> Keys;
  bool AnyKey = false;

  ScriptPlayer Player;
};

InputState& S() {
  static InputState state;
  return state;
}

const bool s_registered = [] {
  Application::RegisterSystem(FramePhase::Input, 0, &Input::Update);
  Application::RegisterResetHook(&Input::Reset);
  return true;
}();

// Skips a finger whose Began was delivered and which is up again, as it only waits for its last
// report. The same raw id going down anew then gets its own entry: a mouse holding touch 0,
// released and pressed between two frames, shows Ended for 0 and Began for another id, because 0
// is still in use.
RawFinger* FindFinger(int64_t rawId) {
  InputState& s = S();
  for (int i = 0; i < s.FingerCount; ++i)
    if (s.Fingers[i].RawId == rawId && !(s.Fingers[i].Announced && !s.Fingers[i].Down)) return &s.Fingers[i];
  return nullptr;
}

bool IdInUse(int id) {
  InputState& s = S();
  for (int i = 0; i < s.FingerCount; ++i)
    if (s.Fingers[i].Id == id) return true;
  return false;
}

// The lowest number no finger holds, as phones number their touches.
int FreeId() {
  for (int id = 0;; ++id)
    if (!IdInUse(id)) return id;
}

// Shifts the later fingers down to keep the order in which they went down; the index must be below
// FingerCount.
void RemoveFinger(int index) {
  InputState& s = S();
  for (int i = index; i + 1 < s.FingerCount; ++i) s.Fingers[i] = s.Fingers[i + 1];
  --s.FingerCount;
}

// Fingers are added before scripted touches, so when more than MaxTouches come together the
// scripted ones are dropped.
void AppendTouch(const Touch& t) {
  InputState& s = S();
  if (s.TouchCount < Input::MaxTouches) s.Touches[s.TouchCount++] = t;
}

// Turns the raw fingers into this frame's touches, in the order they went down.
void StepFingers() {
  InputState& s = S();
  // No increment here: after RemoveFinger the next finger sits at the same index.
  for (int i = 0; i < s.FingerCount;) {
    RawFinger& f = s.Fingers[i];
    Touch t;
    t.FingerId = f.Id;
    t.Position = f.Position;
    t.FromMouse = f.RawId == kMouseFinger;
    bool finished = false;
    // Began goes out even for a finger already lifted or canceled and does not finish it, so its
    // end follows one frame later. Down at x 100 and moved to 110 before the first report gives
    // Began at 110, and the next delta counts from there.
    if (!f.Announced) {
      t.Phase = TouchPhase::Began;
      f.Announced = true;
    } else {
      t.DeltaPosition = f.Position - f.Reported;
      if (f.Canceled)
        t.Phase = TouchPhase::Canceled;
      else if (!f.Down)
        t.Phase = TouchPhase::Ended;
      else
        t.Phase = t.DeltaPosition == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
      finished = !f.Down || f.Canceled;
    }
    f.Reported = f.Position;
    AppendTouch(t);
    if (finished)
      RemoveFinger(i);
    else
      ++i;
  }
}

// Feeds only the differences between this script frame and what the script held before, as if a
// device had sent them. A null frame, for a frame number with no line or a stopped script,
// releases everything the script held.
void FeedScriptedState(const ScriptedFrame* frame) {
  ScriptPlayer& p = S().Player;
  for (int k = 0; k < KeyCodeCount; ++k) {
    bool held = false;
    if (frame)
      for (KeyCode key : frame->Keys) held = held || static_cast<int>(key) == k;
    if (held != p.KeysHeld[k]) {
      p.KeysHeld[k] = held;
      InputFeed::Key(static_cast<KeyCode>(k), held);
    }
  }
  // Before the buttons, because a left press starts its touch at the current mouse position.
  if (frame && frame->MousePosition) InputFeed::MouseMoved(*frame->MousePosition);
  for (int b = 0; b < kButtons; ++b) {
    const bool held = frame && frame->MouseButtons[b];
    if (held != p.Buttons[b]) {
      p.Buttons[b] = held;
      InputFeed::MouseButton(b, held);
    }
  }
  if (frame) InputFeed::MouseScrolled(frame->Scroll);
}

void AppendScriptedTouches(const ScriptedFrame* frame) {
  if (!frame) return;
  for (const ScriptedTouch& st : frame->Touches) {
    Touch t;
    t.FingerId = st.Id;
    t.Position = st.Position;
    t.DeltaPosition = st.Delta;
    t.Phase = st.Phase;
    AppendTouch(t);
  }
}
} // namespace

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
  case TouchPhase::Began:
    return "Began";
  case TouchPhase::Moved:
    return "Moved";
  case TouchPhase::Stationary:
    return "Stationary";
  case TouchPhase::Ended:
    return "Ended";
  case TouchPhase::Canceled:
    return "Canceled";
  }
  return "Canceled";
}

// The match is exact, including case; on failure out keeps its value. The name must not be null.
bool TouchPhaseFromName(const char* name, TouchPhase& out) {
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                       TouchPhase::Canceled}) {
    if (std::string_view(name) == TouchPhaseName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

// ---- the game's side ----

int Input::TouchCount() { return S().MultiTouch ? S().TouchCount : std::min(S().TouchCount, 1); }

const Touch& Input::GetTouch(int index) {
  static const Touch none;
  if (index < 0 || index >= TouchCount()) {
    Log::Error("Input::GetTouch({}): there are {} touches this frame", index, TouchCount());
    return none;
  }
  return S().Touches[index];
}

std::span<const Touch> Input::Touches() { return {S().Touches.data(), static_cast<size_t>(TouchCount())}; }

bool Input::MultiTouchEnabled() { return S().MultiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { S().MultiTouch = enabled; }

Vector2 Input::MousePosition() { return S().MousePosition; }

bool Input::GetMouseButton(int button) {
  return button >= 0 && button < kButtons && S().Buttons[button].Held;
}
bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < kButtons && S().Buttons[button].WentDown;
}
bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < kButtons && S().Buttons[button].WentUp;
}
Vector2 Input::MouseScrollDelta() { return S().Scroll; }
Vector2 Input::MouseDelta() { return S().MouseDelta; }
bool Input::CursorLocked() { return S().CursorLocked; }
void Input::SetCursorLocked(bool locked) { S().CursorLocked = locked; }

namespace {
// Null for key value 0 and for values outside the table; the getters turn that into false.
const PressState* KeyState(KeyCode key) {
  const int i = static_cast<int>(key);
  return i > 0 && i < KeyCodeCount ? &S().Keys[i] : nullptr;
}
} // namespace

bool Input::GetKey(KeyCode key) { return KeyState(key) && KeyState(key)->Held; }
bool Input::GetKeyDown(KeyCode key) { return KeyState(key) && KeyState(key)->WentDown; }
bool Input::GetKeyUp(KeyCode key) { return KeyState(key) && KeyState(key)->WentUp; }
bool Input::AnyKey() { return S().AnyKey; }

void Input::PlayScript(std::shared_ptr<const InputScript> script) {
  FeedScriptedState(nullptr); // let go of whatever a previous script held
  S().Player.Script = std::move(script);
  S().Player.Frame = 0;
}

bool Input::ScriptPlaying() { return S().Player.Script != nullptr; }

void Input::Update() {
  InputState& s = S();
  const ScriptedFrame* scripted = nullptr;
  // The script is fed before the Step calls so that its keys and buttons show in the frame they
  // are listed for.
  if (s.Player.Script) {
    scripted = s.Player.Script->Find(s.Player.Frame);
    FeedScriptedState(scripted);
  }

  for (PressState& b : s.Buttons) b.Step();
  s.AnyKey = false;
  for (PressState& k : s.Keys) {
    k.Step();
    s.AnyKey = s.AnyKey || k.Held;
  }
  // Movement adds up between frames; clearing the raw sums makes it show in one frame only.
  s.Scroll = s.RawScroll;
  s.RawScroll = Vector2(0.0f);
  s.MouseDelta = s.RawMouseDelta;
  s.RawMouseDelta = Vector2(0.0f);

  s.TouchCount = 0;
  StepFingers();
  AppendScriptedTouches(scripted);

  // The counter moves on after use, so a script whose last line is frame 12 ends in the Update
  // that played 12. An empty script has LastFrame -1 and ends in its first Update.
  if (s.Player.Script && ++s.Player.Frame > s.Player.Script->LastFrame()) {
    s.Player.Script.reset();
    // The held keys and buttons of the last line are let go on the next frame.
    FeedScriptedState(nullptr);
  }
}

// Also drops a playing script and puts the multi-touch and cursor settings back to their defaults.
void Input::Reset() { S() = InputState(); }

// ---- the backends' side ----

void InputFeed::FingerDown(int64_t rawId, const Vector2& position) {
  InputState& s = S();
  if (RawFinger* f = FindFinger(rawId)) { // a repeated down: treat it as a move
    f->Position = position;
    return;
  }
  // Lifted fingers still waiting for their last report take up room too. Moves and the up of an
  // ignored finger find no entry and do nothing.
  if (s.FingerCount >= Input::MaxTouches) {
    Log::Warning("More than {} fingers at once; the new one is ignored", Input::MaxTouches);
    return;
  }
  const int id = FreeId();
  RawFinger& f = s.Fingers[s.FingerCount++];
  f = RawFinger{};
  f.RawId = rawId;
  f.Id = id;
  f.Position = position;
  f.Reported = position;
  f.Down = true;
}

void InputFeed::FingerMoved(int64_t rawId, const Vector2& position) {
  if (RawFinger* f = FindFinger(rawId)) f->Position = position;
}

void InputFeed::FingerUp(int64_t rawId, const Vector2& position) {
  if (RawFinger* f = FindFinger(rawId)) {
    f->Position = position;
    f->Down = false;
  }
}

// Fingers already lifted keep their normal Ended; only those still down become Canceled.
void InputFeed::CancelTouches() {
  InputState& s = S();
  for (int i = 0; i < s.FingerCount; ++i) {
    RawFinger& f = s.Fingers[i];
    if (f.Down) f.Canceled = true;
    f.Down = false;
  }
}

void InputFeed::MouseMoved(const Vector2& position) {
  InputState& s = S();
  // The first position the mouse reports is where it is, not a movement.
  if (s.MousePositionKnown) s.RawMouseDelta += position - s.MousePosition;
  s.MousePositionKnown = true;
  s.MousePosition = position;
  FingerMoved(kMouseFinger, position);
}

void InputFeed::MouseButton(int button, bool down) {
  if (button < 0 || button >= kButtons) return;
  InputState& s = S();
  s.Buttons[button].Feed(down);
  if (button != 0) return;
  if (down)
    FingerDown(kMouseFinger, s.MousePosition);
  else
    FingerUp(kMouseFinger, s.MousePosition);
}

void InputFeed::MouseScrolled(const Vector2& delta) { S().RawScroll += delta; }

void InputFeed::MouseMotion(const Vector2& delta) { S().RawMouseDelta += delta; }

void InputFeed::Key(KeyCode key, bool down) {
  const int i = static_cast<int>(key);
  if (i > 0 && i < KeyCodeCount) S().Keys[i].Feed(down);
}

void InputFeed::ReleaseAll() {
  InputState& s = S();
  for (PressState& k : s.Keys) k.Feed(false);
  for (int b = 0; b < kButtons; ++b) s.Buttons[b].Feed(false);
  CancelTouches();
}

} // namespace Engine
