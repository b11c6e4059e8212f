// The browser build has no background threads to send from, so requests are answered at once as
// not sent: the analytics events stay in the outbox (IndexedDB), as they do on a desktop that has
// no collector address.
#include "engine/net/HttpClient.h"

namespace Engine {

HttpResponse HttpClient::Post(const Request&) {
  HttpResponse response;
  response.Error = "HTTP upload is not available in the browser build";
  return response;
}

} // namespace Engine
