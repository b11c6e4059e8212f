// The player's stronghold and the doors of the levels: the tower the player stands on, the terrace
// in front of it, the plank ramp the attackers climb, and the door frames (stone jambs under a
// timber lintel) with their plank leaves. The levels (tools/levelgen) keep the colliders and the
// navigation surfaces of these parts as plain boxes of the same numbers (Kit.h); the models are
// what the player sees of them.
#include "tools/artgen/Kit.h"

#include <cmath>

namespace ArtGen {

namespace {
using nlohmann::json;

std::map<std::string, Paint> HoldPaints() {
  return {
      {"Stone", {"#9A968E", false, "Art/Textures/Stone"}},
      {"StoneDark", {"#75726C", false, "Art/Textures/Stone"}},
      {"StoneLight", {"#B1ADA4", false, "Art/Textures/Stone"}},
      {"Wood", {"#A87444", false, "Art/Textures/Wood"}},
      {"Plank", {"#B98A55", false, "Art/Textures/Wood"}},
      {"DarkWood", {"#6E4A2C", false, "Art/Textures/Wood"}},
      {"Iron", {"#3A3D42"}},
  };
}

ArtModel Piece(const std::string& path) {
  ArtModel m;
  m.Path = path;
  m.Materials = HoldPaints();
  m.Root.Name = path.substr(path.rfind('/') + 1);
  return m;
}

float Hash(float a, float b) {
  const float h = std::sin(a * 12.9898f + b * 78.233f) * 43758.5453f;
  return h - std::floor(h);
}

// Courses of dressed stone over a wall face: slightly proud bands of blocks in rows, their joints
// staggered row to row, so a flat block reads as built of stone. The face lies in the plane
// `axis` = `at` (0: x, 2: z), facing `out` along that axis, spanning [from, to] along the other
// horizontal axis and [bottom, top] up.
MeshData Courses(int axis, float at, float out, float from, float to, float bottom, float top, float seed) {
  MeshData m;
  const float row = 0.5f, proud = 0.04f;
  int r = 0;
  for (float y = bottom; y < top - 0.05f; y += row, ++r) {
    const float h = std::min(row, top - y) - 0.05f;
    float u = from + (r % 2 ? 0.35f : 0.0f) - 0.35f;
    int k = 0;
    while (u < to) {
      const float length = 0.55f + 0.5f * Hash(seed + r, static_cast<float>(k));
      const float u0 = std::max(from, u), u1 = std::min(to, u + length);
      u += length + 0.05f;
      ++k;
      if (u1 - u0 < 0.12f) continue;
      // Every few blocks stand a hair further out: the face is not planed flat.
      const float depth = proud * (0.6f + 0.8f * Hash(seed + 7.0f * r, k + 3.0f));
      const float mid = (u0 + u1) * 0.5f, w = u1 - u0;
      const float c = at + out * depth * 0.5f;
      if (axis == 0)
        m.Append(Box({c, y + h * 0.5f + 0.025f, mid}, {depth + 0.02f, h, w}, {1, 1}, 0.5f));
      else
        m.Append(Box({mid, y + h * 0.5f + 0.025f, c}, {w, h, depth + 0.02f}, {1, 1}, 0.5f));
    }
  }
  return m;
}

// Corner stones up an edge of a block: long and short in turn, standing out of both faces.
MeshData Quoins(glm::vec2 corner, glm::vec2 out, float bottom, float top) {
  MeshData m;
  int i = 0;
  for (float y = bottom; y < top - 0.1f; y += 0.5f, ++i) {
    const float h = std::min(0.45f, top - y - 0.05f);
    const float lx = (i % 2 ? 0.35f : 0.6f), lz = (i % 2 ? 0.6f : 0.35f);
    m.Append(Box({corner.x - out.x * (lx * 0.5f - 0.06f), y + h * 0.5f + 0.025f,
                  corner.y - out.y * (lz * 0.5f - 0.06f)},
                 {lx, h, lz}, {1, 1}, 0.5f));
  }
  return m;
}

// Planks across a deck: along x from x0 to x1, laid from z0 to z1, their top at `top`.
MeshData Deck(float x0, float x1, float z0, float z1, float top, float plank = 0.3f) {
  MeshData m;
  const int n = std::max(1, static_cast<int>(std::round((z1 - z0) / plank)));
  const float step = (z1 - z0) / n;
  for (int i = 0; i < n; ++i) {
    const float sink = 0.012f * Hash(static_cast<float>(i), 5.0f);
    m.Append(Box({(x0 + x1) * 0.5f, top - 0.035f - sink, z0 + step * (i + 0.5f)},
                 {x1 - x0 - 0.02f * Hash(i, 9.0f), 0.07f, step - 0.035f}, {1, 1}, 0.6f));
  }
  return m;
}

// The tower the player stands on, in its own frame: the block's middle at the origin, TowerTop
// high, 4 by 4. Its top is a plank floor; a crenellated parapet runs along the back and the back
// half of the sides, so nothing of it stands between the player and the yard.
ArtModel Keep() {
  ArtModel m = Piece("Art/Scenery/Keep");
  const float h = TowerTop * 0.5f, w = TowerHalfWidth, d = TowerHalfWidth;
  m.Root.Add(Node::Part("Core", {}, Box({0, 0, 0}, {2 * w - 0.08f, TowerTop, 2 * d - 0.08f}, {1, 1}, 0.5f),
                        "StoneDark"));
  MeshData courses = Courses(2, d - 0.04f, 1, -w, w, -h + 0.4f, h - 0.3f, 1.0f);
  courses.Append(Courses(0, -w + 0.04f, -1, -d, d, -h + 0.4f, h - 0.3f, 2.0f));
  courses.Append(Courses(0, w - 0.04f, 1, -d, d, -h + 0.4f, h - 0.3f, 3.0f));
  courses.Append(Courses(2, -d + 0.04f, -1, -w, w, -h + 0.4f, h - 0.3f, 4.0f));
  m.Root.Add(Node::Part("Courses", {}, courses, "Stone"));
  MeshData quoins;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) quoins.Append(Quoins({sx * w, sz * d}, {sx, sz}, -h + 0.4f, h - 0.3f));
  m.Root.Add(Node::Part("Quoins", {}, quoins, "StoneLight"));
  // A plinth at the foot and a string course under the top.
  MeshData bands = Box({0, -h + 0.2f, 0}, {2 * w + 0.16f, 0.4f, 2 * d + 0.16f}, {1, 1}, 0.5f);
  bands.Append(Box({0, h - 0.15f, 0}, {2 * w + 0.1f, 0.3f, 2 * d + 0.1f}, {1, 1}, 0.5f));
  m.Root.Add(Node::Part("Bands", {}, bands, "StoneDark"));
  m.Root.Add(Node::Part("Floor", {}, Deck(-w + 0.05f, w - 0.05f, -d + 0.05f, d - 0.05f, h + 0.02f), "Plank"));
  MeshData parapet = Box({0, h + 0.25f, -d + 0.15f}, {2 * w, 0.5f, 0.3f}, {1, 1}, 0.5f);
  for (float sx : {-1.0f, 1.0f})
    parapet.Append(Box({sx * (w - 0.15f), h + 0.25f, -d * 0.5f}, {0.3f, 0.5f, d}, {1, 1}, 0.5f));
  for (int i = 0; i < 4; ++i)
    parapet.Append(Box({-w + 0.5f + i * 1.0f, h + 0.7f, -d + 0.15f}, {0.5f, 0.4f, 0.3f}, {1, 1}, 0.5f));
  for (float sx : {-1.0f, 1.0f})
    parapet.Append(Box({sx * (w - 0.15f), h + 0.7f, -d + 0.6f}, {0.3f, 0.4f, 0.5f}, {1, 1}, 0.5f));
  m.Root.Add(Node::Part("Parapet", {}, parapet, "Stone"));
  // An arrow slit in each side, and a door at the back.
  MeshData dark = Box({0, -h + 1.2f, -d - 0.01f}, {0.9f, 2.0f, 0.06f}, {1, 1}, 0.8f);
  m.Root.Add(Node::Part("Door", {}, dark, "DarkWood"));
  MeshData slits = Box({-w - 0.02f, 0.4f, 0}, {0.06f, 0.9f, 0.18f});
  slits.Append(Box({w + 0.02f, 0.4f, 0}, {0.06f, 0.9f, 0.18f}));
  m.Root.Add(Node::Part("Slits", {}, slits, "Iron"));
  return m;
}

// The terrace before the tower in world metres (the tower's origin): a stone block TowerTop high
// from the tower's front TerraceDepth out, 4 wide, decked in planks framed by a timber kerb.
ArtModel Terrace() {
  ArtModel m = Piece("Art/Scenery/Terrace");
  const float w = TowerHalfWidth, z0 = TowerFront, z1 = TowerFront + TerraceDepth, top = TowerTop;
  m.Root.Add(Node::Part(
      "Core", {}, Box({0, top * 0.5f, (z0 + z1) * 0.5f}, {2 * w - 0.08f, top, z1 - z0 - 0.04f}, {1, 1}, 0.5f),
      "StoneDark"));
  MeshData courses = Courses(2, z1 - 0.04f, 1, -w, w, 0.3f, top - 0.25f, 11.0f);
  courses.Append(Courses(0, -w + 0.04f, -1, z0, z1, 0.3f, top - 0.25f, 12.0f));
  courses.Append(Courses(0, w - 0.04f, 1, z0, z1, 0.3f, top - 0.25f, 13.0f));
  m.Root.Add(Node::Part("Courses", {}, courses, "Stone"));
  MeshData quoins = Quoins({-w, z1}, {-1, 1}, 0.3f, top - 0.25f);
  quoins.Append(Quoins({w, z1}, {1, 1}, 0.3f, top - 0.25f));
  m.Root.Add(Node::Part("Quoins", {}, quoins, "StoneLight"));
  m.Root.Add(Node::Part(
      "Plinth", {},
      Box({0, 0.15f, (z0 + z1) * 0.5f + 0.04f}, {2 * w + 0.16f, 0.3f, z1 - z0 + 0.08f}, {1, 1}, 0.5f),
      "StoneDark"));
  m.Root.Add(
      Node::Part("Deck", {}, Deck(-w + 0.12f, w - 0.12f, z0, z1 - 0.12f, top + 0.02f, 0.32f), "Plank"));
  // The kerb: beams along the front and the sides, flush with the deck.
  MeshData kerb = Box({0, top - 0.1f, z1 - 0.06f}, {2 * w + 0.04f, 0.24f, 0.14f}, {1, 1}, 0.6f);
  for (float sx : {-1.0f, 1.0f})
    kerb.Append(Box({sx * (w - 0.06f), top - 0.1f, (z0 + z1) * 0.5f}, {0.14f, 0.24f, z1 - z0}, {1, 1}, 0.6f));
  m.Root.Add(Node::Part("Kerb", {}, kerb, "DarkWood"));
  // Beam ends under the kerb along the front, as if the deck's joists ran out through the wall.
  MeshData joists;
  for (int i = 0; i < 5; ++i)
    joists.Append(Box({-w + 0.4f + i * 0.8f, top - 0.34f, z1 + 0.04f}, {0.16f, 0.16f, 0.18f}));
  m.Root.Add(Node::Part("Joists", {}, joists, "DarkWood"));
  return m;
}

// The plank ramp from the terrace's front edge down to the ground, in world metres about its own
// centre line (the level puts it at RampX): RampWidth wide, falling at RampAngle. Its deck is the
// slab the level walks on; two stringers carry it on posts.
ArtModel Ramp() {
  ArtModel m = Piece("Art/Scenery/Ramp");
  const float angle = glm::radians(RampAngle);
  const float run = TowerTop / std::sin(angle);
  const glm::vec3 start(0.0f, TowerTop, TowerFront + TerraceDepth);
  const glm::vec3 down(0.0f, -std::sin(angle), std::cos(angle));
  const glm::vec3 normal(0.0f, std::cos(angle), std::sin(angle));
  const glm::vec3 tilt(RampAngle, 0.0f, 0.0f);
  const float half = RampWidth * 0.5f;
  // The deck: planks across the slope, a hand's gap between them, the last one on the ground.
  MeshData planks;
  const int n = static_cast<int>(run / 0.34f);
  for (int i = 0; i <= n; ++i) {
    const float s = std::min(run, (i + 0.5f) * 0.34f);
    const float width = RampWidth + 0.06f - 0.05f * Hash(static_cast<float>(i), 2.0f);
    const glm::vec3 at = start + down * s - normal * (0.03f + 0.01f * Hash(i, 3.0f));
    planks.Append(Box({0, 0, 0}, {width, 0.07f, 0.3f}, {1, 1}, 0.6f).Transform(at, tilt));
  }
  m.Root.Add(Node::Part("Planks", {}, planks, "Plank"));
  // Cleats across the deck every metre or so, for the climbers' feet.
  MeshData cleats;
  for (float s = 0.8f; s < run - 0.4f; s += 1.1f)
    cleats.Append(Box({0, 0, 0}, {RampWidth - 0.3f, 0.04f, 0.06f}, {1, 1}, 0.6f)
                      .Transform(start + down * s + normal * 0.015f, tilt));
  // Two stringers under the deck's edges, from the terrace into the ground.
  MeshData beams;
  for (float x : {-half + 0.1f, half - 0.1f}) {
    const glm::vec3 mid = start + down * (run * 0.5f + 0.2f) - normal * 0.22f;
    beams.Append(Box({0, 0, 0}, {0.16f, 0.34f, run + 0.6f}, {1, 1}, 0.6f).Transform({x, mid.y, mid.z}, tilt));
  }
  // Posts down to the ground under the stringers, a crossbar between each pair.
  for (float s : {2.5f, 6.0f, 9.5f}) {
    const glm::vec3 at = start + down * s - normal * 0.38f;
    const float height = at.y + 0.3f;
    for (float x : {-half + 0.1f, half - 0.1f})
      beams.Append(Box({x, at.y - height * 0.5f, at.z}, {0.18f, height, 0.18f}, {1, 1}, 0.6f));
    if (height > 1.2f)
      beams.Append(Box({0, at.y - height * 0.55f, at.z}, {RampWidth - 0.2f, 0.14f, 0.1f}, {1, 1}, 0.6f));
  }
  m.Root.Add(Node::Part("Frame", {}, beams, "DarkWood"));
  m.Root.Add(Node::Part("Cleats", {}, cleats, "Wood"));
  // Where the ramp meets the terrace: an iron strap over the joint.
  m.Root.Add(Node::Part(
      "Strap", {}, Box({0, 0, 0}, {RampWidth + 0.1f, 0.03f, 0.14f}).Transform(start + down * 0.05f, tilt),
      "Iron"));
  return m;
}

// A door's frame in the door's own frame (the opening faces +z, the floor at 0): jambs of stone
// blocks either side of a DoorOpening wide opening and a heavy timber lintel over it under a
// stone cap.
ArtModel DoorFrame() {
  ArtModel m = Piece("Art/Scenery/DoorFrame");
  MeshData jambs;
  for (float sx : {-1.0f, 1.0f})
    for (int i = 0; i < 5; ++i) {
      const float y = i * 0.52f;
      const float wide = i % 2 ? 0.36f : 0.46f;
      jambs.Append(
          Box({sx * (1.1f + (wide - 0.3f) * 0.5f), y + 0.25f, 0}, {wide, 0.48f, 0.44f}, {1, 1}, 0.5f));
    }
  m.Root.Add(Node::Part("Jambs", {}, jambs, "Stone"));
  MeshData cap = Box({0, 3.02f, 0}, {2.9f, 0.2f, 0.48f}, {0.96f, 0.9f}, 0.5f);
  cap.Append(Box({0, 3.2f, 0}, {0.5f, 0.2f, 0.46f}, {0.8f, 0.8f}, 0.5f));
  m.Root.Add(Node::Part("Cap", {}, cap, "StoneLight"));
  MeshData timber = Box({0, 2.75f, 0.02f}, {2.6f, 0.32f, 0.46f}, {1, 1}, 0.6f);
  // Inner posts against the stone, the leaf's stops.
  for (float sx : {-1.0f, 1.0f})
    timber.Append(Box({sx * 0.99f, 1.3f, -0.1f}, {0.1f, 2.6f, 0.18f}, {1, 1}, 0.6f));
  m.Root.Add(Node::Part("Timber", {}, timber, "DarkWood"));
  MeshData iron;
  for (float sx : {-1.0f, 1.0f}) iron.Append(Box({sx * 0.7f, 2.75f, 0.26f}, {0.08f, 0.36f, 0.03f}));
  m.Root.Add(Node::Part("Pegs", {}, iron, "Iron"));
  m.Root.Add(
      Node::Part("Threshold", {}, Box({0, 0.02f, 0.05f}, {2.3f, 0.05f, 0.5f}, {1, 1}, 0.5f), "StoneDark"));
  return m;
}

// A door leaf of upright planks, centred in its own frame (1.9 wide, 2.5 high, 0.12 thick), the
// front (+z) with iron straps and a ring, the back with ledges and a brace.
ArtModel DoorLeaf() {
  ArtModel m = Piece("Art/Scenery/DoorLeaf");
  const float w = 1.9f, h = 2.5f;
  MeshData planks, dark;
  for (int i = 0; i < 6; ++i) {
    const float x = -w * 0.5f + w / 6.0f * (i + 0.5f);
    MeshData plank = Box({x, 0, 0}, {w / 6.0f - 0.02f, h - 0.04f * Hash(i, 1.0f), 0.09f}, {1, 1}, 0.6f);
    (i % 2 ? dark : planks).Append(plank);
  }
  m.Root.Add(Node::Part("Planks", {}, planks, "Wood"));
  m.Root.Add(Node::Part("PlanksDark", {}, dark, "DarkWood"));
  MeshData ledges;
  for (float y : {-0.8f, 0.8f}) ledges.Append(Box({0, y, -0.07f}, {w - 0.1f, 0.2f, 0.05f}, {1, 1}, 0.6f));
  ledges.Append(
      Box({0, 0, -0.07f}, {0.16f, 1.75f, 0.05f}, {1, 1}, 0.6f).Transform({0, 0, 0}, {0, 0, -38.0f}));
  m.Root.Add(Node::Part("Ledges", {}, ledges, "DarkWood"));
  MeshData straps;
  for (float y : {-0.8f, 0.8f}) {
    straps.Append(Box({-0.1f, y, 0.055f}, {w - 0.35f, 0.1f, 0.02f}));
    for (float x : {-0.7f, -0.2f, 0.3f}) straps.Append(Box({x, y, 0.07f}, {0.05f, 0.05f, 0.02f}));
  }
  straps.Append(Cylinder({0, 0, 0}, 0.09f, 0.09f, 0.03f, 8).Transform({0.65f, 0.0f, 0.06f}, {90, 0, 0}));
  straps.Append(Cylinder({0, 0, 0}, 0.05f, 0.05f, 0.04f, 6).Transform({0.65f, 0.0f, 0.07f}, {90, 0, 0}));
  m.Root.Add(Node::Part("Straps", {}, straps, "Iron"));
  return m;
}

json Model(const std::string& path) { return {{"type", "Engine.ModelInstance"}, {"Model", path}}; }
JsonAsset Template(const std::string& name, json components) {
  return {"Art/Templates/" + name, {{"object", {{"name", name}, {"components", components}}}}};
}
} // namespace

std::vector<ArtModel> Stronghold() { return {Keep(), Terrace(), Ramp(), DoorFrame(), DoorLeaf()}; }

std::vector<JsonAsset> StrongholdTemplates() {
  // The models alone: each level gives these parts their colliders and navigation surfaces as
  // boxes of the same numbers, so a soldier's route and an arrow's strike do not change with the
  // look.
  std::vector<JsonAsset> out;
  for (const char* name : {"Keep", "Terrace", "Ramp", "DoorFrame", "DoorLeaf"})
    out.push_back(Template(name, {Model(std::string("Art/Scenery/") + name)}));
  return out;
}

} // namespace ArtGen
