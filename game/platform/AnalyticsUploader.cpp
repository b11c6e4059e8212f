/*
 * Drains the event outbox from a worker thread that starts with the object and ends in its
 * destructor. Run sleeps until Wake or a stop, then peeks batches, posts them through SendBatch
 * and removes them by id only after acceptance, so events survive a failed send. The mutex guards
 * the pending flag and the retry delay. The outbox must outlive this object, which keeps a
 * reference to it.
 */
#include "game/platform/AnalyticsUploader.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>

namespace Services::Analytics {

AnalyticsUploader::AnalyticsUploader(AnalyticsOutbox& outbox, Options options)
    : _outbox(outbox), _options(std::move(options)), _retrySeconds(_options.FirstRetrySeconds) {
  // Started last, since Run uses the other members at once.
  _thread = std::thread([this] { Run(); });
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    // Setting the flag under the mutex keeps the worker from missing it between testing its
    // condition and going to sleep.
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

void AnalyticsUploader::Wake() {
  {
    std::lock_guard lock(_mutex);
    _pending = true;
  }
  _wake.notify_all();
}

double AnalyticsUploader::CurrentRetrySeconds() const {
  std::lock_guard lock(_mutex);
  return _retrySeconds;
}

bool AnalyticsUploader::Pause(double seconds) {
  std::unique_lock lock(_mutex);
  _wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _stop.load(); });
  return !_stop;
}

bool AnalyticsUploader::SendBatch(const std::vector<OutboxEvent>& batch) {
  std::string body = "{\"events\":[";
  for (size_t i = 0; i < batch.size(); ++i) body += (i ? "," : "") + batch[i].Json;
  body += "]}";
  Engine::HttpClient::Request request;
  request.Url = _options.Url;
  request.Body = std::move(body);
  request.TimeoutSeconds = _options.TimeoutSeconds;
  request.Cancel = &_stop;
  ++_attempts;
  const Engine::HttpResponse response = Engine::HttpClient::Post(request);
  if (response.Accepted()) return true;
  // A request cut off by the destructor is no collector failure, so it is neither counted nor
  // logged.
  if (_stop) return false;
  // One line per failure streak: a collector that stays down does not flood the log either.
  if (_failures.fetch_add(1) == 0 || _retrySeconds == _options.FirstRetrySeconds) {
    if (response.Status)
      Engine::Log::Warning("Analytics: the collector refused {} event(s) (HTTP {}); kept for later",
                           batch.size(), response.Status);
    else
      Engine::Log::Warning("Analytics: the collector cannot be reached ({}); {} event(s) kept for later",
                           response.Error, batch.size());
  }
  return false;
}

void AnalyticsUploader::Run() {
  while (!_stop) {
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stop || _pending; });
      if (_stop) return;
      // Cleared before the outbox is read: a Wake during the sending sets it again and causes
      // another pass.
      _pending = false;
    }
    for (;;) {
      std::vector<OutboxEvent> batch = _outbox.Peek(_options.BatchSize);
      if (batch.empty() || _stop) break;
      if (SendBatch(batch)) {
        // Counted before the outbox lets them go: whoever sees the outbox empty sees them delivered.
        _delivered += static_cast<int>(batch.size());
        std::set<std::string> ids;
        for (const OutboxEvent& e : batch) ids.insert(e.Id);
        _outbox.Remove(ids);
        std::lock_guard lock(_mutex);
        _retrySeconds = _options.FirstRetrySeconds;
        continue;
      }
      double wait;
      {
        std::lock_guard lock(_mutex);
        wait = _retrySeconds;
        // With the defaults the waits run 2, 4, 8 and so on to 256, then stay at 300 seconds until
        // a batch is accepted.
        _retrySeconds = std::min(_retrySeconds * 2.0, _options.MaxRetrySeconds);
      }
      if (!Pause(wait)) return;
    }
  }
}

} // namespace Services::Analytics
