// Av::Input on the video module: the module is opened once, on the first file, from beside the
// executable (the build folder) or from ../lib/quiver (an installed game).
#include "engine/video/AvSupport.h"

#include "engine/core/Paths.h"
#include "engine/video/AvModuleApi.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace Engine::Av {

namespace {

constexpr const char* ModuleFile = "libquiver_av.so";

struct Module {
  const ModuleApi* Api = nullptr;
  std::string Failure;
};

const Module& LoadModule() {
  static Module module;
  static std::once_flag once;
  std::call_once(once, [] {
    const std::filesystem::path exe(Paths::ExecutableDirectory());
    std::string reasons;
    for (const std::filesystem::path& path :
         {exe / ModuleFile, exe / ".." / "lib" / "quiver" / ModuleFile, std::filesystem::path(ModuleFile)}) {
      void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        if (const char* why = dlerror()) reasons += std::string(reasons.empty() ? "" : "; ") + why;
        continue;
      }
      using Entry = const ModuleApi* (*)();
      const auto entry = reinterpret_cast<Entry>(dlsym(handle, ModuleEntry));
      const ModuleApi* api = entry ? entry() : nullptr;
      if (api && api->Version == ModuleApiVersion) {
        module.Api = api;
        return;
      }
      reasons +=
          std::string(reasons.empty() ? "" : "; ") + path.string() + " is not this build's video module";
      dlclose(handle);
    }
    module.Failure =
        std::string("video decoding is not available (") + ModuleFile + " cannot be opened: " + reasons + ")";
  });
  return module;
}

} // namespace

Input::~Input() {
  if (_input) _api->Close(_input);
}

bool Input::Open(const std::string& file, std::string& error) {
  if (_input) {
    _api->Close(_input);
    _input = nullptr;
  }
  const Module& module = LoadModule();
  if (!module.Api) {
    error = file + ": " + module.Failure;
    return false;
  }
  _api = module.Api;
  _input = _api->Open(file.c_str(), &error);
  return _input != nullptr;
}

int Input::Width() const { return _input ? _api->Width(_input) : 0; }
int Input::Height() const { return _input ? _api->Height(_input) : 0; }
double Input::Length() const { return _input ? _api->Length(_input) : 0.0; }
double Input::FrameRate() const { return _input ? _api->FrameRate(_input) : 0.0; }

Input::Result Input::Next(std::vector<uint8_t>& rgba, double& seconds, std::string& error) {
  if (!_input) {
    error = "no file is open";
    return Result::Error;
  }
  return static_cast<Result>(_api->Next(_input, &rgba, &seconds, &error));
}

} // namespace Engine::Av
