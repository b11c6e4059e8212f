#pragma once
// Blocking HTTP(S) POST on libcurl, for background threads (the analytics uploader). Never call it
// on the main thread: a slow server would stall the frame.
#include <atomic>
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

  static HttpResponse Post(const Request& request);
};

} // namespace Engine
