// The HTTP module: libquiver_http.so, opened by the engine (HttpClientDesktop.cpp) for the first
// request. It holds everything built on libcurl.
#include "engine/net/HttpModuleApi.h"

#include <curl/curl.h>

#include <mutex>

namespace Engine {

namespace {
// Concurrent first callers wait here until the one running curl_global_init is done. It is reached
// both through the Init entry of Api and from Post, so a request sent without a prior Init still
// finds the library set up.
void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl hands over the body in pieces. Returning a count other than the one offered makes it end
// the transfer with a write error, which Post reports in Error. A body of exactly 1048576 bytes
// passes, one byte more stops it.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  auto* body = static_cast<std::string*>(out);
  // An answer larger than this is not one our collector sends; stop reading it.
  constexpr size_t MaxBody = 1 << 20;
  if (body->size() + size * count > MaxBody) return 0;
  body->append(data, size * count);
  return size * count;
}

// A non-zero result makes libcurl abort the transfer. With no flag given the request cannot be
// cancelled.
int Progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* flag = static_cast<const std::atomic<bool>*>(cancel);
  return flag && flag->load() ? 1 : 0;
}
HttpResponse Post(const HttpClient::Request& request) {
  InitLibrary();
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.Error = "cannot start an HTTP request";
    return response;
  }
  // libcurl keeps only the pointer to this list, so it is freed after the transfer.
  curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + request.ContentType).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // The body is not copied either; the caller's string must stay unchanged until the blocking call
  // returns. The explicit size lets it hold zero bytes.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.Body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.TimeoutSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.TimeoutSeconds * 1000));
  // Keeps libcurl from using signals for its timeouts, which would disturb a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Only web protocols; certificates are checked (curl's default, kept on purpose).
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);
  // Progress is not called at all unless this is switched off.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.Cancel));
  const CURLcode rc = curl_easy_perform(curl);
  // An HTTP error such as 404 also lands here, since an answer did arrive; callers tell it by
  // Status, not by Error.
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

const HttpModuleApi Api = {HttpModuleApiVersion, &InitLibrary, &Post};

} // namespace

} // namespace Engine

// The unmangled name must match HttpModuleEntry. The table is static, so the pointer holds while
// the module stays loaded.
extern "C" __attribute__((visibility("default"))) const void* quiver_http_module() { return &Engine::Api; }
