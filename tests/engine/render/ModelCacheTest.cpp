// Models built from the importer's cache: the same model as from the glTF, for every generated
// model; a cache whose glTF or buffer changed, or that is damaged, is imported over with a warning.
#include "support/EngineTest.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/ModelCache.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Tests {
namespace {

namespace fs = std::filesystem;
using Engine::Model;
using Engine::ModelCache;

// Everything a built model holds, node by node and part by part.
void ExpectSameModel(const Model& a, const Model& b) {
  EXPECT_EQ(a.Name, b.Name);
  // Fatal rather than EXPECT, because the loop below uses the indices of one list on the other;
  // the part counts are checked the same way.
  ASSERT_EQ(a.Nodes.size(), b.Nodes.size());
  for (size_t i = 0; i < a.Nodes.size(); ++i) {
    const Model::Node& x = a.Nodes[i];
    const Model::Node& y = b.Nodes[i];
    SCOPED_TRACE(x.Name);
    EXPECT_EQ(x.Name, y.Name);
    EXPECT_EQ(x.Position, y.Position);
    EXPECT_EQ(x.Rotation, y.Rotation);
    EXPECT_EQ(x.Scale, y.Scale);
    EXPECT_EQ(x.Children, y.Children);
    ASSERT_EQ(x.Parts.size(), y.Parts.size());
    for (size_t p = 0; p < x.Parts.size(); ++p) {
      const Engine::Mesh& m = *x.Parts[p].Geometry;
      const Engine::Mesh& n = *y.Parts[p].Geometry;
      EXPECT_EQ(m.Name, n.Name);
      EXPECT_EQ(m.Positions(), n.Positions());
      EXPECT_EQ(m.Normals(), n.Normals());
      EXPECT_EQ(m.Uvs(), n.Uvs());
      EXPECT_EQ(m.Triangles(), n.Triangles());
      const Engine::Material& s = *x.Parts[p].Surface;
      const Engine::Material& t = *y.Parts[p].Surface;
      EXPECT_EQ(s.Name, t.Name);
      // Channels are compared exactly, with no tolerance, so a colour has to come back from the
      // cache without any rounding.
      EXPECT_EQ(s.GetColor().r, t.GetColor().r);
      EXPECT_EQ(s.GetColor().g, t.GetColor().g);
      EXPECT_EQ(s.GetColor().b, t.GetColor().b);
      EXPECT_EQ(s.GetColor().a, t.GetColor().a);
      EXPECT_EQ(s.Lit, t.Lit);
      EXPECT_EQ(s.CastShadows, t.CastShadows);
      EXPECT_EQ(s.DoubleSided, t.DoubleSided);
      EXPECT_EQ(s.Transparent, t.Transparent);
      // Only the presence of a texture is compared, not which texture it is.
      EXPECT_EQ(s.GetTexture() != nullptr, t.GetTexture() != nullptr);
    }
  }
}

class ModelCacheTest : public EngineTest {
protected:
  fs::path _folder;

  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    _folder = fs::temp_directory_path() / ("quiver-model-cache-" + std::to_string(::getpid()));
    fs::remove_all(_folder);
    fs::create_directories(_folder);
  }
  void TearDown() override {
    // The switch is static and would outlive the test, so it is put back here however the test
    // ended.
    Model::SetCacheWriting(false);
    fs::remove_all(_folder);
    EngineTest::TearDown();
  }

  // A generated model copied (with its buffer) where the test may write beside it.
  std::string CopyOf(const fs::path& gltf) {
    // Overwriting matters when one source is copied twice: the fresh copy undoes whatever was done
    // to the earlier one. A glTF with no buffer file beside it is copied alone.
    for (const char* extension : {".gltf", ".bin"}) {
      fs::path from = gltf;
      from.replace_extension(extension);
      if (fs::exists(from))
        fs::copy_file(from, _folder / from.filename(), fs::copy_options::overwrite_existing);
    }
    return (_folder / gltf.filename()).string();
  }

  // A failed load is recorded but does not stop the test, so callers check the pointer before they
  // dereference it.
  static std::shared_ptr<Model> Read(const std::string& file) {
    std::string error;
    auto model = Model::FromFile(file, error);
    EXPECT_NE(model, nullptr) << error;
    return model;
  }
};

TEST_F(ModelCacheTest, EveryGeneratedModelBuildsFromItsCacheAsFromItsGltf) {
  int models = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUIVER_GENERATED_ASSETS_DIR) / "Art")) {
    if (entry.path().extension() != ".gltf") continue;
    SCOPED_TRACE(entry.path().string());
    const std::string file = CopyOf(entry.path());
    // Read before cache writing is switched on, to have the import as the reference.
    const auto imported = Read(file);
    Model::SetCacheWriting(true);
    // Run only for the cache it leaves behind; the model itself is dropped.
    Read(file);
    Model::SetCacheWriting(false);
    ModelCache cache;
    // Without this check a cache that failed to load would go unnoticed: the read below would fall
    // back to importing, and two imports would be compared with each other.
    ASSERT_EQ(cache.Read(ModelCache::PathFor(file), ModelCache::SourceHash(file)),
              ModelCache::Status::Loaded);
    const auto cached = Read(file);
    ASSERT_TRUE(imported && cached);
    ExpectSameModel(*imported, *cached);
    ++models;
  }
  // Keeps the test from passing on an empty or nearly empty folder, where the loop would compare
  // little or nothing.
  EXPECT_GT(models, 20);
  EXPECT_FALSE(Log.ContainsPart("Model cache"));
}

TEST_F(ModelCacheTest, AChangedSourceOrADamagedCacheIsImportedOver) {
  const fs::path source = fs::path(QUIVER_GENERATED_ASSETS_DIR) / "Art" / "Characters" / "Archer_Red.gltf";
  ASSERT_TRUE(fs::exists(source));
  struct Case {
    const char* Name;
    std::function<void(const std::string& gltf)> Spoil;
    const char* Line;
  };
  // Flips the lowest bit, so the byte always changes (0x40 becomes 0x41) while the file keeps its
  // length. The seek before the put is needed twice over: the read moved the position on by one,
  // and a file stream must be repositioned between reading and writing.
  const auto flipByte = [](const fs::path& path, std::streamoff at) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(at);
    const char c = static_cast<char>(file.get());
    file.seekp(at);
    file.put(static_cast<char>(c ^ 0x01));
  };
  const Case cases[] = {
      {"a vertex moved in the buffer",
       [&](const std::string& gltf) { flipByte(fs::path(gltf).replace_extension(".bin"), 16); }, "is stale"},
      {"a byte of the cache changed",
       [&](const std::string& gltf) {
         // Counted from the end: in a cache of 1000 bytes this is offset 991, the ninth byte from
         // the last.
         flipByte(ModelCache::PathFor(gltf),
                  static_cast<std::streamoff>(fs::file_size(ModelCache::PathFor(gltf)) - 9));
       },
       "is unreadable"},
      {"the cache cut short",
       [&](const std::string& gltf) {
         fs::resize_file(ModelCache::PathFor(gltf), fs::file_size(ModelCache::PathFor(gltf)) / 2);
       },
       "is unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = CopyOf(source);
    Model::SetCacheWriting(true);
    Read(file);
    Model::SetCacheWriting(false);
    // Spoiled only once writing is off, so that the reads below cannot replace the spoiled cache
    // with a good one.
    c.Spoil(file);
    // What an import of the file as it is now gives.
    const fs::path aside = ModelCache::PathFor(file) + ".aside";
    // With the cache out of the way the read has to import; the cache then goes back unchanged for
    // the read under test.
    fs::rename(ModelCache::PathFor(file), aside);
    const auto imported = Read(file);
    fs::rename(aside, ModelCache::PathFor(file));

    // Emptied so that the expected line can only come from the next read.
    Log.Clear();
    const auto model = Read(file);
    EXPECT_TRUE(Log.ContainsPart(c.Line));
    ASSERT_TRUE(imported && model);
    // In the buffer case this also shows that the changed data was used, since the reference was
    // imported after the change.
    ExpectSameModel(*imported, *model);
  }
}

} // namespace
} // namespace Tests
