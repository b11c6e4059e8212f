// The page (or a test driving it) may ask for the widget tree at any moment of a run, between
// frames: it is written to the file named, for the page to read back.
#include "engine/ui/UiDump.h"

#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE int quiver_ui_dump(const char* file) {
  return file && Engine::UiDump::Write(file) ? 1 : 0;
}
