#pragma once
// What the HTTP module (libquiver_http.so, built from HttpModule.cpp on libcurl) hands the engine:
// the blocking POST behind HttpClient::Post on the desktop. The engine opens it for the first
// request (ModuleLoader), so that a run that sends nothing never loads libcurl and the thirty
// libraries it brings.
#include "engine/net/HttpClient.h"

namespace Engine {

struct HttpModuleApi {
  // HttpModuleApiVersion of the module's build; a module of another version is not used.
  int Version;
  // The library's one-time set-up, before any thread sends.
  void (*Init)();
  HttpResponse (*Post)(const HttpClient::Request& request);
};

constexpr int HttpModuleApiVersion = 1;
constexpr const char* HttpModuleEntry = "quiver_http_module";

} // namespace Engine
