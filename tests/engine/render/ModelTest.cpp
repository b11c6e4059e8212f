// Models from glTF files: the node tree, the handedness change, materials, the art kit's stand-in
// for models that fail to load, and parts built switched off.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelInstance.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Tests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Encodes bytes as base64 text, so a test's glTF buffer can sit inside the JSON. Each group of
// three bytes makes 24 bits, read out as four 6-bit indices into the alphabet. A short last group
// is padded with '=': the single byte 0x4D gives "TQ==". Empty input gives an empty string.
std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Bytes past the end count as zero bits, and the bounds checks keep the last group from
    // reading outside the vector.
    const uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += abc[n >> 18 & 63];
    out += abc[n >> 12 & 63];
    out += i + 1 < bytes.size() ? abc[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? abc[n & 63] : '=';
  }
  return out;
}

// A glTF file with one triangle in the z = 0 plane facing +z (glTF's counter-clockwise front), on a
// part "Hand" under "Arm" under the root "Tiny"; the arm is moved to (1, 2, 3) and turned 90
// degrees about y. Materials: a plain linear colour and a strongly glowing one.
std::string TinyGltf(const std::string& material0, const std::string& material1) {
  std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  std::vector<uint32_t> indices = {0, 1, 2};
  // Three corners of three 4-byte floats take 36 bytes, the normals another 36, and three 4-byte
  // indices 12. The copies below start at 0, 36 and 72, and the bufferViews must repeat those
  // offsets and lengths.
  std::vector<uint8_t> bin(36 + 36 + 12);
  std::memcpy(bin.data(), positions.data(), 36);
  std::memcpy(bin.data() + 36, normals.data(), 36);
  std::memcpy(bin.data() + 72, indices.data(), 12);
  // glTF writes a rotation as the quaternion x, y, z, w. Half of 90 degrees has sine and cosine
  // both equal to sqrt(0.5), so {0, s, 0, s} is a quarter turn about y.
  const float s = std::sqrt(0.5f);
  // The braces decide the JSON type: a list made up wholly of pairs that start with a string
  // becomes an object, and other lists become arrays. Dropping one layer can silently turn an
  // array of objects into something else. Both meshes use the same three accessors and differ only
  // in their material.
  json doc = {
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes",
       {{{"name", "Tiny"}, {"children", {1}}},
        {{"name", "Arm"}, {"translation", {1, 2, 3}}, {"rotation", {0, s, 0, s}}, {"children", {2, 3}}},
        {{"name", "Hand"}, {"mesh", 0}},
        {{"name", "Glow"}, {"mesh", 1}}}},
      {"meshes",
       {{{"name", "Tri"},
         {"primitives",
          {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}, {"indices", 2}, {"material", 0}}}}},
        {{"name", "GlowTri"},
         {"primitives",
          {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}, {"indices", 2}, {"material", 1}}}}}}},
      {"materials",
       {{{"name", material0}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1.0, 1.0}}}}},
        {{"name", material1}, {"emissiveFactor", {1.0, 0.5, 0.1}}}}},
      {"accessors",
       {{{"bufferView", 0},
         {"componentType", 5126},
         {"count", 3},
         {"type", "VEC3"},
         {"min", {0, 0, 0}},
         {"max", {1, 1, 0}}},
        {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
        {{"bufferView", 2}, {"componentType", 5125}, {"count", 3}, {"type", "SCALAR"}}}},
      {"bufferViews",
       {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
        {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 36}},
        {{"buffer", 0}, {"byteOffset", 72}, {"byteLength", 12}}}},
      {"buffers",
       {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}}}};
  return doc.dump();
}

class ModelTest : public EngineTest {
protected:
  // Writes text to a file in a folder named after the process id, so test processes running side
  // by side do not overwrite each other's files. Within one process, the same name replaces the
  // earlier file.
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("quiver_models_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / name;
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before a caller opens it.
    std::ofstream(file) << text;
    return file;
  }
};

TEST_F(ModelTest, ReadsTheNodeTreeIntoOurHandedness) {
  std::string error;
  auto model = Engine::Model::FromFile(Write("Tiny.gltf", TinyGltf("Plain", "Hot")).string(), error);
  ASSERT_NE(model, nullptr) << error;
  ASSERT_EQ(model->Nodes.size(), 4u);
  EXPECT_EQ(model->Nodes[0].Name, "Tiny");
  ASSERT_EQ(model->Nodes[0].Children.size(), 1u);
  // Children holds indices into the flat Nodes list, not nodes.
  const Engine::Model::Node& arm = model->Nodes[model->Nodes[0].Children[0]];
  EXPECT_EQ(arm.Name, "Arm");
  // z is mirrored: (1, 2, 3) lands at (1, 2, -3), and a turn about y reverses its sense.
  EXPECT_NEAR(arm.Position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(arm.Position.y, 2.0f, 1e-5f);
  EXPECT_NEAR(arm.Position.z, -3.0f, 1e-5f);
  // In the file's space the turn takes +z to +x. Mirroring z makes it -90 degrees, which takes +z
  // to -x.
  const Engine::Vector3 forward = arm.Rotation * Engine::Vector3(0, 0, 1);
  EXPECT_NEAR(forward.x, -1.0f, 1e-4f) << "glTF's +90 degrees about y turns our +z towards -x";
  ASSERT_EQ(arm.Children.size(), 2u);
  const Engine::Model::Node& hand = model->Nodes[arm.Children[0]];
  ASSERT_EQ(hand.Parts.size(), 1u);
  const Engine::Mesh& mesh = *hand.Parts[0].Geometry;
  ASSERT_EQ(mesh.Triangles().size(), 3u);
  // The glTF front faced +z; mirrored it faces -z, and the winding must agree with the normals
  // (the engine takes cross(b - a, c - a) as a triangle's front).
  const auto& p = mesh.Positions();
  const auto& t = mesh.Triangles();
  // Mirroring leaves these corners where they are, since their z is 0. In the file's order the
  // cross product would be (0, 0, 1), so a negative z shows that the loader reversed the winding
  // as well as the normals.
  const Engine::Vector3 face = glm::cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
  EXPECT_LT(face.z, 0.0f);
  for (const Engine::Vector3& n : mesh.Normals()) EXPECT_NEAR(n.z, -1.0f, 1e-5f);
}

TEST_F(ModelTest, MaterialsTurnLinearFactorsIntoScreenColoursAndGlowIntoUnlit) {
  std::string error;
  auto model = Engine::Model::FromFile(Write("Tiny.gltf", TinyGltf("Plain", "Hot")).string(), error);
  ASSERT_NE(model, nullptr) << error;
  const Engine::Model::Node& arm = model->Nodes[1];
  const Engine::Material& plain = *model->Nodes[arm.Children[0]].Parts[0].Surface;
  EXPECT_EQ(plain.Name, "Plain");
  EXPECT_TRUE(plain.Lit);
  // 0.5 becomes about 0.730 and 0.25 about 0.532, while 1 stays 1. The tolerance is tight enough
  // to tell this plain 2.2 power from the piecewise sRGB curve, which gives about 0.735 for 0.5.
  EXPECT_NEAR(plain.GetColor().r, std::pow(0.5f, 1.0f / 2.2f), 2e-3f);
  EXPECT_NEAR(plain.GetColor().g, std::pow(0.25f, 1.0f / 2.2f), 2e-3f);
  EXPECT_NEAR(plain.GetColor().b, 1.0f, 1e-4f);
  // This material has an emissive factor and no base colour, so its drawn colour comes from the
  // glow: green 0.5 goes through the same power curve.
  const Engine::Material& hot = *model->Nodes[arm.Children[1]].Parts[0].Surface;
  EXPECT_FALSE(hot.Lit);
  EXPECT_FALSE(hot.CastShadows);
  EXPECT_NEAR(hot.GetColor().g, std::pow(0.5f, 1.0f / 2.2f), 2e-3f);
}

TEST_F(ModelTest, AMaterialNamedLikeAMaterialAssetUsesTheAsset) {
  std::string error;
  auto model = Engine::Model::FromFile(Write("Tiny.gltf", TinyGltf("TestRed", "Hot")).string(), error);
  ASSERT_NE(model, nullptr) << error;
  auto asset = Engine::Resources::Load<Engine::Material>("Materials/TestRed");
  ASSERT_NE(asset, nullptr);
  // Pointers are compared: the part holds the very asset that Resources caches, not a copy with
  // the file's own colour. Node 2 is "Hand", as nodes keep the file's order.
  EXPECT_EQ(model->Nodes[2].Parts[0].Surface, asset);
}

TEST_F(ModelTest, BuildMakesNamedChildObjectsWithRenderers) {
  std::string error;
  auto model = Engine::Model::FromFile(Write("Tiny.gltf", TinyGltf("Plain", "Hot")).string(), error);
  ASSERT_NE(model, nullptr) << error;
  Engine::GameObject* root = Engine::GameObject::Create("Holder");
  // The file has four nodes but Build returns 3: "Arm", "Hand" and "Glow" become objects, while
  // the root "Tiny" is stood for by the holder. That is why paths below start at "Arm".
  EXPECT_EQ(model->Build(*root), 3);
  Engine::Transform* hand = root->GetTransform()->Find("Arm/Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_NE(hand->GetGameObject()->GetComponent<Engine::MeshFilter>()->GetMesh(), nullptr);
  EXPECT_EQ(hand->GetGameObject()->GetComponent<Engine::MeshRenderer>()->DrawnMaterial().Name, "Plain");
  EXPECT_NEAR(root->GetTransform()->Find("Arm")->LocalPosition().z, -3.0f, 1e-5f);
}

TEST_F(ModelTest, BrokenFilesReportWhy) {
  std::string error;
  // This is well-formed JSON, but its node points at mesh 7 and the file has no meshes, so the
  // failure lies in the content and not in the parsing.
  EXPECT_EQ(
      Engine::Model::FromFile(
          Write("Broken.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [{\"mesh\": 7}]}").string(),
          error),
      nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Engine::Model::FromFile((fs::path(::testing::TempDir()) / "nowhere.gltf").string(), error),
            nullptr);
  EXPECT_FALSE(error.empty());
}

// The stand-in: a magenta box, one error line per missing file however many instances ask.
TEST_F(ModelTest, AMissingModelShowsTheMagentaBoxAndLogsOnce) {
  for (int i = 0; i < 2; ++i) {
    Engine::GameObject* go = Engine::GameObject::Create("Thing " + std::to_string(i));
    auto* instance = go->AddComponent<Engine::ModelInstance>();
    instance->Model = "Art/Characters/NoSuchSoldier";
    EXPECT_FALSE(instance->Build());
    EXPECT_TRUE(instance->ShowsPlaceholder());
    // Build returns false although something is drawn: the box hangs under the object as a child
    // with this fixed name.
    Engine::Transform* box = go->GetTransform()->Find("Missing Model");
    ASSERT_NE(box, nullptr);
    const Engine::Material& m = box->GetGameObject()->GetComponent<Engine::MeshRenderer>()->DrawnMaterial();
    EXPECT_EQ(m.GetColor().r, 1.0f);
    EXPECT_EQ(m.GetColor().g, 0.0f);
    EXPECT_EQ(m.GetColor().b, 1.0f);
  }
  // Only error lines that hold the model's path are counted, so other log output cannot upset the
  // result.
  int errors = 0;
  for (const auto& line : Log.Lines())
    if (line.Level == Engine::LogLevel::Error &&
        line.Text.find("Art/Characters/NoSuchSoldier") != std::string::npos)
      ++errors;
  EXPECT_EQ(errors, 1);
}

TEST_F(ModelTest, ABrokenModelFileShowsTheStandInAndNamesTheFile) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("quiver_broken_root_" + std::to_string(getpid()));
  fs::create_directories(dir / "Art");
  // The stream does not create folders, so "Art" has to exist before this line.
  std::ofstream(dir / "Art" / "Cracked.gltf") << "{ this is not json";
  // Adding the folder as a root lets "Art/Cracked" be found there by its path without the
  // extension.
  Engine::Resources::AddRoot(dir.string());
  Engine::GameObject* go = Engine::GameObject::Create("Cracked");
  auto* instance = go->AddComponent<Engine::ModelInstance>();
  instance->Model = "Art/Cracked";
  EXPECT_FALSE(instance->Build());
  EXPECT_NE(go->GetTransform()->Find("Missing Model"), nullptr);
  // The extension is part of the check: the log has to name the file itself, not just repeat the
  // model path that was asked for.
  EXPECT_TRUE(Log.ContainsPart("Cracked.gltf"));
}

TEST_F(ModelTest, HiddenPartsAreBuiltSwitchedOff) {
  const fs::path file = Write("Tiny.gltf", TinyGltf("Plain", "Hot"));
  Engine::Resources::AddRoot(file.parent_path().string());
  Engine::GameObject* go = Engine::GameObject::Create("Holder");
  auto* instance = go->AddComponent<Engine::ModelInstance>();
  instance->Model = "Tiny";
  // Hidden paths are written like those given to Find: from the object down, without the model's
  // root name.
  instance->Hidden = {"Arm/Glow"};
  EXPECT_TRUE(instance->Build());
  // A hidden part still exists and can be found; only its own switch is off. Checking "Hand" in
  // the hierarchy also shows that "Arm" and the holder stayed on.
  EXPECT_FALSE(go->GetTransform()->Find("Arm/Glow")->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(go->GetTransform()->Find("Arm/Hand")->GetGameObject()->ActiveInHierarchy());
}

TEST_F(ModelTest, APartBuildsOneNodeOnItsObject) {
  const fs::path file = Write("Tiny.gltf", TinyGltf("Plain", "Hot"));
  Engine::Resources::AddRoot(file.parent_path().string());
  Engine::GameObject* go = Engine::GameObject::Create("Arm Only");
  // The object stays off for the whole test, so Build has to work without an active object.
  go->SetActive(false);
  auto* instance = go->AddComponent<Engine::ModelInstance>();
  instance->Model = "Tiny";
  instance->Part = "Arm";
  EXPECT_TRUE(instance->Build());
  // The node's children hang straight under the object; the node's own pose is the object's.
  EXPECT_NE(go->GetTransform()->Find("Hand"), nullptr);
  EXPECT_NE(go->GetTransform()->Find("Glow"), nullptr);
  EXPECT_EQ(go->GetTransform()->Find("Arm"), nullptr);
  // The arm's own offset of (1, 2, -3) is not applied, so whoever places the object decides where
  // the part sits.
  EXPECT_EQ(go->GetTransform()->LocalPosition(), Engine::Vector3(0.0f));

  Engine::GameObject* other = Engine::GameObject::Create("Nothing");
  other->SetActive(false);
  auto* wrong = other->AddComponent<Engine::ModelInstance>();
  wrong->Model = "Tiny";
  // The model itself loads here and only the part name is wrong. The outcome matches a failed
  // load, false and the box, but the log names the part.
  wrong->Part = "Tail";
  EXPECT_FALSE(wrong->Build());
  EXPECT_NE(other->GetTransform()->Find("Missing Model"), nullptr);
  EXPECT_TRUE(Log.ContainsPart("no part \"Tail\""));
}

} // namespace
} // namespace Tests
