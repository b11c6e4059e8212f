#pragma once
// The agent dimensions and voxel sizes a navigation mesh is baked for. A scene gives them in its
// settings block: {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "agentMaxClimb": 0.4,
// "agentMaxSlope": 45, "cellSize": 0.2}}; missing keys keep the defaults below.
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Engine {

struct NavMeshBuildSettings {
  float AgentRadius = 0.5f;   // metres kept clear of walls and edges
  float AgentHeight = 2.0f;   // metres of head room needed
  float AgentMaxClimb = 0.4f; // highest step an agent walks up, in metres
  float AgentMaxSlope = 45.0f; // steepest walkable slope, in degrees
  float CellSize = 0.2f;      // horizontal voxel size; smaller is finer and slower
  float CellHeight = 0.1f;    // vertical voxel size
  float MinRegionArea = 2.0f; // islands smaller than this (square metres) are dropped

  // Reads the "navigation" object of a scene's settings (the settings object itself, not the
  // block). A value of the wrong kind or out of range gives an error line naming `source` and
  // keeps the default.
  static NavMeshBuildSettings FromSceneSettings(const nlohmann::json& sceneSettings, const std::string& source);
};

} // namespace Engine
