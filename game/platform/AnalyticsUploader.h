#pragma once
// Sends the outbox to the collector from a thread of its own: batches of events as one JSON
// document ({"events": [...]}) in an HTTP POST; what the collector accepts (a 2xx answer) leaves
// the outbox. Delivery is at least once: an answer lost on the way sends the batch again, and the
// collector drops repeats by the events' "id". A refusal for good (a 4xx answer other than 408 and
// 429) splits the batch to find the events refused, which are set aside (logged once each) so the
// rest is delivered. Any other failure keeps the events and waits longer before each new try
// (doubling up to a ceiling; after a time-out at least three time limits), so a collector that is
// down or slow sees a trickle, not a storm. The main thread never waits for it.
#include "game/platform/AnalyticsOutbox.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Services::Analytics {

class AnalyticsUploader {
public:
  struct Options {
    std::string Url;
    size_t BatchSize = 50;
    double FirstRetrySeconds = 2.0;
    double MaxRetrySeconds = 300.0;
    double TimeoutSeconds = 10.0;
  };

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

private:
  enum class Outcome { Accepted, Refused, Failed, TimedOut, Stopped };

  void Run();
  // Delivers a batch, splitting it where the collector refuses it for good; Accepted when every
  // event was either delivered or set aside.
  Outcome Deliver(const std::vector<OutboxEvent>& batch);
  // Sends one batch as it is.
  Outcome SendBatch(const std::vector<OutboxEvent>& batch);
  // Waits for `seconds` or until stopped; false when stopped.
  bool Pause(double seconds);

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
};

} // namespace Services::Analytics
