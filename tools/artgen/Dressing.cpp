// The pieces the campaign's settings are dressed with beyond the base scenery: the ford's ground and
// water, a bridge, carts, banners, haystacks, a palisade, a campfire and the distant hills that close
// every horizon. Each comes with its template (colliders that fit it; the pieces soldiers walk on or
// around carry a navigation marker).
#include "tools/artgen/Kit.h"

#include <algorithm>
#include <cmath>

namespace ArtGen {

float GroundFordHeight(float x, float z) {
  // A shallow river across the field at FordZ: knee deep in the middle, banks a soldier walks down.
  // It fades out far to the sides, under the walls and the hills.
  const float t = (z - FordZ) / FordHalfWidth;
  const float bed = std::max(0.0f, 1.0f - t * t);
  const float fade = std::clamp((36.0f - std::fabs(x)) / 3.0f, 0.0f, 1.0f);
  return GroundHeight(x, z) - FordDepth * bed * bed * fade;
}

namespace {
using nlohmann::json;
constexpr float Pi = 3.14159265358979f;

std::map<std::string, Paint> DressPaints() {
  return {
      {"Grass", {"#7FA552", false, "Art/Textures/Ground"}},
      {"HillGrass", {"#6F9550"}},
      {"Pine", {"#2F6B45"}},
      {"Wood", {"#A87444", false, "Art/Textures/Wood"}},
      {"DarkWood", {"#6E4A2C", false, "Art/Textures/Wood"}},
      {"Log", {"#7A5535"}},
      {"Straw", {"#D9B65E"}},
      {"StrawDark", {"#B8963F"}},
      {"BannerRed", {"#B23A30", false, "Art/Textures/Cloth"}},
      {"BannerBlue", {"#2F5DA8", false, "Art/Textures/Cloth"}},
      {"Gold", {"#E2B84A"}},
      {"Iron", {"#3A3D42"}},
      {"Stone", {"#8E8C86", false, "Art/Textures/Stone"}},
      {"Ember", {"#FF8A30", true}},
      {"Water", {"#4F86B0"}},
  };
}

ArtModel Piece(const std::string& path) {
  ArtModel m;
  m.Path = path;
  m.Materials = DressPaints();
  m.Root.Name = path.substr(path.rfind('/') + 1);
  return m;
}

float Hash(float a, float b) {
  const float h = std::sin(a * 12.9898f + b * 78.233f) * 43758.5453f;
  return h - std::floor(h);
}

ArtModel FordGround() {
  ArtModel m = Piece("Art/Scenery/GroundFord");
  m.Root.Add(Node::Part("Surface", {}, Terrain(GroundSize, GroundCells, &GroundFordHeight, 0.25f), "Grass"));
  return m;
}

// The river's surface: a strip across the ford, a hand below the banks.
ArtModel Water() {
  ArtModel m = Piece("Art/Scenery/Water");
  MeshData sheet;
  const float w = 36.0f, d = FordHalfWidth * 0.8f;
  sheet.Quad({-w, 0, FordZ - d}, {w, 0, FordZ - d}, {w, 0, FordZ + d}, {-w, 0, FordZ + d}, {0, 1, 0});
  m.Root.Add(Node::Part("Surface", {0, FordWaterLevel, 0}, sheet, "Water"));
  return m;
}

// The distant land: a ring from under the ground's edge out to the fog, rising into hills with
// pine woods on them. Inside the ground's square it stays a hand below the ground, so it never
// shows through.
float HillHeight(float x, float z) {
  const float s = std::max(std::fabs(x), std::fabs(z));
  const float a = std::atan2(x, z);
  const float near = std::clamp((s - 40.5f) / 30.0f, 0.0f, 1.0f);
  const float far = std::clamp((s - 70.0f) / 70.0f, 0.0f, 1.0f);
  const float ridge = 0.55f + 0.45f * std::sin(a * 3.0f + 0.7f) * std::cos(a * 5.0f - 0.4f);
  return GroundHeight(x, z) - 0.1f + near * near * (4.0f + 5.0f * ridge) + far * (10.0f + 16.0f * ridge);
}

// The hills' land is a ring of HillSegments x HillRings quads, denser near the ground's edge.
constexpr int HillSegments = 96, HillRings = 22;
// Rings of it that the hills' collider covers: out to about 110 m, past the furthest an arrow
// flies before its age runs out.
constexpr int HillColliderRings = 15;

glm::vec3 HillPoint(int i, int j) {
  const float inner = 39.5f, outer = 190.0f;
  const float t = static_cast<float>(j) / HillRings;
  const float r = inner + (outer - inner) * t * t;
  const float a = 2.0f * Pi * static_cast<float>(i % HillSegments) / HillSegments;
  const float x = std::sin(a) * r, z = std::cos(a) * r;
  return glm::vec3(x, HillHeight(x, z), z);
}

ArtModel Hills() {
  ArtModel m = Piece("Art/Scenery/Hills");
  MeshData land;
  const int segments = HillSegments, rings = HillRings;
  auto P = [](int i, int j) { return HillPoint(i, j); };
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < rings; ++j) {
      const glm::vec3 a = P(i, j), b = P(i + 1, j), c = P(i + 1, j + 1), d = P(i, j + 1);
      land.Triangle(a, b, c, {0, 1, 0}, 0.1f);
      land.Triangle(a, c, d, {0, 1, 0}, 0.1f);
    }
  m.Root.Add(Node::Part("Land", {}, land, "HillGrass"));
  MeshData woods;
  for (int k = 0; k < 260; ++k) {
    const float a = 2.0f * Pi * Hash(k, 1.0f);
    const float r = 48.0f + 80.0f * Hash(k, 2.0f);
    const float x = std::sin(a) * r, z = std::cos(a) * r;
    // Woods gather on the ridges and leave the valleys open.
    if (Hash(k, 3.0f) > 0.35f + 0.5f * std::sin(a * 3.0f + 0.7f) * std::cos(a * 5.0f - 0.4f)) continue;
    const float size = 1.0f + 1.2f * Hash(k, 4.0f);
    woods.Append(Cylinder({x, HillHeight(x, z) - 0.3f, z}, 1.7f * size, 0.0f, 5.5f * size, 6));
  }
  m.Root.Add(Node::Part("Woods", {}, woods, "Pine"));
  return m;
}

ArtModel Haystack() {
  ArtModel m = Piece("Art/Scenery/Haystack");
  MeshData hay = Cylinder({0, 0, 0}, 1.05f, 0.95f, 0.9f, 9);
  hay.Append(Cylinder({0, 0.9f, 0}, 0.95f, 0.15f, 0.75f, 9));
  m.Root.Add(Node::Part("Hay", {}, hay, "Straw"));
  MeshData bands = Cylinder({0, 0.55f, 0}, 1.0f, 1.0f, 0.08f, 9);
  bands.Append(Cylinder({0, 1.55f, 0}, 0.2f, 0.08f, 0.35f, 6));
  m.Root.Add(Node::Part("Bands", {}, bands, "StrawDark"));
  return m;
}

ArtModel Cart() {
  ArtModel m = Piece("Art/Scenery/Cart");
  MeshData bed = Box({0, 0.78f, 0}, {1.3f, 0.1f, 2.2f}, {1, 1}, 0.6f);
  for (float x : {-0.62f, 0.62f}) bed.Append(Box({x, 1.0f, 0}, {0.06f, 0.36f, 2.2f}, {1, 1}, 0.6f));
  for (float z : {-1.07f, 1.07f}) bed.Append(Box({0, 1.0f, z}, {1.3f, 0.36f, 0.06f}, {1, 1}, 0.6f));
  m.Root.Add(Node::Part("Bed", {}, bed, "Wood"));
  MeshData shafts;
  for (float x : {-0.45f, 0.45f})
    shafts.Append(Box({x, 0.0f, 0.0f}, {0.07f, 0.07f, 2.0f}).Transform({x * 0.0f, 0.5f, 1.95f}, {14, 0, 0}));
  shafts.Append(Box({0, 0.72f, 0}, {1.5f, 0.08f, 0.08f}));
  m.Root.Add(Node::Part("Shafts", {}, shafts, "DarkWood"));
  MeshData wheels;
  for (float x : {-0.78f, 0.78f}) {
    wheels.Append(Cylinder({0, -0.05f, 0}, 0.55f, 0.55f, 0.1f, 10).Transform({x, 0.55f, 0}, {0, 0, 90}));
    wheels.Append(Cylinder({0, -0.09f, 0}, 0.12f, 0.12f, 0.18f, 6).Transform({x, 0.55f, 0}, {0, 0, 90}));
  }
  m.Root.Add(Node::Part("Wheels", {}, wheels, "Log"));
  MeshData load = Box({0, 1.12f, -0.2f}, {1.1f, 0.55f, 1.5f}, {0.8f, 0.8f});
  m.Root.Add(Node::Part("Load", {}, load, "Straw"));
  return m;
}

ArtModel Banner(bool red) {
  ArtModel m = Piece(red ? "Art/Scenery/BannerRed" : "Art/Scenery/BannerBlue");
  MeshData pole = Cylinder({0, 0, 0}, 0.07f, 0.05f, 4.4f, 6);
  pole.Append(Box({0, 4.0f, 0}, {1.15f, 0.07f, 0.07f}));
  m.Root.Add(Node::Part("Pole", {}, pole, "DarkWood"));
  MeshData cloth;
  const float w = 0.5f, top = 3.95f, bottom = 2.3f;
  for (float z : {-0.02f, 0.02f}) {
    const glm::vec3 out(0, 0, z < 0 ? -1.0f : 1.0f);
    cloth.Quad({-w, top, z}, {w, top, z}, {w, bottom, z}, {-w, bottom, z}, out);
    cloth.Triangle({-w, bottom, z}, {w, bottom, z}, {0, bottom - 0.45f, z}, out);
  }
  m.Root.Add(Node::Part("Cloth", {}, cloth, red ? "BannerRed" : "BannerBlue"));
  m.Root.Add(Node::Part("Finial", {}, Ball({0, 4.5f, 0}, {0.1f, 0.12f, 0.1f}, 3, 6), "Gold"));
  return m;
}

// Four metres of sharpened logs with a rail behind them.
ArtModel Palisade() {
  ArtModel m = Piece("Art/Scenery/Palisade");
  MeshData logs, points;
  for (int i = 0; i < 9; ++i) {
    const float x = -2.0f + 0.22f + i * 0.445f;
    const float h = 2.5f + 0.35f * Hash(i, 7.0f);
    logs.Append(Cylinder({x, 0, 0}, 0.23f, 0.21f, h, 7));
    points.Append(Cylinder({x, h, 0}, 0.21f, 0.0f, 0.45f, 7));
  }
  m.Root.Add(Node::Part("Logs", {}, logs, "Log"));
  m.Root.Add(Node::Part("Points", {}, points, "Wood"));
  MeshData rails = Box({0, 0.9f, -0.28f}, {4.0f, 0.16f, 0.1f});
  rails.Append(Box({0, 2.0f, -0.28f}, {4.0f, 0.16f, 0.1f}));
  m.Root.Add(Node::Part("Rails", {}, rails, "DarkWood"));
  return m;
}

// A plank bridge along z, ten metres long, three wide; its deck stands a step above the banks.
ArtModel Bridge() {
  ArtModel m = Piece("Art/Scenery/Bridge");
  MeshData deck;
  for (int i = 0; i < 20; ++i)
    deck.Append(Box({0, 0.3f, -4.75f + i * 0.5f}, {3.0f, 0.1f, 0.46f}, {1, 1}, 0.5f));
  m.Root.Add(Node::Part("Deck", {}, deck, "Wood"));
  MeshData frame;
  for (float x : {-1.45f, 1.45f}) {
    frame.Append(Box({x, 0.2f, 0}, {0.2f, 0.2f, 10.0f}));
    frame.Append(Box({x, 1.25f, 0}, {0.1f, 0.1f, 10.0f}));
    for (int i = 0; i < 6; ++i) frame.Append(Box({x, 0.4f, -5.0f + i * 2.0f}, {0.14f, 1.9f, 0.14f}));
  }
  m.Root.Add(Node::Part("Frame", {}, frame, "DarkWood"));
  return m;
}

ArtModel Campfire() {
  ArtModel m = Piece("Art/Scenery/Campfire");
  MeshData stones;
  for (int i = 0; i < 9; ++i) {
    const float a = 2.0f * Pi * i / 9;
    stones.Append(Ball({std::sin(a) * 0.7f, 0.08f, std::cos(a) * 0.7f}, {0.17f, 0.13f, 0.15f}, 3, 5));
  }
  m.Root.Add(Node::Part("Stones", {}, stones, "Stone"));
  MeshData logs;
  for (int i = 0; i < 3; ++i)
    logs.Append(Cylinder({0, -0.45f, 0}, 0.08f, 0.08f, 0.9f, 6).Transform({0, 0.14f, 0}, {80, 60.0f * i, 0}));
  m.Root.Add(Node::Part("Logs", {}, logs, "Log"));
  m.Root.Add(Node::Part("Embers", {}, Ball({0, 0.08f, 0}, {0.3f, 0.08f, 0.3f}, 3, 6), "Ember"));
  return m;
}

// Template helpers (the same shapes as the rest of the kit's templates).
json V(glm::vec3 v) { return {v.x, v.y, v.z}; }
json Model(const std::string& path) { return {{"type", "Engine.ModelInstance"}, {"Model", path}}; }
// A box collider with its surface material (impact effects, glancing arrows).
json Collider(glm::vec3 centre, glm::vec3 size, const char* material) {
  return {{"type", "Engine.BoxCollider"}, {"Center", V(centre)}, {"Size", V(size)}, {"Material", material}};
}
json Navigation() { return {{"type", "Engine.NavigationStatic"}}; }
JsonAsset Template(const std::string& name, json components, json children = json::array()) {
  json object = {{"name", name}, {"components", components}};
  if (!children.empty()) object["children"] = children;
  return {"Art/Templates/" + name, {{"object", object}}};
}

// A height field's collider: the same grid and diagonals as its mesh.
json HeightCollider(float (*height)(float, float)) {
  json vertices = json::array(), indices = json::array();
  const int n = GroundCells;
  const float step = GroundSize / n, half = GroundSize * 0.5f;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const float x = -half + i * step, z = -half + j * step;
      vertices.push_back({x, height(x, z), z});
    }
  auto at = [&](int i, int j) { return i * (n + 1) + j; };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if ((i + j) % 2 == 0) {
        for (int k : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
          indices.push_back(k);
      } else {
        for (int k : {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)})
          indices.push_back(k);
      }
    }
  return {{"type", "Engine.MeshCollider"}, {"Vertices", vertices}, {"Indices", indices}};
}

// The hills' collider: the near rings of their land, triangle for triangle as drawn, so an arrow
// shot over the yard sticks in the slope it falls on instead of dropping through the world.
json HillCollider() {
  json vertices = json::array(), indices = json::array();
  for (int i = 0; i < HillSegments; ++i)
    for (int j = 0; j <= HillColliderRings; ++j) {
      const glm::vec3 p = HillPoint(i, j);
      vertices.push_back({p.x, p.y, p.z});
    }
  const int n = HillColliderRings + 1;
  auto at = [&](int i, int j) { return (i % HillSegments) * n + j; };
  for (int i = 0; i < HillSegments; ++i)
    for (int j = 0; j < HillColliderRings; ++j)
      for (int k : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
        indices.push_back(k);
  return {
      {"type", "Engine.MeshCollider"}, {"Vertices", vertices}, {"Indices", indices}, {"Material", "Earth"}};
}
} // namespace

std::vector<ArtModel> Dressing() {
  return {FordGround(), Water(),       Hills(),    Haystack(), Cart(),
          Banner(true), Banner(false), Palisade(), Bridge(),   Campfire()};
}

std::vector<JsonAsset> DressingTemplates() {
  std::vector<JsonAsset> out;
  out.push_back(Template("GroundFord",
                         {Model("Art/Scenery/GroundFord"), HeightCollider(&GroundFordHeight), Navigation()}));
  out.push_back(Template("Water", {Model("Art/Scenery/Water")}));
  out.push_back(Template("Hills", {Model("Art/Scenery/Hills"), HillCollider()}));
  out.push_back(Template(
      "Haystack", {Model("Art/Scenery/Haystack"), Collider({0, 0.8f, 0}, {1.9f, 1.6f, 1.9f}, "Cloth")}));
  out.push_back(
      Template("Cart", {Model("Art/Scenery/Cart"), Collider({0, 0.7f, 0.5f}, {1.7f, 1.4f, 3.4f}, "Wood")}));
  for (const char* banner : {"BannerRed", "BannerBlue"})
    out.push_back(Template(banner, {Model(std::string("Art/Scenery/") + banner),
                                    Collider({0, 2.2f, 0}, {0.2f, 4.4f, 0.2f}, "Wood")}));
  out.push_back(
      Template("Palisade", {Model("Art/Scenery/Palisade"),
                            Collider({0, 1.45f, -0.1f}, {4.0f, 2.9f, 0.6f}, "Wood"), Navigation()}));
  // Soldiers cross on the deck; the rails keep them on it.
  out.push_back(
      Template("Bridge", {Model("Art/Scenery/Bridge"), Collider({0, 0.2f, 0}, {3.0f, 0.3f, 10.0f}, "Wood"),
                          Collider({-1.45f, 0.8f, 0}, {0.2f, 1.0f, 10.0f}, "Wood"),
                          Collider({1.45f, 0.8f, 0}, {0.2f, 1.0f, 10.0f}, "Wood"), Navigation()}));
  out.push_back(Template(
      "Campfire", {Model("Art/Scenery/Campfire"), Collider({0, 0.15f, 0}, {1.7f, 0.3f, 1.7f}, "Stone")},
      {{{"name", "Fire"},
        {"position", {0, 0.2, 0}},
        {"components",
         {{{"type", "Engine.ParticleEmitter"},
           {"Rate", 36},
           {"Lifetime", 0.8},
           {"Speed", 0.8},
           {"StartSize", 0.5},
           {"EndSize", 0.15},
           {"Spread", 14},
           {"MaxParticles", 60},
           {"StartColor", "#FFC050"},
           {"EndColor", "#E0300000"}},
          {{"type", "Engine.Light"},
           {"Type", "Point"},
           {"Color", "#FFB060"},
           {"Intensity", 1.8},
           {"Range", 7.0}}}}}}));
  return out;
}

} // namespace ArtGen
