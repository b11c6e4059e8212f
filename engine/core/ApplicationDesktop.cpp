// The desktop's frame loop: the run blocks until it ends.
#include "engine/core/Application.h"

namespace Engine {

void Application::RunThen(const RunOptions& options, std::function<void(int frames)> finished) {
  const int frames = Run(options);
  if (finished) finished(frames);
}

} // namespace Engine
