#pragma once
// Decodes one video file on a thread of its own, a few pictures ahead of playback. The main thread
// takes the picture due at the playback time; buffers go back and forth, so steady playback
// allocates nothing.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class VideoDecoder {
public:
  explicit VideoDecoder(std::string file);
  ~VideoDecoder(); // stops the thread and waits for it
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Main thread: when pictures due at or before `seconds` are waiting, swaps the newest of them
  // into `rgba` (earlier ones are dropped, as a late player would) and returns true.
  bool TakeFrame(double seconds, std::vector<uint8_t>& rgba);
  // True once decoding failed; `error` says why.
  bool Failed(std::string& error) const;
  // True once every picture has been decoded and taken.
  bool Drained() const;

  static constexpr size_t QueueDepth = 3;

private:
  struct Picture {
    double Seconds = 0.0;
    std::vector<uint8_t> Rgba;
  };
  void Run();

  const std::string _file;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Picture> _ready;
  std::vector<std::vector<uint8_t>> _spare;
  bool _stop = false;
  bool _ended = false;
  bool _failed = false;
  std::string _error;
  std::thread _thread;
};

} // namespace Engine
