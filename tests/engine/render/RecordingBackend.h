#pragma once
// A drawing backend that writes down what the renderer hands it, for checking draw order,
// culling and the camera passes without a GPU.
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/UiDrawList.h"

#include <string>
#include <vector>

namespace Tests {

class RecordingBackend : public Engine::RenderBackend {
public:
  struct Event {
    std::string
        Kind; // "frame", "shadows", "caster", "shadows-end", "camera", "batch", "mesh", "effect", "ui", "end"
    std::string Name; // material name for meshes
    float Depth = 0.0f;
    Engine::Color Tint;
    int Count = 0; // lights for cameras, indices for effects, commands for ui
  };
  std::vector<Event>* Log;
  std::vector<Engine::CameraPass>* Passes;

  RecordingBackend(std::vector<Event>* log, std::vector<Engine::CameraPass>* passes)
      : Log(log), Passes(passes) {}

  void BeginFrame(int, int) override { Log->push_back({"frame", "", 0, {}, 0}); }
  void BeginShadows(const Engine::ShadowPass& pass) override {
    Log->push_back({"shadows", "", 0, {}, pass.Size});
    Shadows.push_back(pass);
  }
  void DrawShadowCaster(const Engine::MeshDraw& d) override {
    Log->push_back({"caster", d.Surface->Name, 0, d.Tint, 0});
  }
  void EndShadows() override { Log->push_back({"shadows-end", "", 0, {}, 0}); }
  void BeginCamera(const Engine::CameraPass& pass) override {
    Log->push_back({"camera", pass.Source->GetGameObject()->Name, 0, pass.ClearColor,
                    static_cast<int>(pass.Lights.size())});
    Passes->push_back(pass);
  }
  void DrawMesh(const Engine::MeshDraw& d) override {
    Log->push_back({"mesh", d.Surface->Name, d.Depth, d.Tint, 0});
  }
  // Writes the run down, then each of its draws as the default backend would.
  void DrawMeshes(std::span<const Engine::MeshDraw> draws) override {
    Log->push_back(
        {"batch", draws.empty() ? "" : draws[0].Surface->Name, 0, {}, static_cast<int>(draws.size())});
    for (const Engine::MeshDraw& d : draws) DrawMesh(d);
  }
  void DrawEffect(std::span<const Engine::EffectVertex> v, std::span<const uint32_t> i,
                  const Engine::Texture*, Engine::EffectBlend) override {
    Log->push_back({"effect", "", 0, {}, static_cast<int>(i.size())});
    EffectVertices += static_cast<int>(v.size());
  }
  void DrawInterface(const Engine::UiDrawList& list, int, int) override {
    Log->push_back({"ui", "", 0, {}, static_cast<int>(list.Commands.size())});
  }
  void EndFrame() override { Log->push_back({"end", "", 0, {}, 0}); }

  int EffectVertices = 0;
  std::vector<Engine::ShadowPass> Shadows;
};

} // namespace Tests
