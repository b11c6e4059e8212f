/*
 * Writes the finished input state of each frame as one JSON line that InputScript can parse,
 * leaving out frames with nothing to write. Start opens the file and hooks RecordFrame into the
 * input phase; from then on a non-null File in the shared Recorder is what switches recording on,
 * and Stop closes it.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

namespace Engine {

namespace {

struct Recorder {
  std::FILE* File = nullptr;
  int Frame = 0;
  Vector2 LastMouse{0.0f};
  bool MouseKnown = false;
};

Recorder& R() {
  static Recorder recorder;
  return recorder;
}

// After the input phase has turned the devices into the frame's state (order 0), before the
// interface routes it.
void RecordFrame() {
  Recorder& r = R();
  if (!r.File) return;
  // Frames that write no line count too, which keeps the numbers in step with the frame counter of
  // a replay.
  const int frame = r.Frame++;
  nlohmann::json line;
  nlohmann::json touches = nlohmann::json::array();
  for (const Touch& t : Input::Touches()) {
    if (t.FromMouse) continue; // the mouse is written as the mouse
    touches.push_back({{"id", t.FingerId},
                       {"x", t.Position.x},
                       {"y", t.Position.y},
                       {"dx", t.DeltaPosition.x},
                       {"dy", t.DeltaPosition.y},
                       {"phase", TouchPhaseName(t.Phase)}});
  }
  if (!touches.empty()) line["touches"] = touches;
  nlohmann::json keys = nlohmann::json::array();
  for (int k = 1; k < KeyCodeCount; ++k)
    if (Input::GetKey(static_cast<KeyCode>(k))) keys.push_back(KeyCodeName(static_cast<KeyCode>(k)));
  if (!keys.empty()) line["keys"] = keys;
  const Vector2 mouse = Input::MousePosition();
  nlohmann::json buttons = nlohmann::json::array();
  for (int b = 0; b < 3; ++b)
    if (Input::GetMouseButton(b)) buttons.push_back(b);
  const Vector2 scroll = Input::MouseScrollDelta();
  const bool moved = !r.MouseKnown || mouse != r.LastMouse;
  // A pointer still at the origin with no button or scroll counts as not yet reported and is left
  // out. Held buttons are written again each frame, since a script holds them only for the frame
  // that lists them.
  if ((moved && (mouse != Vector2(0.0f) || r.MouseKnown)) || !buttons.empty() || scroll != Vector2(0.0f)) {
    nlohmann::json m = {{"x", mouse.x}, {"y", mouse.y}};
    if (!buttons.empty()) m["buttons"] = buttons;
    if (scroll != Vector2(0.0f)) m["scroll"] = {scroll.x, scroll.y};
    line["mouse"] = m;
    r.LastMouse = mouse;
    r.MouseKnown = true;
  }
  // Must come before the frame number is added, or no line would ever be empty.
  if (line.empty()) return;
  line["frame"] = frame;
  const std::string text = line.dump() + "\n";
  std::fwrite(text.data(), 1, text.size(), r.File);
}

} // namespace

bool InputRecorder::Start(const std::string& file) {
  Stop();
  Recorder& r = R();
  r.File = std::fopen(file.c_str(), "w");
  if (!r.File) {
    Log::Error("Cannot record the input to \"{}\"", file);
    return false;
  }
  r.Frame = 0;
  r.MouseKnown = false;
  // The system stays registered after Stop and does nothing without a File; a second registration
  // would run RecordFrame twice per frame.
  static bool registered = false;
  if (!registered) {
    registered = true;
    Application::RegisterSystem(FramePhase::Input, 5, &RecordFrame);
  }
  return true;
}

void InputRecorder::Stop() {
  Recorder& r = R();
  if (r.File) std::fclose(r.File);
  r.File = nullptr;
}

bool InputRecorder::Recording() { return R().File != nullptr; }

} // namespace Engine
