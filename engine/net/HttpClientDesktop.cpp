#include "engine/net/HttpAnswers.h"
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {
void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char* data, size_t size, size_t count, void* out) {
  auto* body = static_cast<std::string*>(out);
  // An answer larger than this is not one our collector sends; stop reading it.
  constexpr size_t MaxBody = 1 << 20;
  if (body->size() + size * count > MaxBody) return 0;
  body->append(data, size * count);
  return size * count;
}

int Progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* flag = static_cast<const std::atomic<bool>*>(cancel);
  return flag && flag->load() ? 1 : 0;
}
// The threads of PostAsync: one a request, joined once done (or at exit, after giving up what is
// still on the wire).
class Workers {
public:
  ~Workers() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(_mutex);
      for (auto& [id, cancel] : _cancel) *cancel = true;
      threads.swap(_threads);
      threads.insert(threads.end(), std::make_move_iterator(_done.begin()),
                     std::make_move_iterator(_done.end()));
      _done.clear();
    }
    for (std::thread& t : threads)
      if (t.joinable()) t.join();
  }

  void Start(uint64_t id, HttpClient::Request request) {
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    request.Cancel = cancel.get();
    std::lock_guard lock(_mutex);
    JoinDone();
    _cancel[id] = cancel;
    _threads.emplace_back([this, id, request = std::move(request), cancel] {
      HttpResponse response = HttpClient::Post(request);
      if (!*cancel) HttpAnswers::Complete(id, std::move(response));
      Finished(id);
    });
  }

  void Cancel(uint64_t id) {
    std::lock_guard lock(_mutex);
    if (auto it = _cancel.find(id); it != _cancel.end()) *it->second = true;
  }

private:
  void Finished(uint64_t id) {
    std::lock_guard lock(_mutex);
    _cancel.erase(id);
    const std::thread::id self = std::this_thread::get_id();
    for (auto it = _threads.begin(); it != _threads.end(); ++it)
      if (it->get_id() == self) {
        _done.push_back(std::move(*it));
        _threads.erase(it);
        break;
      }
  }
  // Called with the lock held: the threads that have said they are done only have to return.
  void JoinDone() {
    for (std::thread& t : _done)
      if (t.joinable()) t.join();
    _done.clear();
  }

  std::mutex _mutex;
  std::vector<std::thread> _threads;
  std::vector<std::thread> _done;
  std::unordered_map<uint64_t, std::shared_ptr<std::atomic<bool>>> _cancel;
};

Workers& W() {
  // The library first: its clean-up at exit is then registered before the workers' and runs after
  // them, so no request thread is still inside it when it frees its per-thread state.
  InitLibrary();
  static Workers workers;
  return workers;
}
} // namespace

bool HttpClient::CanBlock() { return true; }

uint64_t HttpClient::PostAsync(const Request& request, Answer answer) {
  const uint64_t id = HttpAnswers::Add(std::move(answer));
  W().Start(id, request);
  return id;
}

void HttpClient::Abandon(uint64_t id) {
  HttpAnswers::Abandon(id);
  W().Cancel(id);
}

int HttpClient::InFlight() { return HttpAnswers::Count(); }

HttpResponse HttpClient::Post(const Request& request) {
  InitLibrary();
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.Error = "cannot start an HTTP request";
    return response;
  }
  curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + request.ContentType).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.Body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.TimeoutSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.TimeoutSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Only web protocols; certificates are checked (curl's default, kept on purpose).
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.Cancel));
  const CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK)
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.Status);
  else {
    response.Error = curl_easy_strerror(rc);
    response.TimedOut = rc == CURLE_OPERATION_TIMEDOUT;
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

} // namespace Engine
