// Templates that put the kit's models to use: a model instance with its animator, colliders that
// fit it, and the lights and particles of torches, candles, fire arrows and the effects.
#include "tools/artgen/Kit.h"

#include <cctype>
#include <set>
#include <stdexcept>

namespace ArtGen {

namespace {
using nlohmann::json;

// Three plain numbers make a JSON array [x, y, z], the form used here for positions, Euler turns,
// scales and collider boxes.
json V(glm::vec3 v) { return {v.x, v.y, v.z}; }
// The Hidden key is written only when the list has entries, so a plain model instance stays at two
// keys.
json Model(const std::string& model, json hidden = json::array()) {
  json c = {{"type", "Engine.ModelInstance"}, {"Model", model}};
  if (!hidden.empty()) c["Hidden"] = hidden;
  return c;
}
// The controller path goes into the asset as it stands. Nothing here checks that such a controller
// exists, so a misspelt path passes through this code unnoticed.
json Animator(const std::string& controller) {
  return {{"type", "Engine.Animator"}, {"Controller", controller}};
}
// A box collider; its surface material (impact effects, glancing arrows) is earth unless named.
json Collider(glm::vec3 centre, glm::vec3 size, const char* material = nullptr) {
  // The centre is in the template's own frame. Its height is usually half the size's height, which
  // puts the foot of the box at y = 0: the crate's centre at 0.4 with a height of 0.8 spans 0 to
  // 0.8. Change the two numbers together.
  json c = {{"type", "Engine.BoxCollider"}, {"Center", V(centre)}, {"Size", V(size)}};
  // With a null material the key is left out rather than written empty, and the default surface
  // applies.
  if (material) c["Material"] = material;
  return c;
}
// A template whose model is split into its top-level parts, each an object of its own (with an id
// named after it, lower case) that views can point at; `extra` adds objects under a part, by part
// name, and `hidden` parts start switched off.
JsonAsset Split(const std::string& name, const ArtModel& model, json components,
                std::map<std::string, json> extra = {}, std::set<std::string> hidden = {}) {
  // Starting from an explicit array keeps "children" a list even for a model without parts; a
  // default json value would be written as null.
  json children = json::array();
  // Only the root's direct children become objects. A node deeper in the tree gets no object or id
  // of its own here.
  for (const Node& part : model.Root.Children) {
    // The id is the part's name in lower case, so "Hinge" becomes "hinge". Views look parts up by
    // this id, so renaming a part in the model changes what they must ask for. Two parts whose
    // names differ only in case would end up with the same id.
    std::string id = part.Name;
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold outside ASCII.
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The instance names both the model and the part, with the part's original spelling rather
    // than the lowered id.
    json child = {
        {"id", id},
        {"name", part.Name},
        {"components", {{{"type", "Engine.ModelInstance"}, {"Model", model.Path}, {"Part", part.Name}}}}};
    // The part's placement moves onto its object. Values equal to the neutral ones (no offset, no
    // turn, scale one) are left out to keep the asset short. The comparison is exact, so an offset
    // of 0.001 is still written.
    if (part.Position != glm::vec3(0.0f)) child["position"] = V(part.Position);
    if (part.Euler != glm::vec3(0.0f)) child["rotation"] = V(part.Euler);
    if (part.Scale != glm::vec3(1.0f)) child["scale"] = V(part.Scale);
    // Matched against the part's name as the model spells it, not the id: "Broken" works, "broken"
    // would not. A name that fits no part is ignored without an error.
    if (hidden.count(part.Name)) child["active"] = false;
    // The value becomes the whole "children" entry, so it has to be an array even for one object.
    // Positions inside it are relative to the part. A key that fits no part is dropped silently.
    if (auto it = extra.find(part.Name); it != extra.end()) child["children"] = it->second;
    children.push_back(child);
  }
  // The given components sit on the root object, above the parts. The root needs no model of its
  // own because the parts draw it piece by piece.
  return {"Art/Templates/" + name,
          {{"object", {{"name", name}, {"components", components}, {"children", children}}}}};
}

// Returns a reference into the caller's vector, so that vector must outlive every use of the
// result. The first model with an equal path wins.
const ArtModel& Find(const std::vector<ArtModel>& models, const std::string& path) {
  for (const ArtModel& m : models)
    if (m.Path == path) return m;
  // A missing model stops the generation with its path in the message, instead of yielding a
  // template without parts.
  throw std::runtime_error("artgen: no model " + path);
}

// For models used whole, or for objects without a model such as the effects. The asset path is
// built from the name, so two templates with the same name would claim the same path.
JsonAsset Template(const std::string& name, json components, json children = json::array()) {
  json object = {{"name", name}, {"components", components}};
  if (!children.empty()) object["children"] = children;
  return {"Art/Templates/" + name, {{"object", object}}};
}

// Takes the fields by value and adds the component type to its own copy. The fields must form an
// object; a "type" already among them would be overwritten.
json Emitter(json fields) {
  fields["type"] = "Engine.ParticleEmitter";
  return fields;
}
// A steady flame, unlike the bursts below, which set Emitting to false. At 30 particles a second
// living 0.6 s, about 18 are alive at once, well under the cap of 60. The size scales both ends:
// 0.3 for the torch shrinks to 0.09, 0.12 for the fire arrow to 0.036.
json Fire(float size) {
  return Emitter({{"Rate", 30},
                  {"Lifetime", 0.6},
                  {"Speed", 0.5},
                  {"StartSize", size},
                  {"EndSize", size * 0.3},
                  {"Spread", 12},
                  {"MaxParticles", 60},
                  {"StartColor", "#FFC050"},
                  {"EndColor", "#E0300000"}});
}
json PointLight(const char* colour, float intensity, float range) {
  // "type" and "Type" are two different keys: the first names the component, the second the kind
  // of light.
  return {{"type", "Engine.Light"},
          {"Type", "Point"},
          {"Color", colour},
          {"Intensity", intensity},
          {"Range", range}};
}

// The ground's collider and navigation surface come from the same heights as its mesh.
json GroundCollider() {
  // The vertices are a list of [x, y, z] triples; the indices are one flat run in which three in a
  // row make a triangle.
  json vertices = json::array(), indices = json::array();
  // n cells a side need n + 1 points a side, hence the inclusive loops below: 2 cells a side give
  // 9 vertices and 24 indices. The grid is centred on the origin.
  const int n = GroundCells;
  const float step = GroundSize / n, half = GroundSize * 0.5f;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const float x = -half + i * step, z = -half + j * step;
      // The inner loop runs over z, so points are stored with j changing fastest. The index
      // formula below relies on this order.
      vertices.push_back({x, GroundHeight(x, z), z});
    }
  // Index of grid point (i, j) in the list above. With 4 cells a side a row holds 5 points, so (1,
  // 2) is 1 * 5 + 2 = 7.
  auto at = [&](int i, int j) { return i * (n + 1) + j; };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // The same diagonals as the mesh, so the collider matches the drawn surface exactly.
      if ((i + j) % 2 == 0) {
        // Even cells are cut from (i, j) to (i + 1, j + 1). With 2 cells a side, cell (0, 0) gives
        // 0, 3, 4 and 0, 4, 1.
        for (int k : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
          indices.push_back(k);
      } else {
        // Odd cells are cut along the other diagonal, from (i + 1, j) to (i, j + 1), so neighbours
        // alternate like a chessboard. With 2 cells a side, cell (0, 1) gives 1, 4, 2 and 4, 5, 2.
        // The triangles turn the same way round as in the even cells; keep that when reordering,
        // or their faces would point opposite ways.
        for (int k : {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)})
          indices.push_back(k);
      }
    }
  return {{"type", "Engine.MeshCollider"}, {"Vertices", vertices}, {"Indices", indices}};
}
} // namespace

// Builds the list afresh on each call and returns it; nothing is written to disk here. Split props
// need their real models, because the part objects are read from them, while other templates just
// name a model path.
std::vector<JsonAsset> Templates() {
  std::vector<JsonAsset> out;
  // Pairs of soldier kind and animation controller. They are equal now, but kept apart so that a
  // kind can borrow another's controller, as the player does below.
  const std::pair<const char*, const char*> soldiers[] = {
      {"Swordsman", "Swordsman"}, {"Spearman", "Spearman"}, {"Archer", "Archer"}, {"Heavy", "Heavy"}};
  // Two sides by four kinds make eight templates. The controller does not depend on the side, so
  // both colours of a kind move alike.
  for (Scheme side : {Scheme::Blue, Scheme::Red})
    for (const auto& [kind, controller] : soldiers) {
      // The same string names the template and the character model, so it must match the model's
      // path exactly, suffix included.
      const std::string name = std::string(kind) + "_" + SchemeName(side);
      out.push_back(Template(name, {Model("Art/Characters/" + name),
                                    Animator(std::string("Art/Animation/Controllers/") + controller)}));
    }
  // The player shares the archers' controller, so a change to that controller reaches the player
  // too.
  out.push_back(
      Template("Player", {Model("Art/Characters/Player"), Animator("Art/Animation/Controllers/Archer")}));
  // The first-person rig hangs under the player camera; near planes of about 5 cm keep it whole.
  out.push_back(Template(
      "PlayerFirstPerson", {Model("Art/Player/Arms"), Animator("Art/Animation/Controllers/PlayerArms")},
      {{{"name", "Bow"},
        {"position", V(BowGrip)},
        {"components", {Model("Art/Player/Bow"), Animator("Art/Animation/Controllers/Bow")}}}}));

  // These names serve as template name and model file alike, so the spelling has to agree with the
  // models, "StandartArrow" included.
  for (const char* arrow : {"StandartArrow", "FireArrow", "HeavyArrow", "TrainingArrow"}) {
    // Stays empty for the arrows without a flame, and Template then leaves the "children" key out.
    json children = json::array();
    if (std::string(arrow) == "FireArrow")
      children.push_back({{"name", "Flame"}, {"position", {0, 0, 0.8}}, {"components", {Fire(0.12f)}}});
    out.push_back(Template(arrow, {Model(std::string("Art/Arrows/") + arrow)}, children));
  }

  // Held in a local for the rest of the function because the lambda below hands out references
  // into it.
  const std::vector<ArtModel> props = Props();
  // The explicit return type keeps this a reference; a deduced one would copy the whole model,
  // meshes included, at each call.
  auto prop = [&](const char* name) -> const ArtModel& {
    return Find(props, std::string("Art/Props/") + name);
  };
  // The breakable props carry their broken look as a part that starts inactive, so a view can
  // switch parts instead of loading another model.
  const std::set<std::string> broken = {"Broken"};
  out.push_back(Split("ExplosiveBarrel", prop("ExplosiveBarrel"),
                      {Collider({0, 0.45f, 0}, {0.72f, 0.9f, 0.72f}, "Wood")}, {}, broken));
  out.push_back(
      Split("Crate", prop("Crate"), {Collider({0, 0.4f, 0}, {0.8f, 0.8f, 0.8f}, "Wood")}, {}, broken));
  out.push_back(
      Split("Gate", prop("Gate"), {Collider({0, 1.55f, 0}, {3.0f, 3.1f, 0.2f}, "Wood")}, {}, broken));
  out.push_back(
      Split("Vase", prop("Vase"), {Collider({0, 0.36f, 0}, {0.5f, 0.72f, 0.5f}, "Stone")}, {}, broken));
  // Used whole: no part of the bench gets an object or id for a view to point at.
  out.push_back(
      Template("Bench", {Model("Art/Props/Bench"), Collider({0, 0.25f, 0}, {1.6f, 0.5f, 0.38f}, "Wood")}));
  out.push_back(
      Template("Tent", {Model("Art/Props/Tent"), Collider({0, 1.0f, 0}, {2.6f, 2.0f, 3.2f}, "Cloth")}));
  out.push_back(Template(
      "WoodenFloor", {Model("Art/Props/WoodenFloor"), Collider({0, 0.06f, 0}, {4.0f, 0.12f, 4.0f}, "Wood")}));
  // The dummy tips over on its hinge; archers in training aim at its head.
  out.push_back(
      Split("PracticeDummy", prop("PracticeDummy"), {Collider({0, 0.9f, 0}, {0.5f, 1.8f, 0.5f}, "Cloth")},
            {{"Hinge", {{{"id", "headtarget"}, {"name", "HeadTarget"}, {"position", {0, 1.55, 0}}}}}}));
  // This box hangs clear of the ground, from y = 0.625 to 1.875, and reaches from z = -0.2 to 0.
  // The "center" object sits under the Face part, so its offset is measured from the face, not
  // from the root.
  out.push_back(Split("ArcheryTarget", prop("ArcheryTarget"),
                      {Collider({0, 1.25f, -0.1f}, {1.25f, 1.25f, 0.2f}, "Cloth")},
                      {{"Face", {{{"id", "center"}, {"name", "Center"}, {"position", {0, 0, -0.03}}}}}}));
  out.push_back(Split(
      "SpawnDoor", prop("SpawnDoor"),
      {Animator("Art/Animation/Controllers/Door"), Collider({0, 1.45f, 0}, {2.0f, 2.9f, 0.4f}, "Wood")}));
  // The collider is spelled out because Collider() has no way to set IsTrigger. As a trigger it
  // reports what enters it rather than blocking the way.
  out.push_back(Split("Trap", prop("Trap"),
                      {Animator("Art/Animation/Controllers/Trap"),
                       {{"type", "Engine.BoxCollider"},
                        {"Center", {0, 0.1, 0}},
                        {"Size", {0.9, 0.2, 0.9}},
                        {"IsTrigger", true}}}));
  // Flame and light share one child object at y = 1.4, so moving or switching off "Fire" affects
  // both.
  out.push_back(Template("Torch", {Model("Art/Props/Torch")},
                         {{{"name", "Fire"},
                           {"position", {0, 1.4, 0}},
                           {"components", {Fire(0.3f), PointLight("#FFB060", 1.6f, 6.0f)}}}}));
  // A light without particles, with a range of 2 against the torch's 6.
  out.push_back(Template(
      "Candle", {Model("Art/Props/Candle")},
      {{{"name", "Glow"}, {"position", {0, 0.26, 0}}, {"components", {PointLight("#FFC070", 0.8f, 2.0f)}}}}));
  out.push_back(Split(
      "Windmill", prop("Windmill"),
      {Animator("Animation/Controllers/Windmill"), Collider({0, 2.5f, 0}, {3.0f, 5.0f, 3.0f}, "Wood")}));

  // The collider names no material, so the ground keeps the default surface.
  out.push_back(Template(
      "Ground", {Model("Art/Scenery/Ground"), GroundCollider(), {{"type", "Engine.NavigationStatic"}}}));
  out.push_back(Template("CastleWall", {Model("Art/Scenery/CastleWall"),
                                        Collider({0, 1.5f, 0}, {4.0f, 3.0f, 1.0f}, "Stone"),
                                        {{"type", "Engine.NavigationStatic"}}}));
  out.push_back(Template("Tower", {Model("Art/Scenery/Tower"),
                                   Collider({0, 3.0f, 0}, {4.2f, 6.0f, 4.2f}, "Stone"),
                                   {{"type", "Engine.NavigationStatic"}}}));
  out.push_back(Template("Stairs", {Model("Art/Scenery/Stairs"), {{"type", "Engine.NavigationStatic"}}}));
  // The rocks carry a model alone; collision has to come from whatever places them.
  for (const char* rock : {"Rock1", "Rock2", "Rock3"})
    out.push_back(Template(rock, {Model(std::string("Art/Scenery/") + rock)}));
  // The box is a 0.4 by 0.4 column up to y = 2.2, so whatever of the tree lies outside that column
  // does not collide.
  out.push_back(
      Template("Tree", {Model("Art/Scenery/Tree"), Collider({0, 1.1f, 0}, {0.4f, 2.2f, 0.4f}, "Wood")}));
  out.push_back(Template(
      "PineTree", {Model("Art/Scenery/PineTree"), Collider({0, 0.8f, 0}, {0.4f, 1.6f, 0.4f}, "Wood")}));
  out.push_back(
      Template("Fence", {Model("Art/Scenery/Fence"), Collider({0, 0.55f, 0}, {3.1f, 1.1f, 0.2f}, "Wood")}));
  // One solid box stands for the whole house, inside included.
  out.push_back(Template("House", {Model("Art/Scenery/House"),
                                   Collider({0, 1.4f, 0}, {5.0f, 2.8f, 4.0f}, "Wood"),
                                   {{"type", "Engine.NavigationStatic"}}}));

  // Effects: bursts that a view fires with Emit (they emit nothing on their own).
  out.push_back(Template("Explosion", json::array(),
                         {{{"name", "Flash"},
                           {"components",
                            {Emitter({{"Emitting", false},
                                      {"Rate", 0},
                                      {"Lifetime", 0.45},
                                      {"Speed", 6},
                                      {"SpeedVariation", 0.5},
                                      {"StartSize", 1.2},
                                      {"EndSize", 0.4},
                                      {"Spread", 90},
                                      {"MaxParticles", 80},
                                      {"StartColor", "#FFD070"},
                                      {"EndColor", "#FF401000"}})}}},
                          {{"name", "Smoke"},
                           {"components",
                            {Emitter({{"Emitting", false},
                                      {"Rate", 0},
                                      {"Lifetime", 2.2},
                                      {"Speed", 2.2},
                                      {"SpeedVariation", 0.6},
                                      {"StartSize", 0.8},
                                      {"EndSize", 2.6},
                                      {"Spread", 70},
                                      {"Gravity", 0.6},
                                      {"MaxParticles", 60},
                                      {"Additive", false},
                                      {"StartColor", "#504840C0"},
                                      {"EndColor", "#8A847C00"}})}}}}));
  // Negative gravity pulls down: over 0.9 s the dust sinks about 0.5 * 0.4 * 0.81 = 0.16 while it
  // spreads. Additive is off because additive blending can only brighten, and dust must also be
  // able to dull what lies behind it.
  out.push_back(Template("Dust", {Emitter({{"Emitting", false},
                                           {"Rate", 0},
                                           {"Lifetime", 0.9},
                                           {"Speed", 1.1},
                                           {"SpeedVariation", 0.5},
                                           {"StartSize", 0.25},
                                           {"EndSize", 0.8},
                                           {"Spread", 75},
                                           {"Gravity", -0.4},
                                           {"MaxParticles", 40},
                                           {"Additive", false},
                                           {"StartColor", "#B8A07AB0"},
                                           {"EndColor", "#C8B89A00"}})}));
  // Splinters fall at full gravity: in their 1.0 s of life they drop about 4.9 below the straight
  // line of their launch.
  out.push_back(Template("Splinters", {Emitter({{"Emitting", false},
                                                {"Rate", 0},
                                                {"Lifetime", 1.0},
                                                {"Speed", 4.0},
                                                {"SpeedVariation", 0.5},
                                                {"StartSize", 0.12},
                                                {"EndSize", 0.08},
                                                {"Spread", 60},
                                                {"Gravity", -9.81},
                                                {"MaxParticles", 40},
                                                {"Additive", false},
                                                {"StartColor", "#E2BE86FF"},
                                                {"EndColor", "#6E4A2C80"}})}));
  // Impact bursts of the other materials: grey stone chips, additive sparks off metal, and a small
  // pale puff for arrows striking a body (no blood, for every age).
  out.push_back(Template("Chips", {Emitter({{"Emitting", false},
                                            {"Rate", 0},
                                            {"Lifetime", 0.8},
                                            {"Speed", 3.2},
                                            {"SpeedVariation", 0.5},
                                            {"StartSize", 0.09},
                                            {"EndSize", 0.05},
                                            {"Spread", 65},
                                            {"Gravity", -9.81},
                                            {"MaxParticles", 40},
                                            {"Additive", false},
                                            {"StartColor", "#8C8C88FF"},
                                            {"EndColor", "#6A6A6680"}})}));
  // Gravity is weaker than for the chips and life is short, so sparks drop only about 0.5 * 6 *
  // 0.2 = 0.6 and fly nearly straight.
  out.push_back(Template("Sparks", {Emitter({{"Emitting", false},
                                             {"Rate", 0},
                                             {"Lifetime", 0.45},
                                             {"Speed", 6.5},
                                             {"SpeedVariation", 0.6},
                                             {"StartSize", 0.13},
                                             {"EndSize", 0.04},
                                             {"Spread", 70},
                                             {"Gravity", -6.0},
                                             {"MaxParticles", 60},
                                             {"Additive", true},
                                             {"StartColor", "#FFF2B0FF"},
                                             {"EndColor", "#FF702000"}})}));
  // The small positive gravity lets the puff drift upwards while it grows from 0.12 to 0.35.
  out.push_back(Template("Puff", {Emitter({{"Emitting", false},
                                           {"Rate", 0},
                                           {"Lifetime", 0.5},
                                           {"Speed", 0.8},
                                           {"SpeedVariation", 0.4},
                                           {"StartSize", 0.12},
                                           {"EndSize", 0.35},
                                           {"Spread", 80},
                                           {"Gravity", 0.2},
                                           {"MaxParticles", 30},
                                           {"Additive", false},
                                           {"StartColor", "#D8CCBCA0"},
                                           {"EndColor", "#E8E0D400"}})}));
  return out;
}

} // namespace ArtGen
