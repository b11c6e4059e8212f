/*
 * Runs a decoding thread that fills a short queue of pictures, which the player empties by
 * playback time. The thread sleeps while the queue is full, and TakeFrame wakes it after making
 * room. Picture buffers circle from the queue to the player and back through the spare list, all
 * under one mutex.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/video/AvSupport.h"

namespace Engine {

VideoDecoder::VideoDecoder(std::string file) : _file(std::move(file)) {
  _thread = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

void VideoDecoder::Run() {
  Av::Input input;
  std::string error;
  if (!input.Open(_file, error)) {
    std::lock_guard lock(_mutex);
    _failed = true;
    _error = error;
    return;
  }
  for (;;) {
    Picture picture;
    {
      std::unique_lock lock(_mutex);
      // Stopping also ends the wait, so the destructor's join is not held up by a full queue.
      _wake.wait(lock, [this] { return _stop || _ready.size() < QueueDepth; });
      if (_stop) return;
      if (!_spare.empty()) {
        picture.Rgba.swap(_spare.back());
        _spare.pop_back();
      }
    }
    // Decoded without the lock, so TakeFrame need not wait for a picture in progress.
    const Av::Input::Result result = input.Next(picture.Rgba, picture.Seconds, error);
    std::lock_guard lock(_mutex);
    if (result == Av::Input::Result::Frame) {
      _ready.push_back(std::move(picture));
      continue;
    }
    if (result == Av::Input::Result::Error) {
      _failed = true;
      _error = _file + ": " + error;
    }
    _ended = true;
    return;
  }
}

bool VideoDecoder::TakeFrame(double seconds, std::vector<uint8_t>& rgba) {
  bool taken = false;
  {
    std::lock_guard lock(_mutex);
    // With pictures at 0.00, 0.04 and 0.08 and `seconds` at 0.05, the first two are popped and
    // `rgba` ends with the one at 0.04.
    while (!_ready.empty() && _ready.front().Seconds <= seconds) {
      Picture& front = _ready.front();
      rgba.swap(front.Rgba);
      // What `rgba` held before (an older picture or nothing) becomes a spare buffer.
      if (front.Rgba.capacity() > 0) _spare.push_back(std::move(front.Rgba));
      _ready.pop_front();
      taken = true;
    }
  }
  if (taken) _wake.notify_all();
  return taken;
}

bool VideoDecoder::Failed(std::string& error) const {
  std::lock_guard lock(_mutex);
  if (_failed) error = _error;
  return _failed;
}

bool VideoDecoder::Drained() const {
  std::lock_guard lock(_mutex);
  return _ended && _ready.empty();
}

} // namespace Engine
