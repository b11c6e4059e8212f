#include "game/platform/AnalyticsUploader.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>

namespace Services::Analytics {

bool AnalyticsUploader::DefaultThreaded() { return Engine::HttpClient::CanBlock(); }

AnalyticsUploader::AnalyticsUploader(AnalyticsOutbox& outbox, Options options)
    : _outbox(outbox), _options(std::move(options)), _retrySeconds(_options.FirstRetrySeconds),
      _self(std::make_shared<AnalyticsUploader*>(this)) {
  if (_options.Threaded)
    _thread = std::thread([this] { Run(); });
  else
    ComeBackNextFrame(); // a look at the outbox once at start, as the thread does
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
  if (_inFlight) Engine::HttpClient::Abandon(_inFlight);
}

void AnalyticsUploader::Wake() {
  {
    std::lock_guard lock(_mutex);
    _pending = true;
  }
  _wake.notify_all();
  if (!_options.Threaded) Pump();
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

std::string AnalyticsUploader::Body(const std::vector<OutboxEvent>& batch) const {
  std::string body = "{\"events\":[";
  for (size_t i = 0; i < batch.size(); ++i) body += (i ? "," : "") + batch[i].Json;
  body += "]}";
  return body;
}

AnalyticsUploader::Outcome AnalyticsUploader::Judge(const Engine::HttpResponse& response, size_t events) {
  if (response.Accepted()) return Outcome::Accepted;
  if (_stop) return Outcome::Stopped;
  // 408 (time-out) and 429 (too many requests) ask for a later try; other 4xx answers say the
  // request itself is wrong and will be refused again however often it comes.
  const bool refused =
      response.Status >= 400 && response.Status < 500 && response.Status != 408 && response.Status != 429;
  if (refused) return Outcome::Refused;
  // One line per failure streak: a collector that stays down does not flood the log either.
  if (_failures.fetch_add(1) == 0 || CurrentRetrySeconds() == _options.FirstRetrySeconds) {
    if (response.Status)
      Engine::Log::Warning("Analytics: the collector refused {} event(s) (HTTP {}); kept for later", events,
                           response.Status);
    else
      Engine::Log::Warning("Analytics: the collector cannot be reached ({}); {} event(s) kept for later",
                           response.Error, events);
  }
  return response.TimedOut ? Outcome::TimedOut : Outcome::Failed;
}

AnalyticsUploader::Outcome AnalyticsUploader::SendBatch(const std::vector<OutboxEvent>& batch) {
  Engine::HttpClient::Request request;
  request.Url = _options.Url;
  request.Body = Body(batch);
  request.TimeoutSeconds = _options.TimeoutSeconds;
  request.Cancel = &_stop;
  ++_attempts;
  return Judge(Engine::HttpClient::Post(request), batch.size());
}

bool AnalyticsUploader::Settle(Parts& parts, const std::vector<OutboxEvent>& part, Outcome outcome) {
  if (outcome == Outcome::Accepted) {
    // Counted before the outbox lets them go: whoever sees the outbox empty sees them delivered.
    _delivered += static_cast<int>(part.size());
    std::set<std::string> ids;
    for (const OutboxEvent& e : part) ids.insert(e.Id);
    _outbox.Remove(ids);
    return true;
  }
  if (outcome != Outcome::Refused) return false;
  if (part.size() == 1) {
    const OutboxEvent& event = part.front();
    Engine::Log::Warning("Analytics: the collector refuses event {} ({} bytes) for good; set aside in {}",
                         event.Id, event.Json.size(), _outbox.RejectedFile());
    _rejected += 1;
    _outbox.SetAside({event.Id});
    return true;
  }
  // Halves of a refused batch, tried in order; a single refused event is the culprit.
  const auto middle = part.begin() + static_cast<std::ptrdiff_t>(part.size() / 2);
  parts.emplace_back(middle, part.end()); // the second half after the first
  parts.emplace_back(part.begin(), middle);
  return true;
}

double AnalyticsUploader::PauseAfter(Outcome outcome) {
  std::lock_guard lock(_mutex);
  // A collector slower than the time limit may still be working on the batch: sending it
  // again at once would only pile up the same events on it.
  if (outcome == Outcome::TimedOut)
    _retrySeconds =
        std::min(std::max(_retrySeconds, 3.0 * _options.TimeoutSeconds), _options.MaxRetrySeconds);
  const double wait = _retrySeconds;
  _retrySeconds = std::min(_retrySeconds * 2.0, _options.MaxRetrySeconds);
  return wait;
}

AnalyticsUploader::Outcome AnalyticsUploader::Deliver(const std::vector<OutboxEvent>& batch) {
  Parts parts{batch};
  while (!parts.empty()) {
    std::vector<OutboxEvent> part = std::move(parts.back());
    parts.pop_back();
    const Outcome outcome = SendBatch(part);
    if (!Settle(parts, part, outcome)) return outcome;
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
      if (!Pause(PauseAfter(outcome))) return;
    }
  }
}

void AnalyticsUploader::ComeBackNextFrame() {
  if (_comingBack) return;
  _comingBack = true;
  std::weak_ptr<AnalyticsUploader*> self = _self;
  Engine::MainThread::Post([self] {
    if (auto alive = self.lock()) {
      (*alive)->_comingBack = false;
      (*alive)->Pump();
    }
  });
}

void AnalyticsUploader::Pump() {
  if (_stop || _inFlight) return;
  if (std::chrono::steady_clock::now() < _resumeAt) {
    ComeBackNextFrame();
    return;
  }
  if (_parts.empty()) {
    {
      std::lock_guard lock(_mutex);
      if (!_pending) return;
    }
    std::vector<OutboxEvent> batch = _outbox.Peek(_options.BatchSize);
    if (batch.empty()) {
      std::lock_guard lock(_mutex);
      _pending = false;
      return;
    }
    _parts.push_back(std::move(batch));
  }
  _sending = std::move(_parts.back());
  _parts.pop_back();
  Engine::HttpClient::Request request;
  request.Url = _options.Url;
  request.Body = Body(_sending);
  request.TimeoutSeconds = _options.TimeoutSeconds;
  ++_attempts;
  std::weak_ptr<AnalyticsUploader*> self = _self;
  _inFlight = Engine::HttpClient::PostAsync(request, [self](const Engine::HttpResponse& response) {
    auto alive = self.lock();
    if (!alive) return;
    AnalyticsUploader& uploader = **alive;
    uploader._inFlight = 0;
    uploader.Answered(uploader.Judge(response, uploader._sending.size()));
  });
}

void AnalyticsUploader::Answered(Outcome outcome) {
  const std::vector<OutboxEvent> part = std::move(_sending);
  _sending.clear();
  if (outcome == Outcome::Stopped) return;
  if (Settle(_parts, part, outcome)) {
    if (_parts.empty()) {
      // The batch is through: the next one goes at once, after a fresh look at the outbox.
      std::lock_guard lock(_mutex);
      _retrySeconds = _options.FirstRetrySeconds;
      _pending = true;
    }
  } else {
    // The rest of the batch is tried again, whole, after the pause.
    _parts.clear();
    _resumeAt =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(PauseAfter(outcome)));
    std::lock_guard lock(_mutex);
    _pending = true;
  }
  Pump();
}

} // namespace Services::Analytics
