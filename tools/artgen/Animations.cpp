// Transform clips for the shared soldier skeleton, the first-person arms and the bow, and the
// controllers that pick them from the parameters the character views set.
#include "tools/artgen/Kit.h"

namespace ArtGen {

namespace {
using nlohmann::json;

// Joint paths for the tracks, each spelled out from the hips through its parents. They have to
// match the names in the soldier's hierarchy, so a joint renamed there must be renamed here.
const std::string H = "Hips", T = "Hips/Torso", Hd = "Hips/Torso/Head", AL = "Hips/Torso/ArmL",
                  FL = "Hips/Torso/ArmL/ForearmL", AR = "Hips/Torso/ArmR", FR = "Hips/Torso/ArmR/ForearmR",
                  LL = "Hips/LegL", SL = "Hips/LegL/ShinL", LR = "Hips/LegR", SR = "Hips/LegR/ShinR";
const glm::vec3 HipsRest{0, 0.95f, 0};

// Collects the tracks of one clip. Track, Rot and Move return the clip itself so that calls can be
// chained. Loop is on by default, and clips that should stop on their last pose pass false.
struct Clip {
  std::string Name;
  float Length = 1.0f;
  bool Loop = true;
  json Tracks = json::array();

  // Keys as (time, x, y, z); euler tracks are in degrees.
  Clip& Track(const std::string& path, const char* property, std::vector<std::array<float, 4>> keys) {
    json k = json::array();
    for (const auto& key : keys) k.push_back({key[0], key[1], key[2], key[3]});
    // Each key is stored as a row of time, x, y, z, and all tracks use smooth interpolation.
    Tracks.push_back({{"path", path}, {"property", property}, {"interpolation", "smooth"}, {"keys", k}});
    return *this;
  }
  Clip& Rot(const std::string& path, std::vector<std::array<float, 4>> keys) {
    return Track(path, "localEulerAngles", std::move(keys));
  }
  // Hips offsets from their rest height.
  Clip& Move(std::vector<std::array<float, 4>> keys) {
    // Position keys are absolute in the file, so the rest position is added: an offset of -0.012
    // in y is stored as 0.938. Without it the hips would sink to the soldier's origin.
    for (auto& k : keys) k[1] += HipsRest.x, k[2] += HipsRest.y, k[3] += HipsRest.z;
    return Track(H, "localPosition", std::move(keys));
  }
  JsonAsset Asset() const {
    // State() builds the same path from a clip's name, which is how controllers refer to clips.
    // Change the folder in both places.
    return {"Art/Animation/Clips/" + Name, {{"length", Length}, {"loop", Loop}, {"tracks", Tracks}}};
  }
};

// A stride: legs swing by `leg` degrees, knees bend by `knee`, arms swing against the legs by `arm`.
Clip Stride(const std::string& name, float length, float leg, float knee, float arm, float elbow, float lean,
            float bob) {
  Clip c{name, length};
  // The stride is keyed in quarters. For a 1 s walk the keys fall at 0, 0.25, 0.5, 0.75 and 1. In
  // each track the last key repeats the first, so the loop has no jump.
  const float L = length, q = L / 4;
  c.Rot(LL, {{0, -leg, 0, 0}, {2 * q, leg, 0, 0}, {L, -leg, 0, 0}});
  c.Rot(LR, {{0, leg, 0, 0}, {2 * q, -leg, 0, 0}, {L, leg, 0, 0}});
  // The left knee bends most at the first quarter and the right at the third, half way through the
  // swing of its own leg from -leg to +leg. Between swings the knees keep a bend of 5 degrees.
  c.Rot(SL, {{0, 5, 0, 0}, {q, knee, 0, 0}, {2 * q, 5, 0, 0}, {L, 5, 0, 0}});
  c.Rot(SR, {{0, 5, 0, 0}, {2 * q, 5, 0, 0}, {3 * q, knee, 0, 0}, {L, 5, 0, 0}});
  // The left arm starts at +arm while the left leg starts at -leg, so arm and leg on one side move
  // in opposite directions. The constant 6 degrees in z is mirrored between the arms.
  c.Rot(AL, {{0, arm, 0, -6}, {2 * q, -arm, 0, -6}, {L, arm, 0, -6}});
  c.Rot(AR, {{0, -arm, 0, 6}, {2 * q, arm, 0, 6}, {L, -arm, 0, 6}});
  // Two equal keys hold the elbow at one angle for the whole stride.
  c.Rot(FL, {{0, -elbow, 0, 0}, {L, -elbow, 0, 0}});
  c.Rot(FR, {{0, -elbow, 0, 0}, {L, -elbow, 0, 0}});
  c.Rot(T, {{0, lean, 4, 0}, {2 * q, lean, -4, 0}, {L, lean, 4, 0}});
  // The hips dip twice per cycle, once for each leg. With the run's bob of 0.06 they move between
  // 0.95 and 0.89.
  c.Move({{0, 0, 0, 0}, {q, 0, -bob, 0}, {2 * q, 0, 0, 0}, {3 * q, 0, -bob, 0}, {L, 0, 0, 0}});
  return c;
}

// Builds every clip that SoldierController names. The looping ones begin and end in the same pose,
// which has to stay so when keys are edited, or the figure will jump at each repeat.
std::vector<Clip> SoldierClips() {
  std::vector<Clip> clips;
  Clip idle{"Idle", 2.4f};
  idle.Rot(T, {{0, 0, 0, 0}, {1.2f, 2.5f, 0, 0}, {2.4f, 0, 0, 0}})
      .Rot(Hd, {{0, 0, -8, 0}, {1.2f, -3, 8, 0}, {2.4f, 0, -8, 0}})
      .Rot(AL, {{0, 0, 0, -6}, {1.2f, 3, 0, -8}, {2.4f, 0, 0, -6}})
      .Rot(AR, {{0, 0, 0, 6}, {1.2f, 3, 0, 8}, {2.4f, 0, 0, 6}})
      .Rot(FL, {{0, -12, 0, 0}, {2.4f, -12, 0, 0}})
      .Rot(FR, {{0, -12, 0, 0}, {2.4f, -12, 0, 0}})
      .Move({{0, 0, 0, 0}, {1.2f, 0, -0.012f, 0}, {2.4f, 0, 0, 0}});
  clips.push_back(idle);
  clips.push_back(Stride("Walk", 1.0f, 24, 35, 18, 15, 3, 0.025f));
  // Same motion as the walk in 0.6 s instead of 1, with wider swings, elbows bent at 65 degrees
  // and the torso leaning 14.
  clips.push_back(Stride("Run", 0.6f, 42, 75, 40, 65, 14, 0.06f));

  // The four attacks: an overhead chop, a side sweep, a thrust, a shield bash.
  Clip chop{"Attack0", 1.0f};
  // Raises the arm until 0.35 s, strikes through 135 degrees by 0.55 s, then returns to the first
  // pose by the end. The short middle span is what makes the blow look fast. The clip loops, so
  // blows repeat while the state lasts.
  chop.Rot(AR, {{0, -20, 0, 8}, {0.35f, -165, 0, 10}, {0.55f, -30, 0, 5}, {1.0f, -20, 0, 8}})
      .Rot(FR, {{0, -20, 0, 0}, {0.35f, -40, 0, 0}, {0.55f, -5, 0, 0}, {1.0f, -20, 0, 0}})
      .Rot(T, {{0, 0, 0, 0}, {0.35f, -8, 10, 0}, {0.55f, 14, -5, 0}, {1.0f, 0, 0, 0}})
      .Rot(AL, {{0, -40, 0, -10}, {1.0f, -40, 0, -10}})
      .Rot(FL, {{0, -50, 0, 0}, {1.0f, -50, 0, 0}});
  clips.push_back(chop);
  Clip sweep{"Attack1", 1.0f};
  // Between 0.3 and 0.55 s the arm's yaw crosses 100 degrees while the torso turns 65 the same
  // way, so the two add up to a wide sweep.
  sweep.Rot(AR, {{0, -70, 0, 70}, {0.3f, -80, 40, 80}, {0.55f, -80, -60, 20}, {1.0f, -70, 0, 70}})
      .Rot(FR, {{0, -30, 0, 0}, {0.3f, -50, 0, 0}, {0.55f, -5, 0, 0}, {1.0f, -30, 0, 0}})
      .Rot(T, {{0, 0, 25, 0}, {0.3f, 0, 35, 0}, {0.55f, 5, -30, 0}, {1.0f, 0, 25, 0}})
      .Rot(AL, {{0, -40, 0, -10}, {1.0f, -40, 0, -10}});
  clips.push_back(sweep);
  Clip thrust{"Attack2", 0.9f};
  // The elbow opens from -100 to -5 degrees in 0.15 s as the upper arm comes up to -88, which
  // drives the hand forward in a line instead of an arc.
  thrust.Rot(AR, {{0, -40, 0, 10}, {0.3f, -30, 0, 12}, {0.45f, -88, 0, 4}, {0.9f, -40, 0, 10}})
      .Rot(FR, {{0, -80, 0, 0}, {0.3f, -100, 0, 0}, {0.45f, -5, 0, 0}, {0.9f, -80, 0, 0}})
      .Rot(T, {{0, 0, 15, 0}, {0.3f, -4, 20, 0}, {0.45f, 12, -12, 0}, {0.9f, 0, 15, 0}})
      .Rot(LL, {{0, -10, 0, 0}, {0.45f, -30, 0, 0}, {0.9f, -10, 0, 0}})
      .Rot(LR, {{0, 10, 0, 0}, {0.45f, 20, 0, 0}, {0.9f, 10, 0, 0}});
  clips.push_back(thrust);
  Clip bash{"Attack3", 1.0f};
  // Here the left arm strikes. The hips shift 0.12 along z at the same moment, 0.45 s, so the
  // body's weight goes with the blow.
  bash.Rot(AL, {{0, -40, 0, -10}, {0.3f, -30, 0, -25}, {0.45f, -85, 0, 0}, {1.0f, -40, 0, -10}})
      .Rot(FL, {{0, -60, 0, 0}, {0.3f, -90, 0, 0}, {0.45f, -20, 0, 0}, {1.0f, -60, 0, 0}})
      .Rot(T, {{0, 0, -10, 0}, {0.3f, -5, -25, 0}, {0.45f, 10, 10, 0}, {1.0f, 0, -10, 0}})
      .Move({{0, 0, 0, 0}, {0.45f, 0, -0.03f, 0.12f}, {1.0f, 0, 0, 0}});
  clips.push_back(bash);

  // The archer draws with the bow arm out and the string hand back at the cheek, then looses.
  Clip draw{"Draw", 0.9f, false};
  // The torso turns 55 degrees and the head 50 back, leaving the face within 5 degrees of its
  // first direction. The last keys of the torso, head, upper arms and right forearm are the first
  // keys of Release; change them together or the pose jumps when the arrow is loosed.
  draw.Rot(T, {{0, 0, 0, 0}, {0.9f, 0, 55, 0}})
      .Rot(Hd, {{0, 0, 0, 0}, {0.9f, 0, -50, 0}})
      .Rot(AL, {{0, -10, 0, -6}, {0.5f, -90, -55, 0}, {0.9f, -90, -55, 0}})
      .Rot(FL, {{0, -12, 0, 0}, {0.9f, -5, 0, 0}})
      .Rot(AR, {{0, -10, 0, 6}, {0.5f, -85, -40, 0}, {0.9f, -90, -30, 20}})
      .Rot(FR, {{0, -12, 0, 0}, {0.5f, -60, 0, 0}, {0.9f, -140, 0, 0}});
  clips.push_back(draw);
  Clip release{"Release", 0.35f, false};
  // Torso and head hold the drawn pose, while the right forearm opens from -140 to -40 degrees
  // within 0.12 s as the string is let go.
  release.Rot(T, {{0, 0, 55, 0}, {0.35f, 0, 55, 0}})
      .Rot(Hd, {{0, 0, -50, 0}, {0.35f, 0, -50, 0}})
      .Rot(AL, {{0, -90, -55, 0}, {0.35f, -88, -55, 0}})
      .Rot(AR, {{0, -90, -30, 20}, {0.12f, -95, -10, 45}, {0.35f, -85, -20, 35}})
      .Rot(FR, {{0, -140, 0, 0}, {0.12f, -40, 0, 0}, {0.35f, -50, 0, 0}});
  clips.push_back(release);

  Clip hit{"Hit", 0.45f, false};
  // The recoil peaks at 0.1 s and takes the other 0.35 s to settle back into the first pose.
  hit.Rot(T, {{0, 0, 0, 0}, {0.1f, -18, 6, 0}, {0.45f, 0, 0, 0}})
      .Rot(Hd, {{0, 0, 0, 0}, {0.1f, -25, 0, 0}, {0.45f, 0, 0, 0}})
      .Rot(AL, {{0, 0, 0, -6}, {0.1f, -20, 0, -35}, {0.45f, 0, 0, -6}})
      .Rot(AR, {{0, 0, 0, 6}, {0.1f, -20, 0, 35}, {0.45f, 0, 0, 6}})
      .Move({{0, 0, 0, 0}, {0.1f, 0, 0, -0.08f}, {0.45f, 0, 0, 0}});
  clips.push_back(hit);
  Clip death{"Death", 1.2f, false};
  // Turning the hips tips the whole body, because the other joints hang below them. They end
  // rotated by -88 degrees and lowered by 0.76, to a height of 0.19. Rotation and height must be
  // tuned together to keep the body on the ground. The clip does not loop, so the last pose
  // remains.
  death.Rot(H, {{0, 0, 0, 0}, {0.4f, -15, 0, 5}, {1.0f, -82, 0, 8}, {1.2f, -88, 0, 8}})
      .Move({{0, 0, 0, 0}, {0.4f, 0, -0.25f, -0.1f}, {1.0f, 0, -0.72f, -0.5f}, {1.2f, 0, -0.76f, -0.55f}})
      .Rot(LL, {{0, 0, 0, 0}, {0.4f, -50, 0, 0}, {1.2f, -10, 0, -8}})
      .Rot(SL, {{0, 0, 0, 0}, {0.4f, 60, 0, 0}, {1.2f, 10, 0, 0}})
      .Rot(LR, {{0, 0, 0, 0}, {0.4f, -30, 0, 0}, {1.2f, 5, 0, 8}})
      .Rot(AL, {{0, 0, 0, -6}, {0.6f, -60, 0, -50}, {1.2f, -150, 0, -40}})
      .Rot(AR, {{0, 0, 0, 6}, {0.6f, -60, 0, 50}, {1.2f, -150, 0, 40}})
      .Rot(Hd, {{0, 0, 0, 0}, {1.2f, -20, 25, 0}});
  clips.push_back(death);
  Clip fall{"Fall", 0.8f};
  // A flailing loop: the legs and the shins are half a cycle apart, each side taking at 0.4 s the
  // angle the other had at 0.
  fall.Rot(AL, {{0, -150, 0, -40}, {0.4f, -120, 0, -80}, {0.8f, -150, 0, -40}})
      .Rot(AR, {{0, -120, 0, 80}, {0.4f, -150, 0, 40}, {0.8f, -120, 0, 80}})
      .Rot(LL, {{0, -40, 0, 0}, {0.4f, 20, 0, 0}, {0.8f, -40, 0, 0}})
      .Rot(LR, {{0, 20, 0, 0}, {0.4f, -40, 0, 0}, {0.8f, 20, 0, 0}})
      .Rot(SL, {{0, 60, 0, 0}, {0.4f, 20, 0, 0}, {0.8f, 60, 0, 0}})
      .Rot(SR, {{0, 20, 0, 0}, {0.4f, 60, 0, 0}, {0.8f, 20, 0, 0}})
      .Rot(T, {{0, -12, 0, 0}, {0.8f, -12, 0, 0}});
  clips.push_back(fall);
  Clip duck{"Dodge", 0.5f, false};
  // Goes down and stays down. There are no keys for rising, so getting up comes from the
  // controller's blend into the next state. The hips drop 0.4, to 0.55, and the knees fold to
  // match.
  duck.Move({{0, 0, 0, 0}, {0.5f, 0, -0.4f, 0}})
      .Rot(LL, {{0, 0, 0, 0}, {0.5f, -75, 0, 0}})
      .Rot(SL, {{0, 0, 0, 0}, {0.5f, 115, 0, 0}})
      .Rot(LR, {{0, 0, 0, 0}, {0.5f, -25, 0, 0}})
      .Rot(SR, {{0, 0, 0, 0}, {0.5f, 95, 0, 0}})
      .Rot(T, {{0, 0, 0, 0}, {0.5f, 28, 0, 0}})
      .Rot(AL, {{0, 0, 0, -6}, {0.5f, -60, 0, -10}})
      .Rot(FL, {{0, -12, 0, 0}, {0.5f, -80, 0, 0}});
  clips.push_back(duck);
  return clips;
}

std::vector<Clip> RigClips() {
  std::vector<Clip> clips;
  // The bow: limbs bend back and the string halves follow the nock.
  auto bow = [](const std::string& name, float length, std::vector<std::pair<float, float>> draws) {
    Clip c{name, length, false};
    std::vector<std::array<float, 4>> limbTop, limbBottom, topPos, topRot, topScale, botPos, botRot, botScale,
        nock;
    for (auto [t, d] : draws) {
      const BowPose p = PoseBow(d);
      limbTop.push_back({t, p.LimbAngle, 0, 0});
      // The lower limb mirrors the upper one by taking the opposite angle.
      limbBottom.push_back({t, -p.LimbAngle, 0, 0});
      topPos.push_back({t, p.TopTip.x, p.TopTip.y, p.TopTip.z});
      topRot.push_back({t, p.TopAngle, 0, 0});
      // Only y is scaled, by the length of this half of the string, so it can stretch from limb
      // tip to nock without growing thicker.
      topScale.push_back({t, 1, p.TopLength, 1});
      botPos.push_back({t, p.BottomTip.x, p.BottomTip.y, p.BottomTip.z});
      botRot.push_back({t, p.BottomAngle, 0, 0});
      botScale.push_back({t, 1, p.BottomLength, 1});
      nock.push_back({t, p.Nock.x, p.Nock.y, p.Nock.z});
    }
    c.Rot("LimbTop", limbTop).Rot("LimbBottom", limbBottom);
    c.Track("StringTop", "localPosition", topPos)
        .Rot("StringTop", topRot)
        .Track("StringTop", "localScale", topScale);
    c.Track("StringBottom", "localPosition", botPos)
        .Rot("StringBottom", botRot)
        .Track("StringBottom", "localScale", botScale);
    c.Track("Nock", "localPosition", nock);
    return c;
  };
  clips.push_back(bow("BowIdle", 1.0f, {{0, 0}, {1, 0}}));
  // More than half of the draw, 0.55, comes in the first 0.3 s and the rest takes 0.5 s, so the
  // pull slows towards the end.
  clips.push_back(bow("BowAim", 0.8f, {{0, 0}, {0.3f, 0.55f}, {0.8f, 1.0f}}));
  // Starts at full draw, where BowAim ends. The string overshoots rest to -0.08, comes back to
  // 0.04 and settles at 0, which reads as a short quiver.
  clips.push_back(bow("BowFire", 0.3f, {{0, 1.0f}, {0.06f, -0.08f}, {0.14f, 0.04f}, {0.3f, 0}}));

  // The first-person arms: the right hand rides with the nock.
  auto arms = [](const std::string& name, float length, bool loop,
                 std::vector<std::pair<float, float>> draws) {
    Clip c{name, length, loop};
    std::vector<std::array<float, 4>> pos, rot;
    for (auto [t, d] : draws) {
      // The forearm's angle is clamped so that it stays between the idle and the drawn pose, even
      // for a draw amount outside 0..1. The hand position below uses the amount as given.
      const glm::vec3 euler = glm::mix(RightForearmIdle, RightForearmDrawn, std::clamp(d, 0.0f, 1.0f));
      // The hand sits behind the grip along z, by NockRest at rest and by NockRest + DrawLength at
      // full draw.
      const glm::vec3 hand = BowGrip + glm::vec3(0, 0, -NockRest - DrawLength * d);
      // The ForearmR track moves the elbow, not the hand, so the elbow is worked out from where
      // the hand must be and how the forearm is turned.
      const glm::vec3 elbow = ElbowFor(hand, euler);
      pos.push_back({t, elbow.x, elbow.y, elbow.z});
      rot.push_back({t, euler.x, euler.y, euler.z});
    }
    c.Track("ForearmR", "localPosition", pos).Rot("ForearmR", rot);
    const glm::vec3 l = ElbowFor(BowGrip, LeftForearmEuler);
    // The left hand holds the grip throughout, so its elbow gets the same key at both ends.
    c.Track("ForearmL", "localPosition", {{0, l.x, l.y, l.z}, {length, l.x, l.y, l.z}});
    return c;
  };
  clips.push_back(arms("ArmsIdle", 2.0f, true, {{0, 0}, {2.0f, 0}}));
  // Same times and amounts as BowAim, which keeps the hand at the nock while the bow is drawn.
  // Edit both lists together.
  clips.push_back(arms("ArmsAim", 0.8f, false, {{0, 0}, {0.3f, 0.55f}, {0.8f, 1.0f}}));
  // Lasts as long as BowFire but lags behind it: at 0.06 s the string is already past rest, while
  // the hand is still at 0.15 at 0.08 s.
  clips.push_back(arms("ArmsFire", 0.3f, false, {{0, 1.0f}, {0.08f, 0.15f}, {0.3f, 0}}));
  return clips;
}

// The trap snaps shut and slowly opens again; the door swings open and shut on its hinge.
std::vector<Clip> PropClips() {
  std::vector<Clip> clips;
  Clip armed{"TrapArmed", 1.0f};
  // This pose, 10 degrees on each jaw, is also the first and last one of TrapSnap, so the trap's
  // controller can switch between them without a blend.
  armed.Rot("Jaws/JawLeft", {{0, 0, 0, 10}, {1, 0, 0, 10}})
      .Rot("Jaws/JawRight", {{0, 0, 0, -10}, {1, 0, 0, -10}});
  clips.push_back(armed);
  Clip snap{"TrapSnap", 2.5f, false};
  // Each jaw turns 88 degrees in 0.08 s, stays shut until 1 s and takes the remaining 1.5 s to
  // open again.
  snap.Rot("Jaws/JawLeft", {{0, 0, 0, 10}, {0.08f, 0, 0, -78}, {1.0f, 0, 0, -78}, {2.5f, 0, 0, 10}})
      .Rot("Jaws/JawRight", {{0, 0, 0, -10}, {0.08f, 0, 0, 78}, {1.0f, 0, 0, 78}, {2.5f, 0, 0, -10}});
  clips.push_back(snap);
  Clip shut{"DoorClosed", 1.0f};
  shut.Rot("Hinge", {{0, 0, 0, 0}, {1, 0, 0, 0}});
  clips.push_back(shut);
  Clip open{"DoorOpen", 0.9f, false};
  // Does not loop, so the door rests at -105 degrees, the angle from which DoorClose starts.
  open.Rot("Hinge", {{0, 0, 0, 0}, {0.9f, 0, -105, 0}});
  clips.push_back(open);
  Clip closing{"DoorClose", 0.9f, false};
  closing.Rot("Hinge", {{0, 0, -105, 0}, {0.9f, 0, 0, 0}});
  clips.push_back(closing);
  return clips;
}

json Param(const char* name, const char* type) { return {{"name", name}, {"type", type}}; }
// "If" asks for the parameter to be on; "IfNot", passed by some callers, asks for it to be off.
json When(const char* parameter, const char* mode = "If") {
  return {{"parameter", parameter}, {"mode", mode}};
}
// Carries no exit time. Transitions that wait for their clip to finish are written out in full
// below, with hasExitTime and an exitTime of 1.0, the end of the clip whatever its length.
json To(const char* state, json conditions, float duration = 0.15f) {
  return {{"to", state}, {"duration", duration}, {"conditions", conditions}};
}
json State(const char* name, const std::string& clip) {
  return {{"name", name}, {"clip", "Art/Animation/Clips/" + clip}};
}

// Which attack states a soldier's controller receives; the rest of the controller is the same for
// all of them.
enum class Attacks { FourVariants, Thrust, Chop, Bow };

// A soldier's controller: one boolean per state, the last one set wins (the views keep one on).
JsonAsset SoldierController(const std::string& name, Attacks attacks) {
  json states =
      json::array({State("Idle", "Idle"), State("Walk", "Walk"), State("Run", "Run"), State("Hit", "Hit"),
                   State("Death", "Death"), State("Fall", "Fall"), State("Dodge", "Dodge")});
  // These may start from any state, so a soldier can be hit or die in the middle of a swing. Hit
  // blends in 0.05 s instead of 0.15 because its recoil peaks at 0.1 s and would be over before a
  // longer blend had finished.
  json any = json::array({To("Death", {When("Death")}), To("Fall", {When("Fall")}),
                          To("Hit", {When("Hit")}, 0.05f), To("Dodge", {When("Dodge")})});
  switch (attacks) {
  case Attacks::FourVariants:
    for (int i = 0; i < 4; ++i) {
      const std::string state = "Attack" + std::to_string(i);
      states.push_back(State(state.c_str(), state));
      // Both conditions are needed: Attack starts a blow and AttackType picks it. With AttackType
      // 2 the state is Attack2, the thrust.
      json t = To(state.c_str(),
                  {When("Attack"), {{"parameter", "AttackType"}, {"mode", "Equals"}, {"threshold", i}}});
      any.push_back(t);
    }
    break;
  case Attacks::Thrust:
    states.push_back(State("Attack2", "Attack2"));
    any.push_back(To("Attack2", {When("Attack")}));
    break;
  case Attacks::Chop: {
    json s = State("Attack0", "Attack0");
    // At this speed the 1 s chop takes 1.25 s.
    s["speed"] = 0.8; // the heavy swings slower
    states.push_back(s);
    any.push_back(To("Attack0", {When("Attack")}));
    break;
  }
  case Attacks::Bow: {
    // Drawing runs into the release, and the release into the next draw while attacking.
    json drawState = State("Draw", "Draw");
    // No condition, so a finished draw always leads on to the release.
    drawState["transitions"] =
        json::array({{{"to", "Release"}, {"duration", 0.05}, {"hasExitTime", true}, {"exitTime", 1.0}}});
    json releaseState = State("Release", "Release");
    // Looses the next arrow only while Attack is still on. A full round is 0.9 s of drawing and
    // 0.35 s of release, before blending.
    releaseState["transitions"] = json::array({{{"to", "Draw"},
                                                {"duration", 0.1},
                                                {"hasExitTime", true},
                                                {"exitTime", 1.0},
                                                {"conditions", {When("Attack")}}}});
    states.push_back(drawState);
    states.push_back(releaseState);
    json t = To("Draw", {When("Attack")});
    any.push_back(t);
    break;
  }
  }
  // Changes between ways of moving blend longer than the others, 0.2 to 0.25 s, since nothing in
  // them has to happen at once.
  any.push_back(To("Run", {When("Run")}, 0.2f));
  any.push_back(To("Walk", {When("Walk")}, 0.2f));
  any.push_back(To("Idle", {When("Idle")}, 0.25f));
  // Every soldier declares the same parameters, even those whose controller does not read
  // AttackType, so one set of names works on all of them.
  json params = json::array({Param("Idle", "Bool"), Param("Walk", "Bool"), Param("Death", "Bool"),
                             Param("Attack", "Bool"), Param("Run", "Bool"), Param("Fall", "Bool"),
                             Param("Hit", "Bool"), Param("AttackType", "Int"), Param("Dodge", "Bool")});
  return {"Art/Animation/Controllers/" + name,
          {{"parameters", params}, {"defaultState", "Idle"}, {"states", states}, {"anyState", any}}};
}

// The trap's view sets the trigger "Open" and waits while the state is "Reset" (the snap and the
// slow re-arming), after which it may go off again.
JsonAsset TrapController() {
  json idle = State("Idle", "TrapArmed"), reset = State("Reset", "TrapSnap");
  // A blend of zero length shows the snap from its first key; any longer one would smear a
  // movement that lasts only 0.08 s.
  idle["transitions"] = json::array({To("Reset", {When("Open")}, 0.0f)});
  // The only way out of Reset is the end of its clip, which keeps the trap in that state for the
  // full 2.5 s.
  reset["transitions"] =
      json::array({{{"to", "Idle"}, {"duration", 0.0}, {"hasExitTime", true}, {"exitTime", 1.0}}});
  return {"Art/Animation/Controllers/Trap",
          {{"parameters", {Param("Open", "Trigger")}}, {"defaultState", "Idle"}, {"states", {idle, reset}}}};
}

JsonAsset DoorController() {
  // The shut door has a state and a still clip of its own, so a door that starts in Closed does
  // not play the closing movement first.
  json shut = State("Closed", "DoorClosed"), open = State("Opened", "DoorOpen"),
       closing = State("Closing", "DoorClose");
  shut["transitions"] = json::array({To("Opened", {When("Open")}, 0.0f)});
  open["transitions"] = json::array({To("Closing", {When("Open", "IfNot")}, 0.0f)});
  closing["transitions"] =
      json::array({To("Opened", {When("Open")}, 0.0f),
                   {{"to", "Closed"}, {"duration", 0.0}, {"hasExitTime", true}, {"exitTime", 1.0}}});
  return {"Art/Animation/Controllers/Door",
          {{"parameters", {Param("Open", "Bool")}},
           {"defaultState", "Closed"},
           {"states", {shut, open, closing}}}};
}

JsonAsset BowController() {
  json idle = State("Idle", "BowIdle"), aim = State("Aim", "BowAim"), fire = State("Fire", "BowFire");
  idle["transitions"] = json::array({To("Aim", {When("isAimed")}, 0.05f)});
  aim["transitions"] =
      json::array({To("Fire", {When("fireTrigger")}, 0.0f), To("Idle", {When("isAimed", "IfNot")}, 0.2f)});
  // The shot always plays to its end. Then isAimed decides between drawing again and resting, and
  // as the two conditions are opposites, one of them always holds.
  fire["transitions"] = json::array({{{"to", "Aim"},
                                      {"duration", 0.05},
                                      {"hasExitTime", true},
                                      {"exitTime", 1.0},
                                      {"conditions", {When("isAimed")}}},
                                     {{"to", "Idle"},
                                      {"duration", 0.1},
                                      {"hasExitTime", true},
                                      {"exitTime", 1.0},
                                      {"conditions", {When("isAimed", "IfNot")}}}});
  return {"Art/Animation/Controllers/Bow",
          {{"parameters", {Param("isAimed", "Bool"), Param("fireTrigger", "Trigger")}},
           {"defaultState", "Idle"},
           {"states", {idle, aim, fire}}}};
}

// The first-person arms follow the player view's "isAimed" and "fire" (which the view never turns
// back off, so a shot is the aim ending while "fire" is on).
JsonAsset ArmsController() {
  json idle = State("Idle", "ArmsIdle"), aim = State("Aim", "ArmsAim"), fire = State("Fire", "ArmsFire");
  idle["transitions"] = json::array({To("Aim", {When("isAimed")}, 0.05f)});
  // Both ways out need the aim to have ended, and "fire" separates a shot from an aim that was
  // given up.
  aim["transitions"] = json::array({To("Fire", {When("isAimed", "IfNot"), When("fire")}, 0.0f),
                                    To("Idle", {When("isAimed", "IfNot"), When("fire", "IfNot")}, 0.2f)});
  fire["transitions"] =
      json::array({To("Aim", {When("isAimed")}, 0.05f),
                   {{"to", "Idle"}, {"duration", 0.1}, {"hasExitTime", true}, {"exitTime", 1.0}}});
  return {"Art/Animation/Controllers/PlayerArms",
          {{"parameters", {Param("isAimed", "Bool"), Param("fire", "Bool")}},
           {"defaultState", "Idle"},
           {"states", {idle, aim, fire}}}};
}
} // namespace

// Returns the clips and the controllers that refer to them by path. A clip renamed in one of the
// builders above must also be renamed in the State calls that use it. The names of the soldier
// controllers are set here, each paired with its kind of attack.
std::vector<JsonAsset> Animations() {
  std::vector<JsonAsset> out;
  for (const Clip& c : SoldierClips()) out.push_back(c.Asset());
  for (const Clip& c : RigClips()) out.push_back(c.Asset());
  for (const Clip& c : PropClips()) out.push_back(c.Asset());
  out.push_back(TrapController());
  out.push_back(DoorController());
  out.push_back(SoldierController("Swordsman", Attacks::FourVariants));
  out.push_back(SoldierController("Spearman", Attacks::Thrust));
  out.push_back(SoldierController("Archer", Attacks::Bow));
  out.push_back(SoldierController("Heavy", Attacks::Chop));
  out.push_back(BowController());
  out.push_back(ArmsController());
  return out;
}

} // namespace ArtGen
