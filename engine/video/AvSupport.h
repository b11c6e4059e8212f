#pragma once
// The decoding side of libavformat/libavcodec/libswscale behind one small class, shared by the clip
// probe and the decoder thread. The libraries live in the video module (AvModuleApi.h), opened the
// first time a file is; without the module a file cannot be opened, with a reason.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Av {

struct ModuleApi;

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
  // The video module's decoder for the file (AvModuleApi.h), while one is open.
  const ModuleApi* _api = nullptr;
  void* _input = nullptr;
};

} // namespace Engine::Av
