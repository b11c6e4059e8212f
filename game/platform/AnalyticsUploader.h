#pragma once
// Sends the outbox to the collector from a thread of its own: batches of events as one JSON
// document ({"events": [...]}) in an HTTP POST; what the collector accepts (a 2xx answer) leaves
// the outbox. Delivery is at least once: an answer lost on the way sends the batch again, and the
// collector drops repeats by the events' "id". A refusal for good (a 4xx answer other than 408 and
// 429) splits the batch to find the events refused, which are set aside (logged once each) so the
// rest is delivered. Any other failure keeps the events and waits longer before each new try
// (doubling up to a ceiling; after a time-out at least three time limits), so a collector that is
// down or slow sees a trickle, not a storm. The main thread never waits for it: on the desktop the
// uploader sends from a thread of its own; in the browser (no threads) it sends asynchronously and
// takes each answer, and the end of each pause, on the main thread at the start of a frame.
#include "game/platform/AnalyticsOutbox.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Engine {
struct HttpResponse;
}

namespace Services::Analytics {

class AnalyticsUploader {
public:
  struct Options {
    std::string Url;
    size_t BatchSize = 50;
    double FirstRetrySeconds = 2.0;
    double MaxRetrySeconds = 300.0;
    double TimeoutSeconds = 10.0;
    // From a thread of its own with blocking requests, or asynchronously on the main thread (the
    // browser's way, where no request can block); the platform's way by default.
    bool Threaded = DefaultThreaded();
  };
  static bool DefaultThreaded();

  AnalyticsUploader(AnalyticsOutbox& outbox, Options options);
  ~AnalyticsUploader(); // gives up a request in flight and waits for the thread
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  // New events are waiting (does not cut a retry pause short).
  void Wake();

  // For the summary line and tests.
  int Delivered() const { return _delivered; }
  int Attempts() const { return _attempts; }
  int Failures() const { return _failures; }
  int Rejected() const { return _rejected; }
  double CurrentRetrySeconds() const;
  const Options& Settings() const { return _options; }
  // A request is on its way (the asynchronous form).
  bool Sending() const { return _inFlight != 0; }

private:
  enum class Outcome { Accepted, Refused, Failed, TimedOut, Stopped };
  using Parts = std::vector<std::vector<OutboxEvent>>;

  // The thread's loop.
  void Run();
  // Delivers a batch, splitting it where the collector refuses it for good; Accepted when every
  // event was either delivered or set aside.
  Outcome Deliver(const std::vector<OutboxEvent>& batch);
  // Sends one batch as it is.
  Outcome SendBatch(const std::vector<OutboxEvent>& batch);
  // Waits for `seconds` or until stopped; false when stopped.
  bool Pause(double seconds);

  // What both forms share: the request of a batch, what its answer means, what it does to the
  // parts left of a batch (true: go on with them), and the pause after a failed try.
  std::string Body(const std::vector<OutboxEvent>& batch) const;
  Outcome Judge(const Engine::HttpResponse& response, size_t events);
  bool Settle(Parts& parts, const std::vector<OutboxEvent>& part, Outcome outcome);
  double PauseAfter(Outcome outcome);

  // The asynchronous form: sends the next part when nothing is on its way and no pause is due,
  // and comes back at the next frame while a pause lasts.
  void Pump();
  void Answered(Outcome outcome);
  void ComeBackNextFrame();

  AnalyticsOutbox& _outbox;
  const Options _options;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  bool _pending = true; // look at the outbox once at start
  std::atomic<bool> _stop{false};
  std::atomic<int> _delivered{0};
  std::atomic<int> _attempts{0};
  std::atomic<int> _failures{0};
  std::atomic<int> _rejected{0};
  double _retrySeconds;
  std::thread _thread;

  // The asynchronous form's state (main thread only).
  Parts _parts;
  std::vector<OutboxEvent> _sending;
  uint64_t _inFlight = 0;
  bool _comingBack = false;
  std::chrono::steady_clock::time_point _resumeAt{};
  // Callbacks posted to the main thread hold this, so that none reaches an uploader that is gone.
  std::shared_ptr<AnalyticsUploader*> _self;
};

} // namespace Services::Analytics
