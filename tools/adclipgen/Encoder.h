#pragma once
// Writes RGB frames to an MPEG-4 video file with libavcodec's own encoder (no outside codec).
#include <memory>
#include <string>

namespace AdGen {

class Canvas;

class Encoder {
public:
  Encoder();
  ~Encoder();
  // False with a reason when the file or the codec cannot be opened.
  bool Open(const std::string& file, int width, int height, int fps, std::string& error);
  bool Write(const Canvas& frame, std::string& error);
  // Flushes the encoder and closes the file.
  bool Close(std::string& error);

private:
  struct State;
  std::unique_ptr<State> _state;
};

} // namespace AdGen
