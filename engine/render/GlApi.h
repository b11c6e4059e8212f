#pragma once
// The OpenGL entry points: libepoxy's on the desktop; in the browser, WebGL 2 through
// emscripten's OpenGL ES 3.0 headers (the renderer's GLES path).
#ifdef QUIVER_WEB
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
