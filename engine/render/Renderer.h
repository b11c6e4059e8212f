#pragma once
// Draws the frame: for every enabled camera in Depth order, the sun's shadow map (when the quality
// has shadows and a directional light casts them), the visible meshes (opaque ones
// grouped by material, transparent ones back to front), then trails and particles, then the
// interface's draw list on top, then shows the picture. Runs as the frame's draw system. Without
// a backend (headless runs) it does nothing at all; camera maths work all the same. Opaque draws
// that share a mesh and a material go to the backend as one run, to be drawn instanced.
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct RenderStats {
  int Cameras = 0;
  int MeshesDrawn = 0;
  int MeshesCulled = 0;
  // Runs of two or more opaque draws handed over together (one mesh, one material).
  int Batches = 0;
  int ShadowPasses = 0;
  int ShadowCasters = 0;
  int Effects = 0;
  int InterfaceCommands = 0;
};

class Renderer {
public:
  static void SetBackend(std::unique_ptr<RenderBackend> backend);
  static RenderBackend* Backend();
  static bool HasBackend() { return Backend() != nullptr; }

  // The draw system's body: one whole frame.
  static void RenderFrame();
  static const RenderStats& LastFrameStats();
  // Off: frames show the scene alone, without the interface on top (pictures of a level as it
  // looks, such as its loading picture). On by default.
  static void SetInterfaceShown(bool shown);
  static bool InterfaceShown();
  // Whether anything looks at the frames: a window or a capture draws them, or something reads the
  // interface's layout. Off only for headless runs that do none of these (the bot's runs), where
  // work done only for the eye (the aim preview's tube, labels and markers following their units,
  // pictures' pixels) is left out. On by default.
  static void SetWatched(bool watched);
  static bool Watched();

  // The last frame drawn, RGBA rows from the top; false without a backend that keeps it.
  static bool Capture(std::vector<uint8_t>& rgba, int& width, int& height);
  // Writes the last frame as a PNG; false (and an error line) when there is none or the file
  // cannot be written.
  static bool SaveScreenshot(const std::string& file);
  static bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height);
};

} // namespace Engine
