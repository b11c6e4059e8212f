#pragma once
// The whole art kit: every model, picture, animation clip, controller and template the generator
// writes. Each builder returns what it makes; main writes it under the generated asset root.
#include "tools/artgen/Model.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ArtGen {

// A JSON asset (a clip, a controller or a template) by asset path.
struct JsonAsset {
  std::string Path;
  nlohmann::json Doc;
};

// A picture by asset path: RGBA rows from the top.
struct Picture {
  std::string Path;
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;
};

// The two colour schemes of soldiers: the player's side and the enemy's.
enum class Scheme { Blue, Red };
const char* SchemeName(Scheme s);

std::vector<ArtModel> Characters();
std::vector<ArtModel> Arrows();
std::vector<ArtModel> Props();
std::vector<ArtModel> Scenery();
std::vector<Picture> Pictures();
std::vector<JsonAsset> Animations();
// Templates for the models above (model, animator, colliders, lights, effects).
std::vector<JsonAsset> Templates();

// The first-person rig, in the player camera's space: where the bow's grip sits, how far the
// nock rests behind it and how far a full draw pulls it; the arms and the clips share these.
inline const glm::vec3 BowGrip{-0.13f, -0.11f, 0.62f};
inline constexpr float NockRest = 0.1f;
inline constexpr float DrawLength = 0.42f;
// Forearm poses of the rig (Euler degrees); the right hand holds the nock.
inline const glm::vec3 LeftForearmEuler{-12.0f, 22.0f, 0.0f};
inline const glm::vec3 RightForearmIdle{-8.0f, -55.0f, 0.0f};
inline const glm::vec3 RightForearmDrawn{-2.0f, -82.0f, 0.0f};
inline constexpr float ForearmLength = 0.38f;
// Where a forearm's elbow sits so that its hand ends at `hand`.
glm::vec3 ElbowFor(glm::vec3 hand, glm::vec3 euler);

// The bow's moving parts at a draw from 0 (rest) to 1 (full): the limbs' pitch, the string halves'
// pivots, pitches and lengths, and the nock.
struct BowPose {
  float LimbAngle = 0;
  glm::vec3 TopTip{0}, BottomTip{0}, Nock{0};
  float TopAngle = 0, BottomAngle = 0, TopLength = 0, BottomLength = 0;
};
BowPose PoseBow(float draw);

// The ground's height at a point (the mesh, the collider and the navigation surface share it).
float GroundHeight(float x, float z);
inline constexpr float GroundSize = 80.0f;
inline constexpr int GroundCells = 32;
// The ford's ground: the same land with a shallow river across it at FordZ (the water's surface
// stands at FordWaterLevel); levels are generated with the same numbers (tools/levelgen).
float GroundFordHeight(float x, float z);
inline constexpr float FordZ = 14.0f;
inline constexpr float FordHalfWidth = 3.5f;
inline constexpr float FordDepth = 0.6f;
inline constexpr float FordWaterLevel = -0.3f;

// The player's tower and what stands before it, in world metres with the tower's middle at x 0
// (tools/levelgen builds the colliders and navigation surfaces with the same numbers): the tower
// is TowerTop high, 2 x TowerHalfWidth wide and deep with its front face at z TowerFront; the
// terrace runs TerraceDepth out from there; the ramp, RampWidth wide, falls at RampAngle from the
// terrace's front edge to the ground.
inline constexpr float TowerTop = 5.0f;
inline constexpr float TowerHalfWidth = 2.0f;
inline constexpr float TowerFront = 1.5f;
inline constexpr float TerraceDepth = 3.0f;
inline constexpr float RampAngle = 20.0f;
inline constexpr float RampWidth = 2.0f;
// The tower, terrace, ramp and door pieces, models only (the levels give them their colliders).
std::vector<ArtModel> Stronghold();
std::vector<JsonAsset> StrongholdTemplates();

// The settings' dressing: the ford, bridge, carts, banners, haystacks, palisade, campfire and the
// distant hills, with their templates.
std::vector<ArtModel> Dressing();
std::vector<JsonAsset> DressingTemplates();

} // namespace ArtGen
