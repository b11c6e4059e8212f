// Scripted input: a file of per-frame touches, keys and mouse state replays exactly.
#include "support/EngineTest.h"

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tests {
namespace {

using Engine::Input;
using Engine::InputScript;
using Engine::KeyCode;

// One frame of what the game saw, in the script's own words.
std::string Seen() {
  std::ostringstream out;
  for (const Engine::Touch& t : Input::Touches())
    out << t.FingerId << ":" << Engine::TouchPhaseName(t.Phase) << "@" << t.Position.x << "," << t.Position.y
        << "d" << t.DeltaPosition.x << "," << t.DeltaPosition.y << " ";
  // Space is asked before A, so the expected strings list keys in that order. Each entry ends with
  // a space, which the expected strings must carry too.
  for (KeyCode k : {KeyCode::Space, KeyCode::A}) {
    if (Input::GetKeyDown(k)) out << Engine::KeyCodeName(k) << "Down ";
    if (Input::GetKeyUp(k)) out << Engine::KeyCodeName(k) << "Up ";
  }
  if (Input::GetMouseButtonDown(1)) out << "RightDown ";
  return out.str();
}

class InputScriptTest : public EngineTest {
protected:
  // Steps one frame at a time and takes a snapshot after each, because down and up flags last a
  // single frame. The first step after PlayScript plays frame 0, so seen[i] belongs to script
  // frame i.
  std::vector<std::string> Replay(const std::string& text, int frames) {
    Input::PlayScript(InputScript::Parse(text, "test.input"));
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      StepFrames(1);
      seen.push_back(Seen());
    }
    return seen;
  }
};

TEST_F(InputScriptTest, ReplaysTouchesAndKeysFrameByFrame) {
  const std::string script = R"(
# a swipe with one finger while Space is tapped
{"frame": 0, "touches": [{"id": 0, "x": 100, "y": 200, "phase": "Began"}], "keys": ["Space"]}
{"frame": 1, "touches": [{"id": 0, "x": 130, "y": 190, "phase": "Moved"}]}
{"frame": 2, "touches": [{"id": 0, "x": 130, "y": 190, "phase": "Stationary"},
                         {"id": 1, "x": 5, "y": 6, "phase": "Began"}]}
{"frame": 4, "touches": [{"id": 0, "x": 150, "y": 180, "phase": "Ended", "dx": 1, "dy": 2}], "keys": ["A"]}
)";
  // The third touch line spans two lines on purpose: it is not a JSON object on its own.
  auto seen = Replay(script, 6);
  EXPECT_EQ(seen[0], "0:Began@100,200d0,0 SpaceDown ");
  // The movement is worked out from the previous entry: 130 - 100 = 30 and 190 - 200 = -10. Space
  // is absent from this line, which counts as letting it go.
  EXPECT_EQ(seen[1], "0:Moved@130,190d30,-10 SpaceUp ");
  // The split entry is dropped as a whole, so frame 2 shows no touch, not even an Ended one for
  // finger 0.
  EXPECT_EQ(seen[2], "");
  EXPECT_EQ(seen[3], "");
  // An explicit dx and dy win over the computed movement, which from (130, 190) would have been
  // 20, -10.
  EXPECT_EQ(seen[4], "0:Ended@150,180d1,2 ADown ");
  // Frame 5 lies past the last entry, yet the release of A is still delivered before the script
  // counts as finished.
  EXPECT_EQ(seen[5], "AUp ");
  EXPECT_FALSE(Input::ScriptPlaying());
  EXPECT_TRUE(Log.ContainsPart("test.input:5: not a JSON object"));
}

TEST_F(InputScriptTest, MouseLinesDriveTheMouseAndItsTouch) {
  const std::string script = "{\"frame\": 0, \"mouse\": {\"x\": 10, \"y\": 20, \"buttons\": [0, 1]}}\n"
                             "{\"frame\": 1, \"mouse\": {\"x\": 15, \"y\": 20, \"buttons\": [0]}}\n";
  auto seen = Replay(script, 3);
  EXPECT_EQ(seen[0], "0:Began@10,20d0,0 RightDown ");
  // Button 0 is still listed, so its touch goes on and moves by 15 - 10 = 5.
  EXPECT_EQ(seen[1], "0:Moved@15,20d5,0 ");
  // With no entry for frame 2 the button is let go, and the touch ends where it last was.
  EXPECT_EQ(seen[2], "0:Ended@15,20d0,0 ");
}

TEST_F(InputScriptTest, BadLinesAreReportedWithTheirLineAndSkipped) {
  const std::string script = R"({"frame": 3, "keys": ["Space"]}
{"frame": 2, "keys": ["A"]}
{"frame": 5, "keys": ["Spacebar"], "touches": [{"id": 0, "x": 1, "y": 2, "phase": "Pressed"}]}
{"touches": []}
)";
  auto parsed = InputScript::Parse(script, "bad.input");
  // Two of four lines survive: the second goes back from frame 3 to 2, and the last has no frame
  // number.
  ASSERT_EQ(parsed->Frames().size(), 2u);
  EXPECT_EQ(parsed->Frames()[0].Frame, 3);
  EXPECT_EQ(parsed->Frames()[1].Frame, 5);
  // A bad key or touch is dropped alone; the frame that held it stays, with empty lists.
  EXPECT_TRUE(parsed->Frames()[1].Keys.empty());
  EXPECT_TRUE(parsed->Frames()[1].Touches.empty());
  EXPECT_TRUE(Log.Contains("bad.input:2: frame 2 does not come after frame 3; line skipped"));
  EXPECT_TRUE(Log.Contains("bad.input:3: unknown key \"Spacebar\""));
  EXPECT_TRUE(Log.ContainsPart("bad.input:3: a touch needs a \"phase\""));
  EXPECT_TRUE(Log.Contains("bad.input:4: needs a \"frame\" number of 0 or more"));
}

TEST_F(InputScriptTest, LoadsFromAFileAndReportsAMissingOne) {
  const std::string path = ::testing::TempDir() + "/quiver_script.input";
  {
    // The inner scope closes the stream, so the text is on disk before Load reads it.
    std::ofstream out(path);
    out << "{\"frame\": 0, \"keys\": [\"A\"]}\n";
  }
  auto script = InputScript::Load(path);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->LastFrame(), 0);
  std::remove(path.c_str());
  EXPECT_FALSE(InputScript::Load(path));
  EXPECT_TRUE(Log.Contains("Input script \"" + path + "\" cannot be read"));
}

} // namespace
} // namespace Tests
