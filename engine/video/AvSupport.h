#pragma once
// The decoding side of libavformat/libavcodec/libswscale behind one small class, shared by the clip
// probe and the decoder thread.
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Engine::Av {

// One opened video file with a decoder for its first video stream.
class Input {
public:
  Input() = default;
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  bool Open(const std::string& file, std::string& error);
  int Width() const;
  int Height() const;
  double Length() const;
  double FrameRate() const;

  enum class Result { Frame, End, Error };
  // Decodes the next picture into `rgba` (width x height x 4, rows from the top) with its time in
  // seconds. Error carries a reason in `error`.
  Result Next(std::vector<uint8_t>& rgba, double& seconds, std::string& error);

private:
  AVFormatContext* _format = nullptr;
  AVCodecContext* _codec = nullptr;
  AVFrame* _frame = nullptr;
  AVPacket* _packet = nullptr;
  SwsContext* _scaler = nullptr;
  int _stream = -1;
  bool _flushing = false;
};

} // namespace Engine::Av
