/*
 * Parses a text of one JSON object per line into frames sorted by number, which playback then
 * looks up with Find. Parse walks the lines and lets a LineReader check touches and mouse data and
 * log errors with source and line number. A bad line, touch or key is reported and left out while
 * the rest is kept, so Parse gives a script, perhaps an empty one, even for faulty text.
 */
#include "engine/input/InputScript.h"

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>

namespace Engine {

namespace {
using nlohmann::json;

// Leaves out unchanged when the key is absent or its value is not a number.
bool ReadNumber(const json& object, const char* key, float& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return false;
  out = it->get<float>();
  return true;
}

bool ReadVector2(const json& value, Vector2& out) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
  out = Vector2(value[0].get<float>(), value[1].get<float>());
  return true;
}

// Keeps a reference to the source name, so it must not outlive that string.
class LineReader {
public:
  LineReader(const std::string& source, int line) : _source(source), _line(line) {}
  void Error(const std::string& what) const { Log::Error("{}:{}: {}", _source, _line, what); }

  // lastPositions carries each id's position from line to line. With id 0 at x 100 and then Moved
  // to 110 without dx and dy, Delta is (10, 0) when y is unchanged. A rejected touch leaves the
  // map as it was, so the next delta spans from the last accepted position.
  bool ReadTouch(const json& t, ScriptedTouch& out, std::map<int, Vector2>& lastPositions) const {
    if (!t.is_object()) return Fail("a touch must be an object");
    auto id = t.find("id");
    if (id == t.end() || !id->is_number_integer()) return Fail("a touch needs a whole-number \"id\"");
    out.Id = id->get<int>();
    if (!ReadNumber(t, "x", out.Position.x) || !ReadNumber(t, "y", out.Position.y))
      return Fail("a touch needs numbers \"x\" and \"y\"");
    auto phase = t.find("phase");
    if (phase == t.end() || !phase->is_string() ||
        !TouchPhaseFromName(phase->get<std::string>().c_str(), out.Phase))
      return Fail("a touch needs a \"phase\" of Began, Moved, Stationary, Ended or Canceled");
    Vector2 given;
    const bool hasDx = ReadNumber(t, "dx", given.x);
    const bool hasDy = ReadNumber(t, "dy", given.y);
    if (hasDx != hasDy) return Fail("give both \"dx\" and \"dy\" or neither");
    if (hasDx)
      out.Delta = given;
    else if (out.Phase == TouchPhase::Began)
      out.Delta = Vector2(0.0f);
    else {
      auto last = lastPositions.find(out.Id);
      out.Delta = last == lastPositions.end() ? Vector2(0.0f) : out.Position - last->second;
    }
    // An ended id is forgotten, so its next use does not measure from the old touch.
    if (out.Phase == TouchPhase::Ended || out.Phase == TouchPhase::Canceled)
      lastPositions.erase(out.Id);
    else
      lastPositions[out.Id] = out.Position;
    return true;
  }

  bool ReadMouse(const json& m, ScriptedFrame& frame) const {
    if (!m.is_object()) return Fail("\"mouse\" must be an object");
    Vector2 p;
    if (!ReadNumber(m, "x", p.x) || !ReadNumber(m, "y", p.y))
      return Fail("\"mouse\" needs numbers \"x\" and \"y\"");
    frame.MousePosition = p;
    if (auto b = m.find("buttons"); b != m.end()) {
      if (!b->is_array()) return Fail("mouse \"buttons\" must be a list of 0, 1 or 2");
      for (const json& button : *b) {
        // The type test comes first because reading a string as int throws; the range test keeps
        // the index inside MouseButtons.
        if (!button.is_number_integer() || button.get<int>() < 0 || button.get<int>() > 2)
          return Fail("mouse \"buttons\" must be a list of 0, 1 or 2");
        frame.MouseButtons[button.get<int>()] = true;
      }
    }
    if (auto s = m.find("scroll"); s != m.end() && !ReadVector2(*s, frame.Scroll))
      return Fail("mouse \"scroll\" must be [x, y]");
    return true;
  }

private:
  bool Fail(const std::string& what) const {
    Error(what);
    return false;
  }
  const std::string& _source;
  int _line;
};
} // namespace

std::shared_ptr<InputScript> InputScript::Load(const std::string& file) {
  std::string text;
  if (!Resources::ReadFile(file, text)) {
    Log::Error("Input script \"{}\" cannot be read", file);
    return nullptr;
  }
  return Parse(text, file);
}

std::shared_ptr<InputScript> InputScript::Parse(const std::string& text, const std::string& source) {
  auto script = std::make_shared<InputScript>();
  std::map<int, Vector2> lastPositions;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    LineReader reader(source, number);
    json doc;
    std::string error;
    if (!ParseJsonText(line, doc, error) || !doc.is_object()) {
      reader.Error(error.empty() ? "not a JSON object" : "not a JSON object: " + error);
      continue;
    }
    auto frameNumber = doc.find("frame");
    if (frameNumber == doc.end() || !frameNumber->is_number_integer() || frameNumber->get<int>() < 0) {
      reader.Error("needs a \"frame\" number of 0 or more");
      continue;
    }
    ScriptedFrame frame;
    frame.Frame = frameNumber->get<int>();
    // Find uses a binary search and needs strictly rising numbers: after 12 and 13, another 13 is
    // refused. This is checked before touches are read, so a skipped line does not alter
    // lastPositions.
    if (!script->_frames.empty() && frame.Frame <= script->_frames.back().Frame) {
      reader.Error("frame " + std::to_string(frame.Frame) + " does not come after frame " +
                   std::to_string(script->_frames.back().Frame) + "; line skipped");
      continue;
    }
    if (auto touches = doc.find("touches"); touches != doc.end()) {
      if (!touches->is_array())
        reader.Error("\"touches\" must be a list");
      else
        for (const json& t : *touches) {
          ScriptedTouch touch;
          if (reader.ReadTouch(t, touch, lastPositions)) frame.Touches.push_back(touch);
        }
    }
    if (auto keys = doc.find("keys"); keys != doc.end()) {
      if (!keys->is_array())
        reader.Error("\"keys\" must be a list of key names");
      else
        for (const json& k : *keys) {
          auto key = k.is_string() ? KeyCodeFromName(k.get<std::string>()) : std::nullopt;
          if (key)
            frame.Keys.push_back(*key);
          else
            reader.Error("unknown key " + JsonExcerpt(k));
        }
    }
    // The result is ignored: when buttons or scroll are wrong, the position read before them stays
    // in the frame.
    if (auto mouse = doc.find("mouse"); mouse != doc.end()) reader.ReadMouse(*mouse, frame);
    // Stored even if it lists nothing, which lets a line with just frame 60 keep a script playing
    // until then.
    script->_frames.push_back(std::move(frame));
  }
  return script;
}

// lower_bound gives the first entry at or after the number, so equality must be checked: with
// entries 12 and 20, asking for 15 lands on 20 and gives null. The pointer leads into the script's
// own list and is valid only while the script lives.
const ScriptedFrame* InputScript::Find(int frame) const {
  auto it = std::lower_bound(_frames.begin(), _frames.end(), frame,
                             [](const ScriptedFrame& f, int n) { return f.Frame < n; });
  return it != _frames.end() && it->Frame == frame ? &*it : nullptr;
}

} // namespace Engine
