// The scenery kit: ground with gentle height, castle walls and towers, stairs, rocks, trees,
// fences and a village house.
#include "tools/artgen/Kit.h"

#include <algorithm>
#include <cmath>

namespace ArtGen {

float GroundHeight(float x, float z) {
  // Low rolling hills that flatten towards the middle, where the play happens.
  const float r = std::sqrt(x * x + z * z);
  const float hills =
      0.6f * std::sin(x * 0.11f + 1.3f) * std::cos(z * 0.09f) + 0.35f * std::sin((x + z) * 0.21f);
  // Nothing is added within 22 of the centre; beyond that the land climbs 0.06 per unit, so a
  // point 40 out gains 1.08.
  const float rise = std::max(0.0f, r - 22.0f) * 0.06f;
  // The hills fade in between radius 12 and 26. Inside 12 the factor is 0 and the ground is level
  // at 0; at 19 the hills count half.
  const float flat = std::clamp((r - 12.0f) / 14.0f, 0.0f, 1.0f);
  return hills * flat + rise;
}

namespace {

// Separate from the props' palette even where names match: Stone has another shade here, and a
// change in one does not reach the other.
std::map<std::string, Paint> ScenePaints() {
  return {
      {"Grass", {"#7FA552", false, "Art/Textures/Ground"}},
      {"Stone", {"#9A968E", false, "Art/Textures/Stone"}},
      {"StoneDark", {"#75726C", false, "Art/Textures/Stone"}},
      {"Rock", {"#8C8A84"}},
      {"RockMoss", {"#6F8050"}},
      {"Bark", {"#6B4A2E"}},
      {"Leaves", {"#4E8A3A"}},
      {"LeavesLight", {"#6FA846"}},
      {"Pine", {"#2F6B45"}},
      {"Wood", {"#A87444", false, "Art/Textures/Wood"}},
      {"DarkWood", {"#6E4A2C", false, "Art/Textures/Wood"}},
      {"Plaster", {"#E9DFC8"}},
      {"Roof", {"#A4473A"}},
      {"RoofDark", {"#7E3329"}},
      {"Window", {"#2D3A48"}},
  };
}

ArtModel Piece(const std::string& path) {
  ArtModel m;
  m.Path = path;
  m.Materials = ScenePaints();
  m.Root.Name = path.substr(path.rfind('/') + 1);
  return m;
}

// Deterministic jitter for natural shapes: the same input always bends the same way.
float Hash(glm::vec3 p) {
  const float h = std::sin(glm::dot(p, glm::vec3(12.9898f, 78.233f, 37.719f))) * 43758.5453f;
  return h - std::floor(h);
}

// Pushes each corner in or out by up to half of amount, along the line from the mesh's origin and
// not from the shape's own centre. A tree crown centred at y 3 therefore shifts mostly up and
// down.
MeshData Lumpy(MeshData m, float amount) {
  for (glm::vec3& p : m.Positions) {
    // Facets do not share vertices, so one corner is stored several times. Rounding to hundredths
    // lets the copies get the same key despite small float differences; with different offsets the
    // surface would crack open.
    const glm::vec3 key = glm::round(p * 100.0f) / 100.0f;
    // The small y term keeps normalize from dividing by zero for a corner at the origin.
    p += glm::normalize(p + glm::vec3(0, 0.001f, 0)) * (Hash(key) - 0.5f) * amount;
  }
  // Facets keep flat normals: recompute each triangle's.
  for (size_t i = 0; i + 2 < m.Indices.size(); i += 3) {
    const glm::vec3 a = m.Positions[m.Indices[i]], b = m.Positions[m.Indices[i + 1]],
                    c = m.Positions[m.Indices[i + 2]];
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    // Overwriting works because each vertex belongs to one triangle. It has to wait until all the
    // corners have moved, and it relies on the outward winding that Triangle gave them.
    for (int k = 0; k < 3; ++k) m.Normals[m.Indices[i + k]] = n;
  }
  return m;
}

// A size of 80 over 32 cells samples GroundHeight every 2.5 units. Between samples the facets are
// flat, so the drawn surface can differ a little from what GroundHeight returns there.
ArtModel Ground() {
  ArtModel m = Piece("Art/Scenery/Ground");
  m.Root.Add(Node::Part("Surface", {}, Terrain(GroundSize, GroundCells, &GroundHeight, 0.25f), "Grass"));
  return m;
}

MeshData Crenellations(float length, float y, float depth, float z) {
  MeshData m;
  // Cells are 0.8 wide and a partial one at the end is dropped; every second cell gets a block,
  // starting with the first. A length of 4 gives 5 cells, with blocks at x -1.6, 0 and 1.6.
  const int count = static_cast<int>(length / 0.8f);
  for (int i = 0; i < count; ++i) {
    const float x = -length * 0.5f + 0.4f + i * 0.8f;
    if (i % 2 == 0) m.Append(Box({x, y + 0.3f, z}, {0.5f, 0.6f, depth}, {1, 1}, 0.5f));
  }
  return m;
}

ArtModel Wall() {
  ArtModel m = Piece("Art/Scenery/CastleWall");
  MeshData wall = Box({0, 1.5f, 0}, {4.0f, 3.0f, 1.0f}, {1, 1}, 0.5f);
  wall.Append(Crenellations(4.0f, 3.0f, 0.3f, -0.35f));
  m.Root.Add(Node::Part("Wall", {}, wall, "Stone"));
  m.Root.Add(Node::Part("Plinth", {}, Box({0, 0.2f, 0}, {4.05f, 0.4f, 1.15f}, {1, 1}, 0.5f), "StoneDark"));
  return m;
}

ArtModel Tower() {
  ArtModel m = Piece("Art/Scenery/Tower");
  m.Root.Add(Node::Part("Body", {}, Cylinder({0, 0, 0}, 2.2f, 2.0f, 6.0f, 8, 0.5f), "Stone"));
  MeshData top = Cylinder({0, 6.0f, 0}, 2.35f, 2.35f, 0.5f, 8, 0.5f);
  for (int i = 0; i < 8; ++i) {
    // An eighth of a turn per block plus about a sixteenth, which centres the blocks on the
    // cylinder's eight facets and not on its corners.
    const float a = i * 0.785398f + 0.39f;
    top.Append(Box({std::sin(a) * 2.1f, 6.8f, std::cos(a) * 2.1f}, {0.7f, 0.6f, 0.35f}, {1, 1}, 0.5f)
                   .Transform({0, 0, 0}, {0, 0, 0}));
  }
  m.Root.Add(Node::Part("Battlement", {}, top, "StoneDark"));
  m.Root.Add(Node::Part("Roof", {}, Cylinder({0, 6.5f, 0}, 1.7f, 0.0f, 2.6f, 8), "Roof"));
  m.Root.Add(Node::Part("Slit", {}, Box({0, 3.6f, 2.07f}, {0.18f, 0.9f, 0.1f}), "Window"));
  return m;
}

ArtModel Stairs() {
  ArtModel m = Piece("Art/Scenery/Stairs");
  MeshData steps;
  // Each step is a solid block from the ground up, so its centre lies at half its height: the last
  // is 1.2 high and centred at y 0.6.
  for (int i = 0; i < 6; ++i)
    steps.Append(Box({0, (i + 1) * 0.1f, i * 0.3f}, {2.0f, (i + 1) * 0.2f, 0.3f}, {1, 1}, 0.5f));
  m.Root.Add(Node::Part("Steps", {}, steps, "Stone"));
  return m;
}

ArtModel Rock(int variant) {
  ArtModel m = Piece("Art/Scenery/Rock" + std::to_string(variant + 1));
  // variant indexes this array unchecked, so it must be 0 to 2. The asset name counts from 1:
  // Rock(0) is Rock1.
  const glm::vec3 radii[] = {{0.9f, 0.6f, 0.8f}, {1.4f, 1.0f, 1.1f}, {0.5f, 0.35f, 0.55f}};
  MeshData rock =
      Lumpy(Ball({0, radii[variant].y * 0.6f, 0}, radii[variant], 4, 6), 0.35f * radii[variant].x);
  m.Root.Add(Node::Part("Stone", {}, rock, variant == 1 ? "RockMoss" : "Rock"));
  return m;
}

ArtModel Tree(bool pine) {
  ArtModel m = Piece(pine ? "Art/Scenery/PineTree" : "Art/Scenery/Tree");
  m.Root.Add(Node::Part("Trunk", {}, Cylinder({0, 0, 0}, 0.22f, 0.14f, pine ? 1.6f : 2.2f, 6), "Bark"));
  if (pine) {
    MeshData crown;
    // The cones start at y 1.2, 2.3 and 3.4 and are 1.8 high, so each overlaps the one below by
    // 0.7, and the lowest hides the trunk's top at 1.6.
    for (int i = 0; i < 3; ++i)
      crown.Append(Cylinder({0, 1.2f + i * 1.1f, 0}, 1.5f - i * 0.4f, 0.0f, 1.8f, 7));
    m.Root.Add(Node::Part("Crown", {}, crown, "Pine"));
  } else {
    m.Root.Add(Node::Part("Crown", {}, Lumpy(Ball({0, 3.0f, 0}, {1.5f, 1.3f, 1.5f}, 4, 7), 0.4f), "Leaves"));
    m.Root.Add(Node::Part("Tuft", {}, Lumpy(Ball({0.7f, 3.6f, 0.3f}, {0.8f, 0.7f, 0.8f}, 3, 6), 0.2f),
                          "LeavesLight"));
  }
  return m;
}

ArtModel Fence() {
  ArtModel m = Piece("Art/Scenery/Fence");
  MeshData posts;
  for (float x : {-1.5f, 0.0f, 1.5f}) posts.Append(Box({x, 0.55f, 0}, {0.12f, 1.1f, 0.12f}, {0.8f, 0.8f}));
  m.Root.Add(Node::Part("Posts", {}, posts, "DarkWood"));
  MeshData rails = Box({0, 0.45f, 0.08f}, {3.1f, 0.1f, 0.05f}, {1, 1}, 0.6f);
  rails.Append(Box({0, 0.85f, 0.08f}, {3.1f, 0.1f, 0.05f}, {1, 1}, 0.6f));
  m.Root.Add(Node::Part("Rails", {}, rails, "Wood"));
  return m;
}

ArtModel House() {
  ArtModel m = Piece("Art/Scenery/House");
  m.Root.Add(Node::Part("Walls", {}, Box({0, 1.4f, 0}, {5.0f, 2.8f, 4.0f}), "Plaster"));
  MeshData beams;
  for (float x : {-2.45f, 2.45f})
    for (float z : {-1.95f, 1.95f}) beams.Append(Box({x, 1.4f, z}, {0.18f, 2.8f, 0.18f}));
  beams.Append(Box({0, 2.75f, -2.02f}, {5.1f, 0.16f, 0.1f}));
  beams.Append(Box({0, 2.75f, 2.02f}, {5.1f, 0.16f, 0.1f}));
  beams.Append(Box({0, 1.4f, -2.02f}, {0.14f, 2.8f, 0.08f}).Transform({0, 0, 0}, {0, 0, 0}));
  m.Root.Add(Node::Part("Timbers", {}, beams, "DarkWood"));
  MeshData roof;
  // The eaves lie at y 2.6 and the ridge at 4.6. Above the wall edge at x 2.5 the roof is at about
  // 2.88, just over the gables' lower corners at 2.8, and it clears their peak by 0.1. Changing
  // one of these sizes can push the gables through the roof.
  const float w = 2.9f, d = 2.4f, h = 2.8f, top = 4.6f;
  roof.Quad({-w, h - 0.2f, -d}, {-w, h - 0.2f, d}, {0, top, d}, {0, top, -d}, {-1, 1.2f, 0});
  roof.Quad({w, h - 0.2f, -d}, {0, top, -d}, {0, top, d}, {w, h - 0.2f, d}, {1, 1.2f, 0});
  m.Root.Add(Node::Part("Roof", {}, roof, "Roof"));
  MeshData gables;
  gables.Triangle({-2.5f, 2.8f, -2.0f}, {2.5f, 2.8f, -2.0f}, {0, 4.5f, -2.0f}, {0, 0, -1});
  gables.Triangle({-2.5f, 2.8f, 2.0f}, {2.5f, 2.8f, 2.0f}, {0, 4.5f, 2.0f}, {0, 0, 1});
  m.Root.Add(Node::Part("Gables", {}, gables, "Plaster"));
  m.Root.Add(Node::Part("Door", {}, Box({0.9f, 1.0f, -2.03f}, {0.9f, 2.0f, 0.06f}, {1, 1}, 0.8f), "Wood"));
  MeshData windows = Box({-1.2f, 1.6f, -2.03f}, {0.8f, 0.7f, 0.05f});
  windows.Append(Box({-2.53f, 1.6f, 0}, {0.05f, 0.7f, 0.8f}));
  windows.Append(Box({2.53f, 1.6f, 0}, {0.05f, 0.7f, 0.8f}));
  m.Root.Add(Node::Part("Windows", {}, windows, "Window"));
  m.Root.Add(
      Node::Part("Chimney", {}, Box({-1.4f, 4.2f, 1.0f}, {0.5f, 1.4f, 0.5f}, {1, 1}, 0.5f), "StoneDark"));
  return m;
}

} // namespace

std::vector<ArtModel> Scenery() {
  return {Ground(), Wall(),      Tower(),    Stairs(), Rock(0), Rock(1),
          Rock(2),  Tree(false), Tree(true), Fence(),  House()};
}

} // namespace ArtGen
