// Arrows and the props levels are dressed with. Parts that something moves or swaps are top-level
// nodes the templates turn into objects of their own: Intact/Broken (breakable things), Hinge
// (dummy, door), Face (target), Jaws (trap), Rotor (windmill).
#include "tools/artgen/Kit.h"

#include <cmath>

namespace ArtGen {

namespace {

// Each prop and arrow gets its own copy of this palette, and the keys are the names that parts
// pass as their material. A single value means no glow and no picture; a picture is the third
// value, so false has to be written before it.
std::map<std::string, Paint> PropPaints() {
  return {
      {"Wood", {"#A87444", false, "Art/Textures/Wood"}},
      {"DarkWood", {"#6E4A2C", false, "Art/Textures/Wood"}},
      {"Plank", {"#B98A55", false, "Art/Textures/Wood"}},
      {"Metal", {"#A9B1B9"}},
      {"DarkMetal", {"#4C525A"}},
      {"Iron", {"#3A3D42"}},
      {"Red", {"#C4352B"}},
      {"Hazard", {"#E8C33A"}},
      {"Clay", {"#C8794A"}},
      {"ClayDark", {"#8E4E2C"}},
      {"Cloth", {"#E6DCC2", false, "Art/Textures/Cloth"}},
      {"ClothStripe", {"#B8463A", false, "Art/Textures/Cloth"}},
      {"Straw", {"#D9B65E"}},
      {"Sack", {"#BFA77E", false, "Art/Textures/Cloth"}},
      {"White", {"#F2F0EA"}},
      {"TargetRed", {"#D23A30"}},
      {"TargetBlue", {"#2F6DB5"}},
      {"TargetGold", {"#F1C84B"}},
      {"TargetBlack", {"#2A2A2A"}},
      {"Flame", {"#FFB040", true}},
      {"Wax", {"#F1E6C8"}},
      {"Feather", {"#F3F1EA"}},
      {"FireTip", {"#FF7A1E", true}},
      {"Stone", {"#8E8C86", false, "Art/Textures/Stone"}},
  };
}

// Starts a model with the palette and a root named after the last path segment: "Art/Props/Crate"
// gives "Crate". A path without a slash is used whole, because npos + 1 wraps to 0.
ArtModel Prop(const std::string& path) {
  ArtModel m;
  m.Path = path;
  m.Materials = PropPaints();
  m.Root.Name = path.substr(path.rfind('/') + 1);
  return m;
}

// An arrow along +z, its nock at the origin: shaft, head and three feathers.
ArtModel Arrow(const std::string& name, float shaftRadius, const std::string& shaft,
               const std::string& headPaint, float headLength, float headRadius, bool blunt) {
  ArtModel m = Prop("Art/Arrows/" + name);
  // Cylinder builds upwards along +y, and a pitch of 90 degrees turns +y into +z, so the shaft
  // runs from z 0 to 0.75.
  m.Root.Add(Node::Part(
      "Shaft", {}, Cylinder({0, 0, 0}, shaftRadius, shaftRadius, 0.75f, 6).Transform({0, 0, 0}, {90, 0, 0}),
      shaft));
  // The head starts where the shaft ends, so a length of 0.08 puts the tip at 0.83. A top radius
  // of 0 makes a four-sided point, while the blunt head keeps 80% of its radius.
  MeshData head = blunt ? Cylinder({0, 0.75f, 0}, headRadius, headRadius * 0.8f, headLength, 8)
                        : Cylinder({0, 0.75f, 0}, headRadius, 0.0f, headLength, 4);
  m.Root.Add(Node::Part("Head", {}, head.Transform({0, 0, 0}, {90, 0, 0}), headPaint));
  MeshData feathers;
  // One upright vane is copied at rolls of 0, 120 and 240 degrees. It spans 0.01 to 0.06 from the
  // axis, and its outer edge is narrowed to 60% of the length.
  for (int i = 0; i < 3; ++i)
    feathers.Append(Box({0, 0.035f, 0.08f}, {0.004f, 0.05f, 0.14f}, {1.0f, 0.6f})
                        .Transform({0, 0, 0}, {0, 0, 120.0f * i}));
  m.Root.Add(Node::Part("Fletching", {}, feathers, "Feather"));
  return m;
}

ArtModel Barrel() {
  ArtModel m = Prop("Art/Props/ExplosiveBarrel");
  // Intact must be filled before Broken is added: Add returns a reference into the root's child
  // vector, and the next push_back there may move the nodes and leave the reference dangling. The
  // other breakable props keep the same order.
  Node& intact = m.Root.Add(Node::Pivot("Intact"));
  MeshData body = Cylinder({0, 0, 0}, 0.32f, 0.36f, 0.45f, 10);
  body.Append(Cylinder({0, 0.45f, 0}, 0.36f, 0.32f, 0.45f, 10));
  intact.Add(Node::Part("Body", {}, body, "Red"));
  // Bands and stripe use the body's ten sides with slightly larger radii, so they stay outside it.
  // At y 0.12 the body's radius is about 0.331 and the band's 0.345.
  MeshData bands = Cylinder({0, 0.12f, 0}, 0.345f, 0.35f, 0.06f, 10);
  bands.Append(Cylinder({0, 0.72f, 0}, 0.35f, 0.345f, 0.06f, 10));
  intact.Add(Node::Part("Bands", {}, bands, "Iron"));
  intact.Add(Node::Part("Stripe", {}, Cylinder({0, 0.4f, 0}, 0.362f, 0.362f, 0.1f, 10), "Hazard"));
  Node& broken = m.Root.Add(Node::Pivot("Broken"));
  for (int i = 0; i < 5; ++i) {
    // 1.256 radians is about a fifth of a turn, which spreads the five shards evenly on a circle
    // of radius 0.5.
    const float a = i * 1.256f;
    broken.Add(Node::Part("Shard" + std::to_string(i), {std::sin(a) * 0.5f, 0.05f, std::cos(a) * 0.5f},
                          Box({0, 0, 0}, {0.22f, 0.06f, 0.3f}), i % 2 ? "Red" : "Iron",
                          {5.0f * i, 70.0f * i, 12}));
  }
  return m;
}

ArtModel Crate() {
  ArtModel m = Prop("Art/Props/Crate");
  Node& intact = m.Root.Add(Node::Pivot("Intact"));
  intact.Add(Node::Part("Box", {}, Box({0, 0.4f, 0}, {0.8f, 0.8f, 0.8f}, {1, 1}, 1.2f), "Plank"));
  MeshData frame;
  for (float y : {0.04f, 0.76f})
    for (float s : {-1.0f, 1.0f}) {
      frame.Append(Box({0, y, s * 0.4f}, {0.84f, 0.08f, 0.04f}));
      frame.Append(Box({s * 0.4f, y, 0}, {0.04f, 0.08f, 0.84f}));
    }
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) frame.Append(Box({sx * 0.4f, 0.4f, sz * 0.4f}, {0.08f, 0.8f, 0.08f}));
  frame.Append(Box({0, 0.4f, -0.41f}, {0.06f, 1.05f, 0.02f}).Transform({0, 0, 0}, {0, 0, 0}));
  intact.Add(Node::Part("Frame", {}, frame, "DarkWood"));
  Node& broken = m.Root.Add(Node::Pivot("Broken"));
  // Integer division matters here: i % 3 picks the column and i / 3 the row, and the second row
  // lies 0.05 higher. Plank 4 lands at x 0, y 0.08, z 0.25.
  for (int i = 0; i < 6; ++i)
    broken.Add(Node::Part("Plank" + std::to_string(i),
                          {(i % 3 - 1) * 0.35f, 0.03f + 0.05f * (i / 3), (i / 3 - 0.5f) * 0.5f},
                          Box({0, 0, 0}, {0.75f, 0.05f, 0.16f}), "Plank", {0, 25.0f * i, 4.0f * i}));
  return m;
}

ArtModel Gate() {
  ArtModel m = Prop("Art/Props/Gate");
  // The stone frame hangs on the root and not under Intact, so it stays when the gate breaks. The
  // posts' inner edges at x -1.5 and 1.5 leave an opening 3 wide for the planks.
  MeshData posts = Box({-1.7f, 1.6f, 0}, {0.4f, 3.2f, 0.4f}, {1, 1}, 0.5f);
  posts.Append(Box({1.7f, 1.6f, 0}, {0.4f, 3.2f, 0.4f}, {1, 1}, 0.5f));
  posts.Append(Box({0, 3.35f, 0}, {3.8f, 0.3f, 0.45f}, {1, 1}, 0.5f));
  m.Root.Add(Node::Part("Posts", {}, posts, "Stone"));
  Node& intact = m.Root.Add(Node::Pivot("Intact"));
  MeshData planks;
  for (int i = 0; i < 6; ++i)
    planks.Append(Box({-1.25f + i * 0.5f, 1.55f, 0}, {0.46f, 3.0f, 0.12f}, {1, 1}, 0.8f));
  intact.Add(Node::Part("Planks", {}, planks, "Wood"));
  MeshData straps = Box({0, 0.6f, -0.08f}, {3.0f, 0.14f, 0.04f});
  straps.Append(Box({0, 2.5f, -0.08f}, {3.0f, 0.14f, 0.04f}));
  intact.Add(Node::Part("Straps", {}, straps, "Iron"));
  Node& broken = m.Root.Add(Node::Pivot("Broken"));
  for (int i = 0; i < 6; ++i) {
    // The sign alternates while the angle grows, so the headings are -20, 32, -44, 56, -68 and 80
    // degrees. The pieces are all centred on the -z side of the gate.
    const float tilt = (i % 2 ? 1.0f : -1.0f) * (20.0f + 12.0f * i);
    broken.Add(Node::Part(
        "Piece" + std::to_string(i), {-1.25f + i * 0.5f, 0.12f + (i % 3) * 0.12f, -0.6f - (i % 2) * 0.5f},
        Box({0, 0, 0}, {0.46f, 0.12f, 1.2f + 0.25f * (i % 3)}, {1, 1}, 0.8f), "Wood", {0, tilt, 6.0f * i}));
  }
  return m;
}

ArtModel Vase() {
  ArtModel m = Prop("Art/Props/Vase");
  Node& intact = m.Root.Add(Node::Pivot("Intact"));
  // Each section starts at the radius and height where the one below ended, so the outline has no
  // step; a joint has to be changed in both calls.
  MeshData body = Cylinder({0, 0, 0}, 0.14f, 0.26f, 0.3f, 9);
  body.Append(Cylinder({0, 0.3f, 0}, 0.26f, 0.1f, 0.3f, 9));
  body.Append(Cylinder({0, 0.6f, 0}, 0.1f, 0.15f, 0.12f, 9));
  intact.Add(Node::Part("Body", {}, body, "Clay"));
  intact.Add(Node::Part("Band", {}, Cylinder({0, 0.28f, 0}, 0.262f, 0.262f, 0.06f, 9), "ClayDark"));
  Node& broken = m.Root.Add(Node::Pivot("Broken"));
  for (int i = 0; i < 5; ++i)
    broken.Add(Node::Part(
        "Shard" + std::to_string(i), {std::sin(i * 1.3f) * 0.3f, 0.03f, std::cos(i * 1.3f) * 0.3f},
        Box({0, 0, 0}, {0.18f, 0.04f, 0.14f}, {0.6f, 0.6f}), i % 2 ? "Clay" : "ClayDark", {0, i * 50.0f, 8}));
  return m;
}

ArtModel Bench() {
  ArtModel m = Prop("Art/Props/Bench");
  MeshData wood = Box({0, 0.45f, 0}, {1.6f, 0.08f, 0.38f}, {1, 1}, 0.8f);
  // The legs reach y 0.42, a little into the seat whose underside is at 0.41, so no gap shows.
  for (float x : {-0.65f, 0.65f}) wood.Append(Box({x, 0.21f, 0}, {0.08f, 0.42f, 0.32f}));
  wood.Append(Box({0, 0.15f, 0}, {1.3f, 0.06f, 0.06f}));
  m.Root.Add(Node::Part("Seat", {}, wood, "Wood"));
  return m;
}

ArtModel Tent() {
  ArtModel m = Prop("Art/Props/Tent");
  MeshData cloth;
  // A ridge tent: two sloping sheets and two triangular ends with a door flap.
  const glm::vec3 a(-1.3f, 0, -1.6f), b(1.3f, 0, -1.6f), c(1.3f, 0, 1.6f), d(-1.3f, 0, 1.6f);
  const glm::vec3 r0(0, 2.0f, -1.7f), r1(0, 2.0f, 1.7f);
  cloth.Quad(a, r0, r1, d, {-1, 0.6f, 0}, 0.7f);
  cloth.Quad(b, c, r1, r0, {1, 0.6f, 0}, 0.7f);
  cloth.Triangle(a, b, r0, {0, 0, -1}, 0.7f);
  cloth.Triangle(d, c, r1, {0, 0, 1}, 0.7f);
  m.Root.Add(Node::Part("Cloth", {}, cloth, "Cloth"));
  MeshData stripe;
  // The flap follows the leaning end: it starts about 0.02 in front of the sheet at the bottom and
  // meets it at y 1.6, where the sheet has reached z 1.68.
  stripe.Quad({-0.5f, 0.02f, 1.62f}, {0.5f, 0.02f, 1.62f}, {0.06f, 1.6f, 1.68f}, {-0.06f, 1.6f, 1.68f},
              {0, 0, 1});
  m.Root.Add(Node::Part("Door", {}, stripe, "ClothStripe"));
  MeshData poles = Cylinder({0, 0, -1.7f}, 0.04f, 0.04f, 2.2f, 5);
  poles.Append(Cylinder({0, 0, 1.7f}, 0.04f, 0.04f, 2.2f, 5));
  m.Root.Add(Node::Part("Poles", {}, poles, "DarkWood"));
  return m;
}

ArtModel Floor() {
  ArtModel m = Prop("Art/Props/WoodenFloor");
  MeshData boards;
  // Eight boards at a pitch of 0.5 fill a 4 by 4 square with gaps of 0.02 between them.
  for (int i = 0; i < 8; ++i)
    boards.Append(Box({-1.75f + i * 0.5f, 0.05f, 0}, {0.48f, 0.1f, 4.0f}, {1, 1}, 0.5f));
  m.Root.Add(Node::Part("Boards", {}, boards, "Plank"));
  MeshData beams = Box({0, 0.11f, -1.8f}, {4.0f, 0.04f, 0.12f});
  beams.Append(Box({0, 0.11f, 1.8f}, {4.0f, 0.04f, 0.12f}));
  m.Root.Add(Node::Part("Battens", {}, beams, "DarkWood"));
  return m;
}

ArtModel Dummy() {
  ArtModel m = Prop("Art/Props/PracticeDummy");
  m.Root.Add(Node::Part("Base", {}, Box({0, 0.06f, 0}, {0.7f, 0.12f, 0.7f}), "DarkWood"));
  // Everything above the hinge tips over when the dummy falls back (the hinge turns about x).
  Node& hinge = m.Root.Add(Node::Pivot("Hinge", {0, 0.12f, 0}));
  // Children of the hinge are measured from it, not from the ground: the head at y 1.55 ends up at
  // 1.67. Base hangs on the root, so it does not tip.
  hinge.Add(Node::Part("Post", {}, Cylinder({0, 0, 0}, 0.05f, 0.05f, 1.7f, 6), "Wood"));
  hinge.Add(Node::Part("Body", {}, Cylinder({0, 0.7f, 0}, 0.2f, 0.24f, 0.65f, 8), "Sack"));
  // Transform rotates before it offsets: the roll of -90 degrees lays the upright cylinder along
  // +x, and the offset then lifts it to arm height.
  hinge.Add(Node::Part(
      "Arms", {}, Cylinder({0, -0.04f, 0}, 0.05f, 0.05f, 1.0f, 6).Transform({-0.5f, 1.2f, 0}, {0, 0, -90}),
      "Wood"));
  hinge.Add(Node::Part("Head", {0, 1.55f, 0}, Ball({0, 0, 0}, {0.15f, 0.17f, 0.15f}, 4, 7), "Sack"));
  hinge.Add(Node::Part("Mark", {0, 1.56f, 0.14f}, Box({0, 0, 0}, {0.1f, 0.1f, 0.02f}), "TargetRed"));
  return m;
}

ArtModel Target() {
  ArtModel m = Prop("Art/Props/ArcheryTarget");
  // Transform turns each leg about the model's origin, not the leg's own middle. The rear leg
  // leans from z 0.35 at the foot to about 0 at the top, and the two front legs lean back towards
  // it.
  MeshData legs = Box({0, 0.8f, 0.35f}, {0.08f, 1.7f, 0.08f}).Transform({0, 0, 0}, {-12, 0, 0});
  legs.Append(Box({-0.45f, 0.75f, -0.1f}, {0.08f, 1.6f, 0.08f}).Transform({0, 0, 0}, {8, 0, 0}));
  legs.Append(Box({0.45f, 0.75f, -0.1f}, {0.08f, 1.6f, 0.08f}).Transform({0, 0, 0}, {8, 0, 0}));
  m.Root.Add(Node::Part("Stand", {}, legs, "DarkWood"));
  Node& face = m.Root.Add(Node::Pivot("Face", {0, 1.25f, -0.16f}, {-10, 0, 0}));
  face.Add(Node::Part("Boss", {},
                      Cylinder({0, -0.01f, 0}, 0.62f, 0.62f, 0.14f, 14).Transform({0, 0, 0.07f}, {90, 0, 0}),
                      "Straw"));
  const char* rings[] = {"White", "TargetBlack", "TargetBlue", "TargetRed", "TargetGold"};
  // Rings run from the outside in: ring 0 spans radii 0.44 to 0.55, and ring 4 has an inner radius
  // of 0, which makes Ring draw a full disc. Each lies 0.005 further towards -z, the side Ring
  // faces.
  for (int i = 0; i < 5; ++i)
    face.Add(Node::Part(std::string("Ring") + std::to_string(i), {0, 0, -0.005f * (i + 1)},
                        Ring({0, 0, 0}, 0.11f * (4 - i), 0.11f * (5 - i), 16), rings[i]));
  return m;
}

ArtModel Door() {
  ArtModel m = Prop("Art/Props/SpawnDoor");
  MeshData frame = Box({-0.85f, 1.3f, 0}, {0.3f, 2.6f, 0.4f}, {1, 1}, 0.5f);
  frame.Append(Box({0.85f, 1.3f, 0}, {0.3f, 2.6f, 0.4f}, {1, 1}, 0.5f));
  frame.Append(Box({0, 2.75f, 0}, {2.0f, 0.3f, 0.4f}, {1, 1}, 0.5f));
  m.Root.Add(Node::Part("Frame", {}, frame, "Stone"));
  // The leaf hangs on a hinge at its left edge and swings about y.
  Node& hinge = m.Root.Add(Node::Pivot("Hinge", {-0.7f, 0, 0}));
  MeshData leaf;
  // Measured from the hinge, four boards at a pitch of 0.35 cover x 0.005 to 1.395, which fills
  // the 1.4 wide opening. Resizing the frame means changing the hinge and these numbers too.
  for (int i = 0; i < 4; ++i)
    leaf.Append(Box({0.175f + i * 0.35f, 1.3f, 0}, {0.34f, 2.6f, 0.08f}, {1, 1}, 0.8f));
  hinge.Add(Node::Part("Leaf", {}, leaf, "DarkWood"));
  MeshData straps = Box({0.7f, 0.5f, -0.05f}, {1.4f, 0.1f, 0.03f});
  straps.Append(Box({0.7f, 2.1f, -0.05f}, {1.4f, 0.1f, 0.03f}));
  straps.Append(Box({1.2f, 1.3f, -0.07f}, {0.08f, 0.08f, 0.06f}));
  hinge.Add(Node::Part("Straps", {}, straps, "Iron"));
  return m;
}

ArtModel Trap() {
  ArtModel m = Prop("Art/Props/Trap");
  m.Root.Add(Node::Part("Base", {}, Cylinder({0, 0, 0}, 0.45f, 0.45f, 0.06f, 10), "DarkMetal"));
  m.Root.Add(Node::Part("Plate", {}, Cylinder({0, 0.06f, 0}, 0.16f, 0.16f, 0.03f, 8), "Hazard"));
  Node& jaws = m.Root.Add(Node::Pivot("Jaws", {0, 0.06f, 0}));
  for (int side = 0; side < 2; ++side) {
    const float s = side ? 1.0f : -1.0f;
    // s is -1 on the left and 1 on the right, and it mirrors the x values and the roll. The right
    // jaw gets -10 degrees, which tips its teeth outwards, so the rest pose is open.
    Node jaw = Node::Pivot(side ? "JawRight" : "JawLeft", {s * 0.4f, 0, 0}, {0, 0, s * -10.0f});
    MeshData teeth = Box({-s * 0.02f, 0.02f, 0}, {0.04f, 0.04f, 0.8f});
    for (int t = 0; t < 6; ++t)
      teeth.Append(Cylinder({-s * 0.03f, 0.03f, -0.33f + t * 0.13f}, 0.03f, 0, 0.14f, 4));
    jaw.Mesh = teeth;
    jaw.Material = "Metal";
    jaws.Add(std::move(jaw));
  }
  return m;
}

ArtModel Torch() {
  ArtModel m = Prop("Art/Props/Torch");
  m.Root.Add(Node::Part("Handle", {}, Cylinder({0, 0, 0}, 0.035f, 0.05f, 1.2f, 6), "DarkWood"));
  // Cup and flame each start inside the part below, the cup at 1.15 in a handle that ends at 1.2,
  // so the joints stay closed.
  m.Root.Add(Node::Part("Cup", {}, Cylinder({0, 1.15f, 0}, 0.06f, 0.11f, 0.14f, 7), "Iron"));
  m.Root.Add(Node::Part("Flame", {}, Cylinder({0, 1.26f, 0}, 0.08f, 0.0f, 0.3f, 6), "Flame"));
  return m;
}

ArtModel Candle() {
  ArtModel m = Prop("Art/Props/Candle");
  m.Root.Add(Node::Part("Dish", {}, Cylinder({0, 0, 0}, 0.1f, 0.11f, 0.025f, 8), "Metal"));
  m.Root.Add(Node::Part("Wax", {}, Cylinder({0, 0.025f, 0}, 0.03f, 0.03f, 0.18f, 7), "Wax"));
  // With its centre at 0.235 and a half height of 0.04, the flame dips 0.01 into the wax, which
  // ends at 0.205.
  m.Root.Add(Node::Part("Flame", {}, Ball({0, 0.235f, 0}, {0.018f, 0.04f, 0.018f}, 3, 5), "Flame"));
  return m;
}

ArtModel Windmill() {
  ArtModel m = Prop("Art/Props/Windmill");
  MeshData tower = Cylinder({0, 0, 0}, 1.5f, 1.0f, 5.0f, 8, 0.5f);
  m.Root.Add(Node::Part("Mast", {}, tower, "Stone"));
  m.Root.Add(Node::Part("Roof", {}, Cylinder({0, 5.0f, 0}, 1.25f, 0.0f, 1.6f, 8), "ClothStripe"));
  // The rotor turns about its forward axis (the existing windmill clip spins "Rotor" about z).
  Node& rotor = m.Root.Add(Node::Part(
      "Rotor", {0, 4.4f, 1.2f},
      Cylinder({0, -0.2f, 0}, 0.15f, 0.15f, 0.5f, 6).Transform({0, 0, 0}, {90, 0, 0}), "DarkWood"));
  // Each blade is modelled pointing up and then rolled a quarter turn further than the last, as a
  // child of the rotor so that it turns with it. The spar reaches 3.7 from the axis at y 4.4, so
  // the lowest tip passes 0.7 above the ground.
  for (int i = 0; i < 4; ++i) {
    MeshData blade = Box({0, 1.9f, 0.25f}, {0.1f, 3.6f, 0.06f});
    blade.Append(Box({0.3f, 2.2f, 0.27f}, {0.55f, 2.8f, 0.02f}));
    rotor.Add(
        Node::Part("Blade" + std::to_string(i), {}, blade, i % 2 ? "Cloth" : "Plank", {0, 0, 90.0f * i}));
  }
  return m;
}

} // namespace

// Each name becomes part of the asset path and so of the written file's name; renaming an arrow
// moves its file. Only TrainingArrow has the blunt head.
std::vector<ArtModel> Arrows() {
  return {Arrow("StandartArrow", 0.009f, "Wood", "Metal", 0.08f, 0.022f, false),
          Arrow("FireArrow", 0.009f, "Wood", "FireTip", 0.09f, 0.03f, false),
          Arrow("HeavyArrow", 0.016f, "DarkWood", "Iron", 0.13f, 0.045f, false),
          Arrow("TrainingArrow", 0.009f, "Wood", "Sack", 0.05f, 0.035f, true)};
}

std::vector<ArtModel> Props() {
  return {Barrel(), Crate(),  Gate(), Vase(), Bench(), Tent(),   Floor(),
          Dummy(),  Target(), Door(), Trap(), Torch(), Candle(), Windmill()};
}

} // namespace ArtGen
