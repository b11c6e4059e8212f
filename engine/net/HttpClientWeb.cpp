// The browser's form: requests go out through the page's fetch, asynchronously (no threads to
// block). The page calls back into the game when a request is over; the answer reaches its owner
// on the main thread at the start of the next frame. A blocking Post cannot be had here and is
// answered as not sent.
#include "engine/net/HttpAnswers.h"
#include "engine/net/HttpClient.h"

#include <emscripten/emscripten.h>

#include <string>

// kind: 0 an HTTP answer came (status, body), 1 no answer (error text), 2 the time limit passed.
// The collector is another origin as a rule: it must allow the page's origin (CORS) to be reached.
// clang-format off
EM_JS(void, quiver_fetch_post, (double id, const char* url, const char* body, int bodyLength,
                                const char* contentType, double timeoutMs), {
  const controller = typeof AbortController === 'function' ? new AbortController() : null;
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; if (controller) controller.abort(); }, timeoutMs);
  let finished = false;
  const finish = (status, kind, text) => {
    if (finished) return;
    finished = true;
    clearTimeout(timer);
    text = String(text).substring(0, 1 << 20);
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    _quiver_fetch_done(id, status, kind, pointer);
    _free(pointer);
  };
  const options = { method: 'POST', headers: { 'Content-Type': UTF8ToString(contentType) },
                    body: HEAPU8.slice(body, body + bodyLength), cache: 'no-store', credentials: 'omit' };
  if (controller) options.signal = controller.signal;
  try {
    fetch(UTF8ToString(url), options)
      .then((response) => response.text().then((text) => finish(response.status, 0, text),
                                                () => finish(response.status, 0, '')))
      .catch((error) => finish(0, timedOut ? 2 : 1, timedOut ? 'time limit passed' : (error && error.message) || error));
  } catch (error) {
    finish(0, 1, (error && error.message) || error);
  }
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void quiver_fetch_done(double id, int status, int kind, const char* text) {
  Engine::HttpResponse response;
  if (kind == 0) {
    response.Status = status;
    response.Body = text ? text : "";
  } else {
    response.Error = text && *text ? text : "no answer";
    response.TimedOut = kind == 2;
  }
  Engine::HttpAnswers::Complete(static_cast<uint64_t>(id), std::move(response));
}

namespace Engine {

bool HttpClient::CanBlock() { return false; }

HttpResponse HttpClient::Post(const Request&) {
  HttpResponse response;
  response.Error = "a blocking HTTP request is not available in the browser (PostAsync sends)";
  return response;
}

uint64_t HttpClient::PostAsync(const Request& request, Answer answer) {
  const uint64_t id = HttpAnswers::Add(std::move(answer));
  quiver_fetch_post(static_cast<double>(id), request.Url.c_str(), request.Body.data(),
                    static_cast<int>(request.Body.size()), request.ContentType.c_str(),
                    request.TimeoutSeconds * 1000.0);
  return id;
}

void HttpClient::Abandon(uint64_t id) { HttpAnswers::Abandon(id); }

int HttpClient::InFlight() { return HttpAnswers::Count(); }

} // namespace Engine
