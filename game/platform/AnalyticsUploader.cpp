#include "game/platform/AnalyticsUploader.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>

namespace Services::Analytics {

AnalyticsUploader::AnalyticsUploader(AnalyticsOutbox& outbox, Options options)
    : _outbox(outbox), _options(std::move(options)), _retrySeconds(_options.FirstRetrySeconds) {
  _thread = std::thread([this] { Run(); });
}

AnalyticsUploader::~AnalyticsUploader() {
  {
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

AnalyticsUploader::Outcome AnalyticsUploader::SendBatch(const std::vector<OutboxEvent>& batch) {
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
  if (response.Accepted()) return Outcome::Accepted;
  if (_stop) return Outcome::Stopped;
  // 408 (time-out) and 429 (too many requests) ask for a later try; other 4xx answers say the
  // request itself is wrong and will be refused again however often it comes.
  const bool refused =
      response.Status >= 400 && response.Status < 500 && response.Status != 408 && response.Status != 429;
  if (refused) return Outcome::Refused;
  // One line per failure streak: a collector that stays down does not flood the log either.
  if (_failures.fetch_add(1) == 0 || _retrySeconds == _options.FirstRetrySeconds) {
    if (response.Status)
      Engine::Log::Warning("Analytics: the collector refused {} event(s) (HTTP {}); kept for later",
                           batch.size(), response.Status);
    else
      Engine::Log::Warning("Analytics: the collector cannot be reached ({}); {} event(s) kept for later",
                           response.Error, batch.size());
  }
  return response.TimedOut ? Outcome::TimedOut : Outcome::Failed;
}

AnalyticsUploader::Outcome AnalyticsUploader::Deliver(const std::vector<OutboxEvent>& batch) {
  // Halves of a refused batch, tried in order; a single refused event is the culprit.
  std::vector<std::vector<OutboxEvent>> pending{batch};
  while (!pending.empty()) {
    std::vector<OutboxEvent> part = std::move(pending.back());
    pending.pop_back();
    const Outcome outcome = SendBatch(part);
    if (outcome == Outcome::Accepted) {
      // Counted before the outbox lets them go: whoever sees the outbox empty sees them delivered.
      _delivered += static_cast<int>(part.size());
      std::set<std::string> ids;
      for (const OutboxEvent& e : part) ids.insert(e.Id);
      _outbox.Remove(ids);
      continue;
    }
    if (outcome != Outcome::Refused) return outcome;
    if (part.size() == 1) {
      const OutboxEvent& event = part.front();
      Engine::Log::Warning("Analytics: the collector refuses event {} ({} bytes) for good; set aside in {}",
                           event.Id, event.Json.size(), _outbox.RejectedFile());
      _rejected += 1;
      _outbox.SetAside({event.Id});
      continue;
    }
    const auto middle = part.begin() + static_cast<std::ptrdiff_t>(part.size() / 2);
    pending.emplace_back(middle, part.end()); // the second half after the first
    pending.emplace_back(part.begin(), middle);
  }
  return Outcome::Accepted;
}

void AnalyticsUploader::Run() {
  while (!_stop) {
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stop || _pending; });
      if (_stop) return;
      _pending = false;
    }
    for (;;) {
      std::vector<OutboxEvent> batch = _outbox.Peek(_options.BatchSize);
      if (batch.empty() || _stop) break;
      const Outcome outcome = Deliver(batch);
      if (outcome == Outcome::Stopped) return;
      if (outcome == Outcome::Accepted) {
        std::lock_guard lock(_mutex);
        _retrySeconds = _options.FirstRetrySeconds;
        continue;
      }
      double wait;
      {
        std::lock_guard lock(_mutex);
        // A collector slower than the time limit may still be working on the batch: sending it
        // again at once would only pile up the same events on it.
        if (outcome == Outcome::TimedOut)
          _retrySeconds =
              std::min(std::max(_retrySeconds, 3.0 * _options.TimeoutSeconds), _options.MaxRetrySeconds);
        wait = _retrySeconds;
        _retrySeconds = std::min(_retrySeconds * 2.0, _options.MaxRetrySeconds);
      }
      if (!Pause(wait)) return;
    }
  }
}

} // namespace Services::Analytics
