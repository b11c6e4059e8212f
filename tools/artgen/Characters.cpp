// Soldiers and the player as hierarchies of low-poly parts. Every body shares one skeleton of
// named parts (Hips, Torso, Head, ArmL/ForearmL/HandL, ArmR/ForearmR/HandR, LegL/ShinL/FootL,
// LegR/ShinR/FootR), so one set of clips animates every kind.
#include "tools/artgen/Kit.h"

namespace ArtGen {

// The text becomes the suffix of the model paths built in Characters, as in
// "Art/Characters/Archer_Red", so changing it renames the written files and their root nodes.
// Every value other than Blue gives "Red".
const char* SchemeName(Scheme s) { return s == Scheme::Blue ? "Blue" : "Red"; }

// Works back from the hand: a forearm lies along its own +z, so turning (0, 0, ForearmLength) by
// the angles gives the elbow-to-hand offset, and subtracting that leaves the elbow. Pass the same
// angles to the forearm node, or the hand misses its target.
glm::vec3 ElbowFor(glm::vec3 hand, glm::vec3 euler) {
  return hand - Euler(euler) * glm::vec3(0, 0, ForearmLength);
}

namespace {

// A new kind needs a case in both switches of Body, for headgear and for weapon. Neither has a
// default, so a forgotten kind would get a bare head and empty hands.
enum class Kind { Swordsman, Spearman, Archer, Heavy, Player };

struct Look {
  Kind What;
  Scheme Side;
  // It is used both as a key in the model's materials and as the paint name on the parts, so the
  // two must match.
  std::string Tunic; // material name of the body cloth
};

// Both sides have the same keys and differ only in Tunic, TunicDark and Trim. Parts name their
// paint by key, so the same geometry serves either side.
std::map<std::string, Paint> Palette(Scheme side) {
  const bool blue = side == Scheme::Blue;
  return {
      {"Skin", {"#E2B48E"}},
      {"Hair", {"#5A3A22"}},
      {"Tunic", {blue ? "#2F62B0" : "#B8322B"}},
      {"TunicDark", {blue ? "#1F3F78" : "#7A1E1A"}},
      {"Trim", {blue ? "#E0C25A" : "#2B2B2E"}},
      {"Metal", {"#AEB6BE"}},
      {"DarkMetal", {"#4E545C"}},
      {"Leather", {"#7A5232"}},
      {"Wood", {"#9C6C3E"}},
      {"Pants", {"#4A4650"}},
      {"Boots", {"#3B2B20"}},
      {"Visor", {"#15161A"}},
      {"String", {"#EDE6D2"}},
  };
}

// Builds a chain of three nested parts, each with its origin at the joint and its box hanging down
// -y, so turning a node swings everything below it. Bulk widens x and z but leaves the joint
// spacing alone, which keeps the shared clips fitting every kind; hands and feet are not widened
// at all.
Node Limb(const std::string& upper, const std::string& lower, const std::string& end, glm::vec3 at,
          const std::string& upperPaint, const std::string& lowerPaint, const std::string& endPaint, bool leg,
          float bulk) {
  if (leg) {
    // With Hips at 0.95 and the leg at -0.05, the hip joint is at 0.90, the knee at 0.48 and the
    // ankle at 0.06. The foot box reaches 0.065 below the ankle, so the sole ends at -0.005, about
    // ground level.
    Node l = Node::Part(
        upper, at, Box({0, -0.2f, 0}, glm::vec3(0.13f, 0.42f, 0.14f) * glm::vec3(bulk, 1, bulk)), upperPaint);
    // The reference is to the child stored inside the upper part, so the foot added through it
    // ends up nested two levels deep.
    Node& s =
        l.Add(Node::Part(lower, {0, -0.42f, 0},
                         Box({0, -0.2f, 0}, {0.11f * bulk, 0.4f, 0.12f * bulk}, {1.1f, 1.05f}), lowerPaint));
    s.Add(Node::Part(end, {0, -0.42f, 0}, Box({0, -0.03f, 0.05f}, {0.11f, 0.07f, 0.23f}, {0.9f, 0.8f}),
                     endPaint));
    return l;
  }
  Node a = Node::Part(
      upper, at, Box({0, -0.14f, 0}, glm::vec3(0.1f * bulk, 0.3f, 0.11f * bulk), {1.15f, 1.1f}), upperPaint);
  Node& f =
      a.Add(Node::Part(lower, {0, -0.29f, 0},
                       Box({0, -0.13f, 0}, {0.085f * bulk, 0.27f, 0.09f * bulk}, {1.1f, 1.1f}), lowerPaint));
  f.Add(Node::Part(end, {0, -0.27f, 0}, Box({0, -0.05f, 0.01f}, {0.08f, 0.1f, 0.09f}), endPaint));
  return a;
}

// The sword lies along the hand's +z: the grip is centred on the pivot, the pommel sits behind at
// -0.1, and the blade runs from 0.12 to 0.82 (centre 0.47, length 0.7). The pivot has the same
// name in all the weapon builders.
Node Sword() {
  Node w = Node::Pivot("Weapon", {0, -0.06f, 0.0f});
  MeshData grip = Box({0, 0, 0}, {0.035f, 0.035f, 0.16f});
  grip.Append(Box({0, 0, -0.1f}, {0.05f, 0.05f, 0.05f}));
  w.Add(Node::Part("Grip", {}, grip, "Leather"));
  MeshData blade = Box({0, 0, 0.47f}, {0.07f, 0.018f, 0.7f}, {0.2f, 1.0f});
  blade.Append(Box({0, 0, 0.1f}, {0.26f, 0.04f, 0.04f}));
  w.Add(Node::Part("Blade", {}, blade, "Metal"));
  return w;
}

// Unlike the sword, the spear stands along y. The shaft starts at -0.7 and is 2.1 long, so it ends
// at 1.4, where the head begins and tapers to a point at 1.68. Change the shaft length and the
// head must move with it.
Node Spear() {
  Node w = Node::Pivot("Weapon", {0, -0.06f, 0.0f});
  w.Add(Node::Part("Shaft", {}, Cylinder({0, -0.7f, 0}, 0.022f, 0.022f, 2.1f, 6), "Wood"));
  MeshData head = Cylinder({0, 1.4f, 0}, 0.05f, 0.0f, 0.28f, 4);
  head.Append(Cylinder({0, 1.36f, 0}, 0.03f, 0.03f, 0.05f, 6));
  w.Add(Node::Part("Head", {}, head, "Metal"));
  return w;
}

Node Axe() {
  Node w = Node::Pivot("Weapon", {0, -0.06f, 0.0f});
  w.Add(Node::Part("Haft", {},
                   Cylinder({0, 0, -0.25f}, 0.03f, 0.03f, 1.0f, 6).Transform({0, 0, 0}, {90, 0, 0}), "Wood"));
  MeshData head = Box({0, 0.12f, 0.62f}, {0.05f, 0.34f, 0.2f}, {0.5f, 1.2f});
  head.Append(Box({0, -0.02f, 0.62f}, {0.08f, 0.08f, 0.1f}));
  w.Add(Node::Part("Blade", {}, head, "DarkMetal"));
  return w;
}

Node HandBow() {
  Node w = Node::Pivot("Weapon", {0, -0.05f, 0.0f});
  MeshData bow;
  // A recurve in five straight pieces, bellied forward (+z).
  const glm::vec3 pts[] = {
      {0, -0.62f, -0.08f}, {0, -0.4f, 0.02f}, {0, 0, 0.05f}, {0, 0.4f, 0.02f}, {0, 0.62f, -0.08f}};
  // Each pass joins point i to point i + 1, so five points give four pieces. A box is made upright
  // at the origin, pitched about x to match the segment, then moved to its middle. The first has d
  // = (0, 0.22, 0.1), which gives a pitch of about 24 degrees.
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 a = pts[i], b = pts[i + 1];
    const glm::vec3 mid = (a + b) * 0.5f, d = b - a;
    const float len = glm::length(d);
    const float pitch = glm::degrees(std::atan2(d.z, d.y));
    // The extra 0.02 of length makes neighbouring pieces overlap, closing the gap that would open
    // at each bend.
    bow.Append(Box({0, 0, 0}, {0.035f, len + 0.02f, 0.035f}).Transform(mid, {pitch, 0, 0}));
  }
  w.Add(Node::Part("Limbs", {}, bow, "Wood"));
  // The string spans 1.24, from -0.62 to 0.62, at z = -0.08, which are the end points of the limbs
  // above.
  w.Add(Node::Part("String", {}, Box({0, 0, -0.08f}, {0.006f, 1.24f, 0.006f}), "String"));
  return w;
}

Node Shield(Scheme) {
  // The shield is modelled facing +z; the turn of -90 about y points that face to -x, outward from
  // the left arm.
  Node s = Node::Pivot("Shield", {-0.06f, -0.12f, 0.06f}, {0, -90, 0});
  // Cylinders are built along y, so the turn of 90 about x lays the axis along z and makes the
  // disc face forward. Starting at half the thickness below zero keeps it centred on the pivot.
  MeshData disc = Cylinder({0, -0.025f, 0}, 0.3f, 0.3f, 0.05f, 10).Transform({0, 0, 0}, {90, 0, 0});
  s.Add(Node::Part("Board", {0, 0, 0.0f}, disc, "Tunic"));
  MeshData rim = Cylinder({0, -0.03f, 0}, 0.12f, 0.08f, 0.06f, 8).Transform({0, 0, 0}, {90, 0, 0});
  // Moved forward by 0.03, the boss spans z from 0 to 0.06 and so stands out past the cross, whose
  // front is at 0.04.
  s.Add(Node::Part("Boss", {0, 0, 0.03f}, rim, "Metal"));
  MeshData band = Box({0, 0, 0.03f}, {0.58f, 0.07f, 0.02f});
  band.Append(Box({0, 0, 0.03f}, {0.07f, 0.58f, 0.02f}));
  s.Add(Node::Part("Cross", {}, band, "Trim"));
  return s;
}

// Assembles the body from the leaves inward: head, arms and weapons are finished as local nodes
// and then moved into the torso, which is itself moved into the hips. Whatever belongs on a part
// has to be added before that part is moved.
ArtModel Body(const Look& look, const std::string& path) {
  ArtModel m;
  m.Path = path;
  m.Materials = Palette(look.Side);
  if (look.Tunic != "Tunic") {
    // The player's cloth is a shared material asset that the chosen character swaps.
    m.Materials[look.Tunic] = m.Materials["Tunic"];
  }
  const bool heavy = look.What == Kind::Heavy;
  const float bulk = heavy ? 1.25f : 1.0f;
  // Takes the text after the last slash, so "Art/Characters/Heavy_Red" gives "Heavy_Red". With no
  // slash, npos + 1 wraps to 0 and the whole path is used.
  m.Root.Name = path.substr(path.rfind('/') + 1);
  Node& hips = m.Root.Add(
      Node::Part("Hips", {0, 0.95f, 0}, Box({0, 0, 0}, {0.34f * bulk, 0.16f, 0.2f * bulk}), "Pants"));
  Node torso =
      Node::Part("Torso", {0, 0.08f, 0},
                 Box({0, 0.27f, 0}, glm::vec3(0.38f, 0.5f, 0.22f) * glm::vec3(bulk, 1, bulk), {1.18f, 1.05f}),
                 look.Tunic);
  torso.Add(Node::Part("Belt", {}, Box({0, 0.04f, 0}, {0.4f * bulk, 0.07f, 0.24f * bulk}), "Leather"));
  if (heavy) {
    // These sizes are fixed numbers chosen against the heavy bulk: the torso is 0.38 * 1.25 =
    // 0.475 wide at its base size and the plate 0.5. Raising the bulk without widening the plate
    // would let the cloth show through.
    MeshData plate = Box({0, 0.32f, 0.02f}, {0.5f, 0.36f, 0.3f}, {1.1f, 1.0f});
    plate.Append(Box({-0.3f, 0.5f, 0}, {0.2f, 0.1f, 0.24f}));
    plate.Append(Box({0.3f, 0.5f, 0}, {0.2f, 0.1f, 0.24f}));
    torso.Add(Node::Part("Armour", {}, plate, "Metal"));
  } else {
    torso.Add(Node::Part("Collar", {}, Box({0, 0.5f, 0}, {0.3f, 0.05f, 0.2f}), "Trim"));
  }
  Node head = Node::Part("Head", {0, 0.55f, 0}, Ball({0, 0.14f, 0.0f}, {0.11f, 0.13f, 0.115f}, 5, 7), "Skin");
  MeshData eyes = Box({-0.04f, 0.15f, 0.105f}, {0.025f, 0.03f, 0.02f});
  eyes.Append(Box({0.04f, 0.15f, 0.105f}, {0.025f, 0.03f, 0.02f}));
  head.Add(Node::Part("Eyes", {}, eyes, "Visor"));
  switch (look.What) {
  case Kind::Swordsman:
    head.Add(Node::Part("Helmet", {}, Cylinder({0, 0.16f, 0}, 0.13f, 0.05f, 0.14f, 8), "Metal"));
    head.Add(Node::Part("Nasal", {}, Box({0, 0.13f, 0.12f}, {0.025f, 0.09f, 0.02f}), "Metal"));
    break;
  case Kind::Spearman:
    head.Add(Node::Part("Helmet", {}, Cylinder({0, 0.17f, 0}, 0.15f, 0.11f, 0.07f, 8), "Leather"));
    head.Add(Node::Part("Brim", {}, Cylinder({0, 0.16f, 0}, 0.19f, 0.19f, 0.02f, 8), "Trim"));
    break;
  case Kind::Archer:
  case Kind::Player:
    // The player's hood shares the swappable cloth, so it changes along with the tunic and
    // sleeves, while the archer's keeps the darker side colour.
    head.Add(Node::Part("Hood", {}, Ball({0, 0.16f, -0.02f}, {0.135f, 0.15f, 0.14f}, 4, 7),
                        look.What == Kind::Player ? look.Tunic : "TunicDark"));
    head.Add(Node::Part("Hair", {}, Box({0, 0.1f, -0.09f}, {0.18f, 0.12f, 0.06f}), "Hair"));
    break;
  case Kind::Heavy:
    head.Add(Node::Part("Helmet", {}, Box({0, 0.14f, 0}, {0.27f, 0.32f, 0.27f}, {0.85f, 0.85f}), "Metal"));
    head.Add(Node::Part("Visor", {}, Box({0, 0.16f, 0.135f}, {0.2f, 0.03f, 0.01f}), "Visor"));
    head.Add(Node::Part("Plume", {}, Box({0, 0.34f, -0.02f}, {0.05f, 0.12f, 0.24f}, {1.0f, 0.7f}), "Trim"));
    break;
  }
  torso.Add(std::move(head));
  const std::string sleeve = heavy ? "Metal" : look.Tunic;
  const std::string bracer =
      (look.What == Kind::Archer || look.What == Kind::Player) ? "Leather" : (heavy ? "DarkMetal" : "Skin");
  Node armL =
      Limb("ArmL", "ForearmL", "HandL", {-0.25f * bulk, 0.48f, 0}, sleeve, bracer, "Skin", false, bulk);
  Node armR =
      Limb("ArmR", "ForearmR", "HandR", {0.25f * bulk, 0.48f, 0}, sleeve, bracer, "Skin", false, bulk);
  // Limb gives the upper arm one child, the forearm, and the forearm one child, the hand, so index
  // 0 twice reaches the hand. These references point into the local arms and must not be used once
  // the arms are moved into the torso.
  Node& handR = armR.Children[0].Children[0];
  Node& handL = armL.Children[0].Children[0];
  switch (look.What) {
  case Kind::Swordsman:
    handR.Add(Sword());
    // The shield hangs from the forearm, not the hand, so it follows the elbow and ignores turns
    // of the wrist.
    armL.Children[0].Add(Shield(look.Side));
    break;
  case Kind::Spearman:
    handR.Add(Spear());
    break;
  case Kind::Archer:
  case Kind::Player:
    handL.Add(HandBow());
    break;
  case Kind::Heavy:
    handR.Add(Axe());
    break;
  }
  torso.Add(std::move(armL));
  torso.Add(std::move(armR));
  if (look.What == Kind::Archer || look.What == Kind::Player) {
    MeshData quiver = Cylinder({0, -0.2f, 0}, 0.07f, 0.08f, 0.5f, 6);
    // The quiver sits behind the back at negative z. The turn of -25 about z leans its top towards
    // +x, the right shoulder.
    torso.Add(Node::Part("Quiver", {0.1f, 0.35f, -0.16f}, quiver, "Leather", {0, 0, -25}));
  }
  hips.Add(std::move(torso));
  hips.Add(Limb("LegL", "ShinL", "FootL", {-0.1f * bulk, -0.05f, 0}, "Pants", "Boots", "Boots", true, bulk));
  hips.Add(Limb("LegR", "ShinR", "FootR", {0.1f * bulk, -0.05f, 0}, "Pants", "Boots", "Boots", true, bulk));
  return m;
}

// The player's own view: forearms and hands in front of the camera, the bow in the left hand.
ArtModel FirstPersonArms() {
  ArtModel m;
  m.Path = "Art/Player/Arms";
  m.Materials = Palette(Scheme::Blue);
  // This is the same material name the player's body uses for its cloth, so both views can share
  // one asset.
  m.Materials["DefaultCharacter"] = m.Materials["Tunic"];
  m.Root.Name = "Arms";
  // The forearm's origin is the elbow and it extends along +z, the direction ElbowFor assumes. The
  // hand is its child, so it follows any turn of the forearm.
  auto arm = [&](const char* forearm, const char* hand, glm::vec3 at, glm::vec3 euler) {
    Node f =
        Node::Part(forearm, at, Box({0, 0, 0.17f}, {0.085f, 0.085f, 0.36f}, {1.0f, 1.0f}), "Leather", euler);
    f.Add(Node::Part("Sleeve", {}, Box({0, 0, -0.05f}, {0.095f, 0.095f, 0.12f}), "DefaultCharacter"));
    f.Add(Node::Part(hand, {0, 0, 0.38f}, Box({0, 0, 0}, {0.08f, 0.1f, 0.09f}), "Skin"));
    return f;
  };
  m.Root.Add(arm("ForearmL", "HandL", ElbowFor(BowGrip, LeftForearmEuler), LeftForearmEuler));
  // Uses the same rest offset as PoseBow at draw 0, so the right hand starts where the string
  // rests.
  const glm::vec3 nock = BowGrip + glm::vec3(0, 0, -NockRest);
  m.Root.Add(arm("ForearmR", "HandR", ElbowFor(nock, RightForearmIdle), RightForearmIdle));
  return m;
}

} // namespace

// Derives the whole bow from one number: 0 is rest, and 1 turns the limbs by 14 degrees and pulls
// the nock back by DrawLength. The input is not clamped. The string halves are worked out from the
// tips and the nock, so they meet at any draw.
BowPose PoseBow(float draw) {
  BowPose p;
  p.LimbAngle = -14.0f * draw;
  // The limb tips relative to their pivots at rest, turned back as the bow bends.
  const glm::vec3 topPivot(0, 0.06f, 0), bottomPivot(0, -0.06f, 0);
  // These must agree with the limb pivots and last limb points in PlayerBow, or the string comes
  // away from the wood. At draw 1 the top tip goes from (0, 0.68, -0.1) to about (0, 0.637,
  // -0.247), back and inward.
  const glm::vec3 topTip(0, 0.62f, -0.1f), bottomTip(0, -0.62f, -0.1f);
  p.TopTip = topPivot + Euler({p.LimbAngle, 0, 0}) * topTip;
  // The lower limb points down, so it needs the opposite angle to bend back in mirror image of the
  // upper one.
  p.BottomTip = bottomPivot + Euler({-p.LimbAngle, 0, 0}) * bottomTip;
  p.Nock = {0, 0, -NockRest - DrawLength * draw};
  auto aim = [&](glm::vec3 from, float& angle, float& length) {
    // A bar hanging along -y, pitched by `angle`, points along (0, -cos, -sin).
    const glm::vec3 d = p.Nock - from;
    length = glm::length(d);
    // The lower half points upward, near 180 degrees, where atan2 flips between 180 and -180 when
    // d.z changes sign. Adding 360 below -90 moves that break away: -170 becomes 190, and results
    // lie from -90 up to 270.
    angle = glm::degrees(std::atan2(-d.z, -d.y));
    // Keep each half's angle on one side of the turn so clips blend the short way round.
    if (angle < -90.0f) angle += 360.0f;
  };
  // The lambda reads the nock, so the tips and the nock must be set before these calls.
  aim(p.TopTip, p.TopAngle, p.TopLength);
  aim(p.BottomTip, p.BottomAngle, p.BottomLength);
  return p;
}

// The bow the player holds: limbs, a grip, and a string in two halves that meet at the nock,
// so drawing moves the nock back and turns and stretches the halves (see the bow clips).
ArtModel PlayerBow() {
  ArtModel m;
  m.Path = "Art/Player/Bow";
  m.Materials = Palette(Scheme::Blue);
  m.Root.Name = "Bow";
  Node& grip = m.Root.Add(Node::Part("Grip", {}, Box({0, 0, 0}, {0.04f, 0.14f, 0.045f}), "Leather"));
  (void)grip;
  // Sign mirrors the limb in y. The pivot lies 0.06 from the centre, just inside the grip's half
  // height of 0.07, so the joint stays hidden as the limb turns.
  auto limb = [&](const char* name, float sign) {
    Node l = Node::Pivot(name, {0, 0.06f * sign, 0});
    MeshData mesh;
    const glm::vec3 pts[] = {
        {0, 0, 0}, {0, 0.25f * sign, 0.02f}, {0, 0.5f * sign, -0.03f}, {0, 0.62f * sign, -0.1f}};
    for (int i = 0; i < 3; ++i) {
      const glm::vec3 a = pts[i], b = pts[i + 1], mid = (a + b) * 0.5f, d = b - a;
      const float pitch = glm::degrees(std::atan2(d.z, d.y));
      // The depth shrinks towards the tip, from 0.032 to 0.026 to 0.020.
      mesh.Append(
          Box({0, 0, 0}, {0.03f, glm::length(d) + 0.02f, 0.032f - 0.006f * i}).Transform(mid, {pitch, 0, 0}));
    }
    // The mesh sits on the pivot node itself, so turning that node by LimbAngle bends the limb
    // about its root.
    l.Mesh = mesh;
    l.Material = "Wood";
    return l;
  };
  m.Root.Add(limb("LimbTop", 1.0f));
  m.Root.Add(limb("LimbBottom", -1.0f));
  // The string halves hang from the limb tips; each is a unit-long bar scaled to its length.
  MeshData half = Box({0, -0.5f, 0}, {0.006f, 1.0f, 0.006f});
  // The static model takes its string from the same function that poses the bow, so it matches a
  // draw of 0 exactly.
  const BowPose rest = PoseBow(0.0f);
  Node top = Node::Part("StringTop", rest.TopTip, half, "String", {rest.TopAngle, 0, 0});
  // The bar is one unit long, so its y scale is its length. Scale applies before rotation, so the
  // string stretches along itself and keeps its thickness.
  top.Scale = {1, rest.TopLength, 1};
  m.Root.Add(std::move(top));
  Node bottom = Node::Part("StringBottom", rest.BottomTip, half, "String", {rest.BottomAngle, 0, 0});
  bottom.Scale = {1, rest.BottomLength, 1};
  m.Root.Add(std::move(bottom));
  Node nock = Node::Pivot("Nock", rest.Nock);
  // The arrow starts at the nock and runs 0.72 along +z, where the head takes over and ends at
  // 0.79. As children of the nock, both slide back with the string.
  MeshData arrow = Cylinder({0, 0, 0}, 0.007f, 0.007f, 0.72f, 5).Transform({0, 0, 0}, {90, 0, 0});
  nock.Add(Node::Part("NockedArrow", {}, arrow, "Wood"));
  nock.Add(Node::Part("NockedHead", {},
                      Cylinder({0, 0.72f, 0}, 0.02f, 0, 0.07f, 4).Transform({0, 0, 0}, {90, 0, 0}), "Metal"));
  m.Root.Add(std::move(nock));
  return m;
}

// Gives eleven models: four kinds for each of two sides, then the player's body, arms and bow.
// Each path also decides where WriteGltf puts the files.
std::vector<ArtModel> Characters() {
  std::vector<ArtModel> out;
  // The player is left out because it is built once, with its own cloth name.
  const std::pair<Kind, const char*> kinds[] = {{Kind::Swordsman, "Swordsman"},
                                                {Kind::Spearman, "Spearman"},
                                                {Kind::Archer, "Archer"},
                                                {Kind::Heavy, "Heavy"}};
  for (Scheme side : {Scheme::Blue, Scheme::Red})
    for (const auto& [kind, name] : kinds)
      out.push_back(
          Body({kind, side, "Tunic"}, std::string("Art/Characters/") + name + "_" + SchemeName(side)));
  out.push_back(Body({Kind::Player, Scheme::Blue, "DefaultCharacter"}, "Art/Characters/Player"));
  out.push_back(FirstPersonArms());
  out.push_back(PlayerBow());
  return out;
}

} // namespace ArtGen
