#include "game/campaign/ScreenPlaytester.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/UiDump.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Game::Campaign {

namespace {

using Engine::UiWidgetInfo;
using Engine::Vector2;

// Finger ids of the playtester's two hands: one swipes, the other taps.
constexpr int64_t SwipeFinger = 9001;
constexpr int64_t TapFinger = 9002;
// The largest finger move per frame, as a share of the screen height.
constexpr float MaxMoveShare = 0.08f;
// Seconds (game time) a shot has to show its effect on screen before it counts as a miss.
constexpr double HitWait = 1.4;
// Unscaled seconds the run goes on once the end panel is up.
constexpr double EndDelay = 3.0;
// Unscaled seconds between two taps on the same kind of thing (a person reads before tapping).
constexpr double TapPause = 0.4;
// How far below a marker to aim, as a share of the screen height: the marker floats above what it
// marks, by more the nearer it is. A miss tries the next drop away from the last one that hit.
constexpr float DropStep = 0.01f;
constexpr float DropLow = -0.06f; // far off, the arrow falls more than the marker floats
constexpr int DropCount = 37;     // -0.06 to 0.30

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// A unit label as the player sees it: where it floats, its health figure, whether it wears the
// marker of a target the objective counts.
struct Label {
  Vector2 At;
  std::string Health;
  bool Counts = false;
  bool Visible = false;
  int Index = 0; // its place among the labels: the same unit keeps the same label
};

struct Sight {
  std::vector<Engine::UiCanvasInfo> Canvases;
  Vector2 Crosshair;
  const UiWidgetInfo* Shoot = nullptr;
  // A button the tutorial lifts above its dimmed screen and points at: the lesson wants it pressed.
  const UiWidgetInfo* Lifted = nullptr;
  float Ring = 0.0f;   // the shoot button's draw ring, 0 to 1
  float Handle = 0.0f; // the heading slider's handle, screen x
  const UiWidgetInfo* ArrowButton = nullptr;
  const UiWidgetInfo* Continue = nullptr;
  const UiWidgetInfo* Skip = nullptr;
  const UiWidgetInfo* EndButton = nullptr;
  const UiWidgetInfo* Hint = nullptr;
  std::vector<Label> Labels;
  std::vector<Vector2> Indicators;
  std::string Signature; // every figure a hit changes: health, objective line, score
  std::string Objective;
  std::string Health; // the player's own health figure on the top bar
};

struct Tester {
  bool Installed = false;
  Engine::Scene* Scene = nullptr;
  Sight Seen;
  // The swipe finger.
  bool SwipeDown = false;
  Vector2 SwipeAt;
  Vector2 LastMove;
  bool Moved = false;
  int64_t MovedFrame = -10;
  // Where the view has turned since the level began, in marker pixels: a point seen at screen
  // position p lies at p - View on the level's panorama. With it the playtester remembers where
  // it hit things, as a person remembers where the targets stand once their markers are gone.
  Vector2 View{0.0f, 0.0f};
  // A point where an arrow struck home: its panorama place, and the heading slider's handle when
  // it was shot. The handle is the steadier guide sideways: the view's turn since then is the
  // handle's move times the marker pixels a handle pixel turns (learnt as the view turns).
  struct Memory {
    Vector2 Panorama;
    float Handle = 0.0f;
    float ScreenX = 0.0f; // where on screen it was shot
  };
  std::vector<Memory> Remembered;
  float ShotHandle = 0.0f, ShotScreenX = 0.0f;
  float LastHandle = 0.0f;
  float HandleDotView = 0.0f, HandleSquared = 0.0f;
  size_t RememberIndex = 0;
  Vector2 ShotPanorama{0.0f, 0.0f};
  bool ShotFromMemory = false;
  int ShotTarget = -1;
  int LastTargetIndex = -1;
  Vector2 LastTarget;
  bool HadTarget = false;
  // Marker pixels per finger pixel, learnt from what the markers did.
  Vector2 Gain{1.0f, 1.0f};
  Vector2 SeenDotMove{0.0f, 0.0f}, MoveSquared{0.0f, 0.0f};
  size_t MemoryAttempt = 0;
  float LookDirection = 1.0f;
  float LookHandle = 0.0f;
  // Targets the view cannot be brought to (beyond the look limits), by panorama position, and
  // until when they are passed over.
  std::vector<std::pair<Vector2, double>> Unreachable;
  float BestError = 1e9f;
  double BestErrorAt = 0.0;
  // The tap finger.
  int TapHold = 0;
  Vector2 TapAt;
  double LastTapAt = -100.0;
  // Shots.
  bool Waiting = false;
  double ShotAt = 0.0;
  std::string ShotSignature;
  float GoodDrop = 0.08f; // the drop of the last hit
  // Where the tracked target stood on the panorama over the last moments: a walking unit is led
  // by its motion times the arrow's flight, which the time from a shot to its hit teaches.
  std::vector<std::pair<double, Vector2>> Track;
  int TrackIndex = -1;
  double FlightTime = 0.5;
  // The player's health figure as last read, and when it last fell: under blows a draw is cut
  // short again and again, and a person shoots as soon as the ring fills, roughly on target.
  std::string LastHealth;
  double HurtAt = -100.0;
  int Attempt = 0; // misses on the current target
  float Drop = 0.08f;
  double EndSeenAt = -1.0;
  double LookAroundSince = -1.0;
  int Taps = 0, Swipes = 0, Shots = 0, Hits = 0;
};

Tester& State() {
  static Tester tester;
  return tester;
}

// Screen pixels from the top left (the widget tree's) to the input's, from the bottom left.
Vector2 ToInput(Vector2 topLeft) {
  return {topLeft.x, static_cast<float>(Engine::Screen::Height()) - topLeft.y};
}

void Look(Tester& t) {
  Sight& s = t.Seen;
  Engine::UiDump::Collect(s.Canvases);
  const float w = static_cast<float>(Engine::Screen::Width()),
              h = static_cast<float>(Engine::Screen::Height());
  s.Crosshair = {w * 0.5f, h * 0.5f};
  s.Shoot = s.ArrowButton = s.Continue = s.Skip = s.EndButton = s.Hint = s.Lifted = nullptr;
  s.Ring = 0.0f;
  s.Labels.clear();
  s.Indicators.clear();
  s.Signature.clear();
  s.Objective.clear();
  s.Health.clear();
  for (const Engine::UiCanvasInfo& canvas : s.Canvases) {
    if (!canvas.Enabled) continue;
    Label* label = nullptr;
    std::string labelPath;
    for (const UiWidgetInfo& wi : canvas.Widgets) {
      if (!wi.Shown) continue;
      const bool pressable = wi.Kind == "Button" && wi.Interactable;
      if (wi.Name == "Unit Label") {
        label = &s.Labels.emplace_back();
        label->Index = static_cast<int>(s.Labels.size()) - 1;
        label->At = {wi.CenterX(), wi.CenterY()};
        labelPath = wi.Path + "/";
        continue;
      }
      if (label && wi.Path.rfind(labelPath, 0) == 0) {
        if (wi.Name == "Marker" && wi.Visible) label->Counts = label->Visible = true;
        if ((wi.Name == "Back" || wi.Name == "Health Fill") && wi.Visible) label->Visible = true;
        if (wi.Name == "Health Text" && wi.HasText) {
          label->Health = wi.Text;
          if (wi.Visible && !wi.Text.empty()) label->Visible = true;
        }
        continue;
      }
      label = nullptr;
      if (EndsWith(wi.Path, "Crosshair Frame/Crosshair")) s.Crosshair = {wi.CenterX(), wi.CenterY()};
      if (wi.Name == "Shoot Button" && Contains(wi.Path, "Aim View/") && pressable) s.Shoot = &wi;
      if (EndsWith(wi.Path, "Shoot Button/Draw") && wi.Fill >= 0.0f) s.Ring = wi.Visible ? wi.Fill : 0.0f;
      if (wi.Name == "Arrow Button" && pressable) s.ArrowButton = &wi;
      if (EndsWith(wi.Path, "Heading Slider/Handle Area/Handle")) s.Handle = wi.CenterX();
      if (wi.Name == "Continue" && pressable) s.Continue = &wi;
      if (pressable && wi.Visible && wi.Path.rfind("Tutorial Canvas/", 0) == 0 && !s.Lifted) s.Lifted = &wi;
      if (wi.Name == "Skip Button" && pressable && wi.Visible) s.Skip = &wi;
      if (pressable && Contains(wi.Path, "/End Game/") && !s.EndButton) s.EndButton = &wi;
      // A hint on the shoot button points at the button to hold, not at something to tap.
      if (wi.Visible && (Contains(wi.Name, "Hint") || Contains(wi.Name, "Tap")) && !s.Hint &&
          !Contains(wi.Path, "Shoot Button/"))
        s.Hint = &wi;
      if (EndsWith(wi.Path, "Target Indicator/Arrow") && wi.Visible)
        s.Indicators.push_back({wi.CenterX(), wi.CenterY()});
      if (wi.Name == "Objective Text" && wi.HasText) s.Objective = wi.Text;
      if (wi.HasText && wi.Name == "Number") s.Health = wi.Text;
      // The duel shows the player's score in its own line ("You: N") instead of the top bar's.
      if (wi.HasText && (wi.Name == "Objective Text" || wi.Name == "Score" || wi.Name == "Player Score" ||
                         wi.Name == "Number"))
        s.Signature += wi.Text + "|";
    }
  }
  for (const Label& l : s.Labels) s.Signature += l.Health + ",";
}

void LiftSwipe(Tester& t) {
  if (!t.SwipeDown) return;
  Engine::InputFeed::FingerUp(SwipeFinger, ToInput(t.SwipeAt));
  t.SwipeDown = false;
  t.Moved = false;
}

bool Tap(Tester& t, const UiWidgetInfo& widget, int hold = 2) {
  const double now = Engine::Time::UnscaledTime();
  if (now - t.LastTapAt < TapPause) return false;
  LiftSwipe(t);
  t.TapAt = {widget.CenterX(), widget.CenterY()};
  Engine::InputFeed::FingerDown(TapFinger, ToInput(t.TapAt));
  t.TapHold = hold;
  t.LastTapAt = now;
  ++t.Taps;
  return true;
}

// Moves the swipe finger by `delta` (top-left pixels), starting a new swipe when none is down or
// the finger would leave the middle of the screen.
void Swipe(Tester& t, Vector2 delta) {
  const float w = static_cast<float>(Engine::Screen::Width()),
              h = static_cast<float>(Engine::Screen::Height());
  const Vector2 next = t.SwipeAt + delta;
  if (t.SwipeDown && (next.x < w * 0.12f || next.x > w * 0.72f || next.y < h * 0.2f || next.y > h * 0.8f)) {
    LiftSwipe(t);
    return;
  }
  if (!t.SwipeDown) {
    // From the middle-left of the screen, clear of the buttons on the right.
    t.SwipeAt = {w * 0.42f, h * 0.5f};
    Engine::InputFeed::FingerDown(SwipeFinger, ToInput(t.SwipeAt));
    t.SwipeDown = true;
    t.Moved = false;
    ++t.Swipes;
    return;
  }
  t.SwipeAt = next;
  Engine::InputFeed::FingerMoved(SwipeFinger, ToInput(t.SwipeAt));
  t.LastMove = delta;
  t.Moved = true;
  t.MovedFrame = Engine::Time::FrameCount();
}

// The label to shoot at: one the objective marks if any is on screen, the nearest to the
// crosshair, keeping to the one tracked last frame while it is still there.
const Label* ChooseTarget(const Tester& t) {
  const Sight& s = t.Seen;
  const float w = static_cast<float>(Engine::Screen::Width()),
              h = static_cast<float>(Engine::Screen::Height());
  bool anyCounts = false;
  for (const Label& l : s.Labels)
    if (l.Counts && l.Visible) anyCounts = true;
  const Label* best = nullptr;
  float bestScore = 1e30f;
  for (const Label& l : s.Labels) {
    if (!l.Visible || (anyCounts && !l.Counts)) continue;
    const double now = Engine::Time::TimeSinceLevelLoad();
    const bool passedOver = std::any_of(t.Unreachable.begin(), t.Unreachable.end(), [&](const auto& u) {
      return u.second > now && glm::distance(u.first, l.At - t.View) < h * 0.05f;
    });
    if (passedOver) continue;
    if (l.At.x < 0.0f || l.At.x > w || l.At.y < 0.0f || l.At.y > h) continue;
    float score = glm::distance(l.At, s.Crosshair);
    // The lowest marker on screen is usually the nearest target, with nothing in front of it.
    score = h - l.At.y;
    if (t.HadTarget && glm::distance(l.At, t.LastTarget) < h * 0.06f) score -= h; // stay on it
    if (score < bestScore) bestScore = score, best = &l;
  }
  return best;
}

// The drop of the `attempt`th try: the grid's drops in order of their distance from `good`.
float DropFor(float good, int attempt) {
  std::array<float, DropCount> drops{};
  for (int i = 0; i < DropCount; ++i)
    drops[static_cast<size_t>(i)] = DropLow + DropStep * static_cast<float>(i);
  std::stable_sort(drops.begin(), drops.end(),
                   [good](float a, float b) { return std::fabs(a - good) < std::fabs(b - good); });
  return drops[static_cast<size_t>(attempt % DropCount)];
}

// The objective line still counts something up ("Hit the targets 3/4"): what is left is marked
// somewhere, to be found by looking around.
bool CountsLeft(const std::string& line) {
  for (size_t slash = line.find('/'); slash != std::string::npos; slash = line.find('/', slash + 1)) {
    size_t a = slash, b = slash + 1;
    while (a > 0 && std::isdigit(static_cast<unsigned char>(line[a - 1]))) --a;
    while (b < line.size() && std::isdigit(static_cast<unsigned char>(line[b]))) ++b;
    if (a == slash || b == slash + 1) continue;
    if (std::stoi(line.substr(a, slash - a)) < std::stoi(line.substr(slash + 1, b - slash - 1))) return true;
  }
  return false;
}

bool MovedLastFrame(const Tester& t) { return t.MovedFrame == Engine::Time::FrameCount() - 1; }

// The gain per axis by least squares over every finger move whose marker motion was seen.
void Learn(Tester& t, Vector2 target, int index) {
  if (!MovedLastFrame(t) || !t.HadTarget || index != t.LastTargetIndex) return;
  const Vector2 seen = target - t.LastTarget;
  for (int axis = 0; axis < 2; ++axis) {
    const float d = t.LastMove[axis];
    if (std::fabs(d) < 2.0f) continue;
    // A marker that jumped (another label took its place) teaches nothing.
    if (std::fabs(seen[axis]) > std::fabs(d) * 8.0f) continue;
    // Nor one that did not move: the view stands at its look limit.
    if (std::fabs(seen[axis]) < 0.5f) continue;
    t.SeenDotMove[axis] += seen[axis] * d;
    t.MoveSquared[axis] += d * d;
    const float g = t.SeenDotMove[axis] / t.MoveSquared[axis];
    if (std::fabs(g) >= 0.05f) t.Gain[axis] = g;
  }
  // Up and down go the way left and right do (a swipe drags the view the same way in both); until
  // the view has been seen to pitch a fair amount, or when what was seen says otherwise (a marker
  // walking by, a view held at its look limit), by as much too.
  if (t.MoveSquared.y < 4000.0f || t.Gain.y * t.Gain.x <= 0.0f) t.Gain.y = t.Gain.x;
}

// A remembered point is tried a little above and below where it was, in turn, after each miss:
// sideways the heading slider finds it again, up and down only the added-up moves do.
constexpr size_t MemoryTries = 25;
Vector2 MemoryOffset(size_t attempt, float h) {
  const int i = static_cast<int>(attempt % MemoryTries);
  const int step = (i + 1) / 2 * (i % 2 == 0 ? 1 : -1); // 0, -1, 1, -2, 2, ...
  return {0.0f, static_cast<float>(step) * h * 0.008f};
}

void Aim(Tester& t) {
  Sight& s = t.Seen;
  const float h = static_cast<float>(Engine::Screen::Height());
  const double now = Engine::Time::TimeSinceLevelLoad();
  // A shot's effect: any figure the player can read changed.
  if (t.Waiting) {
    if (s.Signature != t.ShotSignature) {
      if (std::getenv("QUIVER_PLAYTESTER_TRACE"))
        Engine::Log::Info("playtester: seen [{}] -> [{}]", t.ShotSignature, s.Signature);
      t.Waiting = false;
      ++t.Hits;
      if (!t.ShotFromMemory) {
        t.GoodDrop = t.Drop;
        t.FlightTime = std::clamp(0.7 * t.FlightTime + 0.3 * (now - t.ShotAt), 0.2, 1.2);
      }
      t.Attempt = 0;
      const bool known = std::any_of(t.Remembered.begin(), t.Remembered.end(), [&](const Tester::Memory& m) {
        return glm::distance(m.Panorama, t.ShotPanorama) < h * 0.02f;
      });
      if (!known) t.Remembered.push_back({t.ShotPanorama, t.ShotHandle, t.ShotScreenX});
    } else if (now - t.ShotAt > HitWait) {
      t.Waiting = false;
      if (t.ShotFromMemory) {
        // Every offset tried: on to the next remembered point.
        if (++t.MemoryAttempt % MemoryTries == 0) ++t.RememberIndex;
      } else
        ++t.Attempt;
    }
  }
  const Label* target = ChooseTarget(t);
  // The view's turn since last frame: what the tracked marker did, or else what the finger's move
  // should have done.
  const bool tracked = target && t.HadTarget && target->Index == t.LastTargetIndex &&
                       glm::distance(target->At, t.LastTarget) < h * 0.06f;
  const float viewBefore = t.View.x;
  // The view's turn is what the finger's moves do at the learnt gain: a marker's own motion (a
  // dummy swinging on its hinge after a hit) says nothing about the view.
  if (MovedLastFrame(t)) t.View += t.Gain * t.LastMove;
  // Marker pixels per handle pixel, by least squares over the frames whose turn was seen.
  const float handleMove = s.Handle - t.LastHandle;
  if (tracked && std::fabs(handleMove) > 0.01f) {
    t.HandleDotView += handleMove * (t.View.x - viewBefore);
    t.HandleSquared += handleMove * handleMove;
  }
  t.LastHandle = s.Handle;
  bool fromMemory = false;
  // A target other than the one shot at last starts its search of drops afresh.
  if (target && target->Index != t.ShotTarget) t.Attempt = 0;
  t.Drop = DropFor(t.GoodDrop, t.Attempt);
  Vector2 aimAt;
  if (target) {
    Learn(t, target->At, target->Index);
    t.LastTarget = target->At;
    t.LastTargetIndex = target->Index;
    t.HadTarget = true;
    // Its motion on the panorama over the last half second, the view's own turn taken out, led
    // sideways only: a unit walking at the tower also climbs the screen, and how far below its
    // marker to aim already follows from the hits.
    if (target->Index != t.TrackIndex) t.Track.clear(), t.TrackIndex = target->Index;
    t.Track.emplace_back(now, target->At - t.View);
    while (t.Track.size() > 2 && now - t.Track.front().first > 0.5) t.Track.erase(t.Track.begin());
    Vector2 lead(0.0f, 0.0f);
    if (const double span = now - t.Track.front().first; span > 0.25) {
      const Vector2 velocity = (t.Track.back().second - t.Track.front().second) / static_cast<float>(span);
      lead = Vector2(velocity.x * static_cast<float>(t.FlightTime), 0.0f);
      // A label that jumped (another unit took its place) or a unit barely moving is not led.
      if (glm::length(lead) > h * 0.2f || glm::length(velocity) < h * 0.03f) lead = Vector2(0.0f, 0.0f);
    }
    aimAt = target->At + lead + Vector2(0.0f, t.Drop * h);
    t.LookAroundSince = -1.0;
  } else {
    t.HadTarget = false;
    if (!s.Indicators.empty()) {
      // Turn towards the arrow at the screen's edge, sideways: one at the top or bottom edge near
      // the middle points at something behind.
      aimAt = s.Indicators.front();
    } else if (!t.Remembered.empty() && !CountsLeft(s.Objective)) {
      // Nothing marked any more: back to where arrows struck home before.
      const Tester::Memory& m = t.Remembered[t.RememberIndex % t.Remembered.size()];
      aimAt = m.Panorama + t.View + MemoryOffset(t.MemoryAttempt, h);
      if (t.HandleSquared > 25.0f) {
        // Sideways, the view's turn since the shot is read off the handle rather than added up
        // from every move since.
        const float perHandle = t.HandleDotView / t.HandleSquared;
        aimAt.x = m.ScreenX + perHandle * (s.Handle - m.Handle) + MemoryOffset(t.MemoryAttempt, h).x;
        if (std::getenv("QUIVER_PLAYTESTER_TRACE") && Engine::Time::FrameCount() % 10 == 0)
          Engine::Log::Info(
              "playtester: memory {} handle {:.2f} then {:.2f} per {:.2f} x {:.1f} by view {:.1f}",
              t.RememberIndex % t.Remembered.size(), s.Handle, m.Handle, perHandle, aimAt.x,
              m.Panorama.x + t.View.x);
      }
      fromMemory = true;
    } else {
      // Nothing in sight: look around, the view level again as at the start, turning one way
      // until the heading slider stops moving (the look limit), then the other.
      if (t.LookAroundSince < 0.0 || now - t.LookAroundSince > 1.0) {
        if (t.LookAroundSince >= 0.0 && std::fabs(s.Handle - t.LookHandle) < 1.0f)
          t.LookDirection = -t.LookDirection;
        t.LookAroundSince = now;
        t.LookHandle = s.Handle;
      }
      aimAt = s.Crosshair + Vector2(h * 0.3f * t.LookDirection, t.View.y);
    }
  }
  const Vector2 error = aimAt - s.Crosshair;
  if (std::getenv("QUIVER_PLAYTESTER_TRACE") && Engine::Time::FrameCount() % 10 == 0)
    Engine::Log::Info(
        "playtester: labels={} target={} at=({:.0f},{:.0f}) cross=({:.0f},{:.0f}) err=({:.1f},{:.1f}) "
        "gain=({:.2f},{:.2f}) ring={:.2f} ind={} drop={:.2f} waiting={}",
        s.Labels.size(), target != nullptr, aimAt.x, aimAt.y, s.Crosshair.x, s.Crosshair.y, error.x, error.y,
        t.Gain.x, t.Gain.y, s.Ring, s.Indicators.size(), t.Drop, t.Waiting);
  // The figure's digits alone: it is written with the language's group separators.
  const auto figure = [](const std::string& text) {
    long value = 0;
    bool any = false;
    for (char c : text)
      if (std::isdigit(static_cast<unsigned char>(c))) value = value * 10 + (c - '0'), any = true;
    return any ? value : -1L;
  };
  if (figure(s.Health) >= 0 && figure(s.Health) < figure(t.LastHealth)) t.HurtAt = now;
  t.LastHealth = s.Health;
  const float tolerance = now - t.HurtAt < 2.0 ? h * 0.04f : std::max(2.5f, h * 0.006f);
  // A target the view comes no nearer to for 1.5 s lies beyond the look limits: passed over a while.
  const float distance = glm::length(error);
  if (!target && !fromMemory) t.BestError = 1e9f;
  if (distance < t.BestError * 0.9f || !tracked) {
    t.BestError = distance;
    t.BestErrorAt = now;
  } else if (target && now - t.BestErrorAt > 1.5 && distance > h * 0.1f) {
    t.Unreachable.emplace_back(target->At - t.View, now + 20.0);
    t.BestError = 1e9f;
    t.BestErrorAt = now;
  }
  if ((target || fromMemory) && std::fabs(error.x) < tolerance && std::fabs(error.y) < tolerance) {
    if (!t.Waiting && s.Shoot && s.Ring >= 0.999f) {
      if (Tap(t, *s.Shoot, 3)) {
        ++t.Shots;
        if (std::getenv("QUIVER_PLAYTESTER_TRACE"))
          Engine::Log::Info(
              "playtester: shot {} at frame {} aim ({:.0f},{:.0f}) memory {} label {} attempt {} drop {:.2f}",
              t.Shots, Engine::Time::FrameCount(), aimAt.x, aimAt.y, fromMemory, target ? target->Index : -1,
              t.Attempt, t.Drop);
        t.Waiting = true;
        t.ShotFromMemory = fromMemory;
        t.ShotPanorama = aimAt - t.View;
        t.ShotHandle = s.Handle;
        t.ShotScreenX = aimAt.x - (fromMemory ? MemoryOffset(t.MemoryAttempt, h).x : 0.0f);
        if (target) t.ShotTarget = target->Index;
        if (fromMemory) t.ShotPanorama -= MemoryOffset(t.MemoryAttempt, h);
        t.ShotAt = now;
        t.ShotSignature = s.Signature;
      }
    }
    t.Moved = false;
    return;
  }
  // The finger moves so that the view brings the aim point to the crosshair.
  const float limit = h * MaxMoveShare;
  Vector2 move(-error.x / t.Gain.x * 0.5f, -error.y / t.Gain.y * 0.5f);
  move.x = std::clamp(move.x, -limit, limit);
  move.y = std::clamp(move.y, -limit, limit);

  Swipe(t, move);
}

void Publish(const Tester& t) {
  Engine::RunStats::Set("taps", t.Taps);
  Engine::RunStats::Set("swipes", t.Swipes);
  Engine::RunStats::Set("shots", t.Shots);
  Engine::RunStats::Set("hits", t.Hits);
}

void Frame() {
  Tester& t = State();
  if (t.TapHold > 0) {
    if (--t.TapHold == 0) Engine::InputFeed::FingerUp(TapFinger, ToInput(t.TapAt));
    return;
  }
  Engine::Scene* scene = Engine::SceneManager::ActiveScene();
  if (scene != t.Scene) {
    LiftSwipe(t);
    const int taps = t.Taps, swipes = t.Swipes, shots = t.Shots, hits = t.Hits;
    t = Tester();
    t.Installed = true;
    t.Scene = scene;
    t.Taps = taps, t.Swipes = swipes, t.Shots = shots, t.Hits = hits;
  }
  Look(t);
  Publish(t);
  Sight& s = t.Seen;
  if (s.EndButton) {
    LiftSwipe(t);
    const double now = Engine::Time::UnscaledTime();
    if (t.EndSeenAt < 0.0) t.EndSeenAt = now;
    if (now - t.EndSeenAt >= EndDelay - 1e-4) Engine::Application::Quit();
    return;
  }
  if (s.Skip) {
    Tap(t, *s.Skip);
    return;
  }
  if (s.Continue) {
    Tap(t, *s.Continue);
    return;
  }
  if (s.Lifted && Tap(t, *s.Lifted)) return;
  if (s.Hint && Tap(t, *s.Hint)) return;
  Aim(t);
}

} // namespace

void ScreenPlaytester::Install() {
  Tester& t = State();
  if (t.Installed) return;
  t.Installed = true;
  // Before the input phase reads the devices (order 0), like a device's own events.
  Engine::Application::RegisterSystem(Engine::FramePhase::Input, -50, &Frame);
}

bool ScreenPlaytester::Installed() { return State().Installed; }

} // namespace Game::Campaign
