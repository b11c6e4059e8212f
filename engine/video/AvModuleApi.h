#pragma once
// What the video module (libquiver_av.so, built from AvModule.cpp on libavformat, libavcodec and
// libswscale) hands the engine: the decoding functions behind Av::Input. The engine opens the module
// the first time a clip is read, so that a run that plays no video never loads those libraries
// (with their dependencies, over a hundred shared libraries and a fifth of the start).
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Av {

struct ModuleApi {
  // ModuleApiVersion of the module's build; a module of another version is not used.
  int Version;
  // An opened file with a decoder for its first video stream, or null with a reason.
  void* (*Open)(const char* file, std::string* error);
  void (*Close)(void* input);
  int (*Width)(const void* input);
  int (*Height)(const void* input);
  double (*Length)(const void* input);
  double (*FrameRate)(const void* input);
  // The next picture as Input::Next gives it; the result is an Input::Result.
  int (*Next)(void* input, std::vector<uint8_t>* rgba, double* seconds, std::string* error);
};

constexpr int ModuleApiVersion = 1;
// The module's one exported function.
constexpr const char* ModuleEntry = "quiver_av_module";

} // namespace Engine::Av
