#pragma once
// HTTP(S) POST for the analytics uploader, in two forms: `Post` blocks (libcurl on the desktop, for
// a background thread; the browser has none and answers it as not sent), and `PostAsync` returns at
// once and hands the answer to the main thread at the start of a later frame (a worker thread
// running `Post` on the desktop, the page's fetch in the browser).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

struct HttpResponse {
  // 0 when no HTTP answer came (refused, timed out, not HTTP); `Error` says why.
  long Status = 0;
  std::string Body;
  std::string Error;
  // No answer within the request's time limit (the server may still be working on it).
  bool TimedOut = false;

  bool Accepted() const { return Status >= 200 && Status < 300; }
};

class HttpClient {
public:
  struct Request {
    std::string Url;
    std::string Body;
    std::string ContentType = "application/json";
    double TimeoutSeconds = 10.0;
    // Set from another thread to give up a request in flight (shutting down).
    const std::atomic<bool>* Cancel = nullptr;
  };
  using Answer = std::function<void(const HttpResponse&)>;

  // Whether `Post` can send at all (false in the browser: use PostAsync there).
  static bool CanBlock();
  static HttpResponse Post(const Request& request);

  // Sends without waiting; `answer` runs on the main thread (MainThread::RunPosted) once the
  // request is over, however it ended. `Cancel` is not read: use Abandon. Returns the request's id.
  static uint64_t PostAsync(const Request& request, Answer answer);
  // The answer of this request is dropped (an owner going away); the request may still end on
  // the wire.
  static void Abandon(uint64_t id);
  // Requests whose answer has not yet been handed over.
  static int InFlight();
};

} // namespace Engine
