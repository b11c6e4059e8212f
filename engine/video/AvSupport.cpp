// Av::Input on the video module, opened (ModuleLoader) on the first file.
#include "engine/video/AvSupport.h"

#include "engine/core/ModuleLoader.h"
#include "engine/video/AvModuleApi.h"

namespace Engine::Av {

namespace {

constexpr const char* ModuleFile = "libquiver_av.so";

// Either Api is set or Failure says why it is not.
struct Module {
  const ModuleApi* Api = nullptr;
  std::string Failure;
};

const Module& LoadModule() {
  // Loaded once, on the first call, even when the clip probe and a decoder thread arrive together;
  // a failure is kept too, so later files get the same reason without another try.
  static const Module module = [] {
    Module m;
    std::string failure;
    const auto* api = static_cast<const ModuleApi*>(ModuleLoader::Open(ModuleFile, ModuleEntry, failure));
    // The version is checked before any function of the table is called, as another version may
    // lay the table out differently.
    if (api && api->Version == ModuleApiVersion)
      m.Api = api;
    else
      m.Failure = "video decoding is not available (" +
                  (api ? std::string(ModuleFile) + " is not this build's video module" : failure) + ")";
    return m;
  }();
  return module;
}

} // namespace

Input::~Input() {
  if (_input) _api->Close(_input);
}

bool Input::Open(const std::string& file, std::string& error) {
  if (_input) {
    _api->Close(_input);
    // Cleared so that the destructor does not close the old file again if the module or the new
    // file fails.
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
  // The number is the module's Input::Result, passed as an int through the table.
  return static_cast<Result>(_api->Next(_input, &rgba, &seconds, &error));
}

} // namespace Engine::Av
