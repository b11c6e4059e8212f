#include "engine/net/HttpAnswers.h"
#include "engine/net/HttpClient.h"

#include "engine/core/ModuleLoader.h"
#include "engine/net/HttpModuleApi.h"

#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {
constexpr const char* ModuleFile = "libquiver_http.so";

struct Module {
  const HttpModuleApi* Api = nullptr;
  std::string Failure;
};

// The module, opened and its library set up once.
const Module& LoadModule() {
  static const Module module = [] {
    Module m;
    std::string failure;
    const auto* api =
        static_cast<const HttpModuleApi*>(ModuleLoader::Open(ModuleFile, HttpModuleEntry, failure));
    if (api && api->Version == HttpModuleApiVersion) {
      m.Api = api;
      api->Init();
    } else {
      m.Failure = "HTTP is not available (" +
                  (api ? std::string(ModuleFile) + " is not this build's HTTP module" : failure) + ")";
    }
    return m;
  }();
  return module;
}

void InitLibrary() { LoadModule(); }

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
  const Module& module = LoadModule();
  if (module.Api) return module.Api->Post(request);
  HttpResponse response;
  response.Error = module.Failure;
  return response;
}

} // namespace Engine
