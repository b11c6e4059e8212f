/*
 * Keeps an imported model in one binary file and reads it back, telling a missing, an outdated and
 * a damaged file apart. SourceHash sums up the glTF and the files it names; Write stores that hash
 * in the head beside a checksum of the body, and Read compares both before it parses the lists.
 * The file holds no field names, so Read must take the fields in the very order Write puts them.
 * Values are stored as they lie in memory, which ties the format to the layout of ModelCache's
 * structs.
 */
#include "engine/render/ModelCache.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <type_traits>

namespace Engine {

namespace {

constexpr char Magic[4] = {'Q', 'M', 'D', 'L'};
// Raise this when the order, type or layout of what Write stores changes. Read then turns older
// files away as Unreadable before it looks at their hash.
constexpr uint32_t Version = 1;
// No model of the game comes near these; a larger count is a damaged file.
constexpr uint32_t MaxCount = 1u << 24;

// FNV-1a's step over eight bytes at a time (the sources are some 100 KB a model), then the rest
// byte by byte.
struct Hasher {
  uint64_t Value = 14695981039346656037ull;
  // The value carries on from call to call, but each call starts its eight-byte steps anew. Twelve
  // bytes in one call are one word and four single bytes; as six and six they are twelve single
  // bytes, with another result. Both sides must therefore cut the data alike.
  void Add(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t word;
      // Copied because p + i need not be aligned for a 64-bit read.
      std::memcpy(&word, p + i, sizeof(word));
      Value = (Value ^ word) * 1099511628211ull;
      // Multiplying carries a change only towards the higher bits; this brings it back down to the
      // lower ones.
      Value ^= Value >> 29;
    }
    for (; i < size; ++i) Value = (Value ^ p[i]) * 1099511628211ull;
  }
};

// An empty file succeeds with an empty string; a read that ends short is a failure. Opening at the
// end makes tellg give the size.
bool ReadWhole(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  return size == 0 || static_cast<bool>(in.read(out.data(), size));
}

class Writer {
public:
  // An array argument keeps its array type here, so Colour writes all four floats (16 bytes) and
  // not a pointer.
  template <class T> void Value(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const char*>(&value);
    Bytes.insert(Bytes.end(), p, p + sizeof(T));
  }
  // The length comes first and no terminator follows: "abc" takes 4 + 3 = 7 bytes.
  void Text(const std::string& text) {
    Value(static_cast<uint32_t>(text.size()));
    Bytes.insert(Bytes.end(), text.begin(), text.end());
  }
  template <class T> void List(const std::vector<T>& values) {
    static_assert(std::is_trivially_copyable_v<T>);
    Value(static_cast<uint32_t>(values.size()));
    const auto* p = reinterpret_cast<const char*>(values.data());
    Bytes.insert(Bytes.end(), p, p + values.size() * sizeof(T));
  }
  std::string Bytes;
};

class Reader {
public:
  // Only a reference is kept, so the string must outlive the reader.
  explicit Reader(const std::string& bytes) : _bytes(bytes) {}
  template <class T> bool Value(T& value) {
    // _at never passes the size, so the subtraction cannot wrap. A failed read leaves _at where it
    // was.
    if (_bytes.size() - _at < sizeof(T)) return false;
    std::memcpy(&value, _bytes.data() + _at, sizeof(T));
    _at += sizeof(T);
    return true;
  }
  bool Count(uint32_t& count) { return Value(count) && count <= MaxCount; }
  bool Text(std::string& text) {
    uint32_t size = 0;
    if (!Count(size) || _bytes.size() - _at < size) return false;
    text.assign(_bytes.data() + _at, size);
    _at += size;
    return true;
  }
  template <class T> bool List(std::vector<T>& values) {
    uint32_t count = 0;
    // Dividing the bytes left avoids an overflow in count * sizeof(T), and the test comes before
    // the resize. With 30 bytes left and 12-byte elements there is room for 2, so a count of 3 is
    // refused.
    if (!Count(count) || (_bytes.size() - _at) / sizeof(T) < count) return false;
    values.resize(count);
    if (count > 0) std::memcpy(values.data(), _bytes.data() + _at, count * sizeof(T));
    _at += count * sizeof(T);
    return true;
  }
  bool AtEnd() const { return _at == _bytes.size(); }

private:
  const std::string& _bytes;
  size_t _at = 0;
};

} // namespace

uint64_t ModelCache::SourceHash(const std::string& gltf) {
  std::string text;
  if (!ReadWhole(gltf, text)) return 0;
  Hasher h;
  h.Add(&Version, sizeof(Version));
  h.Add(text.data(), text.size());
  // Every file a "uri" names (buffers, pictures), by its bytes; a missing one by its name alone.
  const std::filesystem::path folder = std::filesystem::path(gltf).parent_path();
  // A plain text search, not a JSON parse: after "uri" it takes what stands between the next two
  // quotes behind the colon. Without a colon or quote, npos passes through the finds and ends the
  // loop.
  for (size_t at = text.find("\"uri\""); at != std::string::npos; at = text.find("\"uri\"", at + 5)) {
    const size_t open = text.find('"', text.find(':', at + 5));
    const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string uri = text.substr(open + 1, close - open - 1);
    if (uri.rfind("data:", 0) == 0) continue; // inside the glTF, hashed with it
    std::string bytes;
    const bool found = ReadWhole(folder / uri, bytes);
    h.Add(uri.data(), uri.size());
    // The flag keeps a missing file apart from an empty one, since both add no bytes.
    h.Add(&found, sizeof(found));
    h.Add(bytes.data(), bytes.size());
  }
  // 0 is kept for "cannot be read", so a real hash of 0 becomes 1.
  return h.Value == 0 ? 1 : h.Value;
}

ModelCache::Status ModelCache::Read(const std::string& path, uint64_t hash) {
  *this = ModelCache{};
  std::string bytes;
  if (!ReadWhole(path, bytes)) return Status::Missing;
  Reader in(bytes);
  char magic[4] = {};
  uint32_t version = 0;
  uint64_t made = 0, check = 0;
  if (!in.Value(magic) || std::memcmp(magic, Magic, sizeof(Magic)) != 0 || !in.Value(version) ||
      version != Version || !in.Value(made) || !in.Value(check))
    return Status::Unreadable;
  // Tested before the checksum, so a file that is both outdated and damaged counts as Stale.
  if (made != hash) return Status::Stale;
  Hasher body;
  // 4 + 4 + 2 * 8 = 24 bytes, just what the reader has taken so far; the checksum covers the rest.
  constexpr size_t Head = sizeof(Magic) + sizeof(Version) + 2 * sizeof(uint64_t);
  body.Add(bytes.data() + Head, bytes.size() - Head);
  if (body.Value != check) return Status::Unreadable;
  uint32_t count = 0;
  bool ok = in.Count(count);
  // The list is sized before its records are read, which is why Count has an upper limit. After a
  // first failure `ok` stays false and the remaining loops read nothing.
  Materials.resize(ok ? count : 0);
  for (MaterialData& m : Materials)
    ok = ok && in.Text(m.Name) && in.Value(m.Colour) && in.Value(m.Emissive) && in.Value(m.HasTwoSided) &&
         in.Value(m.TwoSided) && in.Value(m.Blend) && in.Value(m.HasPicture) && in.Text(m.Picture);
  ok = ok && in.Count(count);
  Meshes.resize(ok ? count : 0);
  for (MeshData& m : Meshes)
    ok = ok && in.Text(m.Name) && in.List(m.Positions) && in.List(m.Normals) && in.List(m.Uvs) &&
         in.List(m.Triangles);
  ok = ok && in.Count(count);
  Nodes.resize(ok ? count : 0);
  for (NodeData& n : Nodes)
    ok = ok && in.Text(n.Name) && in.Value(n.Position) && in.Value(n.Rotation) && in.Value(n.Scale) &&
         in.List(n.Parts) && in.List(n.Children);
  // Bytes left over mean the fields did not line up, and without Nodes[0] there is no root.
  if (!ok || !in.AtEnd() || Nodes.empty()) {
    *this = ModelCache{};
    return Status::Unreadable;
  }
  // Indices that point nowhere make it a damaged file too.
  for (const NodeData& n : Nodes) {
    for (const PartData& p : n.Parts)
      if (p.Mesh < 0 || static_cast<size_t>(p.Mesh) >= Meshes.size() || p.Material < -1 ||
          p.Material >= static_cast<int>(Materials.size())) {
        *this = ModelCache{};
        return Status::Unreadable;
      }
    // 0 is refused too: it is the root, which is no node's child.
    for (int c : n.Children)
      if (c <= 0 || static_cast<size_t>(c) >= Nodes.size()) {
        *this = ModelCache{};
        return Status::Unreadable;
      }
  }
  for (const MeshData& m : Meshes)
    for (uint32_t t : m.Triangles)
      if (t >= m.Positions.size()) {
        *this = ModelCache{};
        return Status::Unreadable;
      }
  return Status::Loaded;
}

bool ModelCache::Write(const std::string& path, uint64_t hash) const {
  // The body is put together first because the head carries its checksum.
  Writer body;
  body.Value(static_cast<uint32_t>(Materials.size()));
  for (const MaterialData& m : Materials) {
    body.Text(m.Name);
    body.Value(m.Colour);
    body.Value(m.Emissive);
    body.Value(m.HasTwoSided);
    body.Value(m.TwoSided);
    body.Value(m.Blend);
    body.Value(m.HasPicture);
    body.Text(m.Picture);
  }
  body.Value(static_cast<uint32_t>(Meshes.size()));
  for (const MeshData& m : Meshes) {
    body.Text(m.Name);
    body.List(m.Positions);
    body.List(m.Normals);
    body.List(m.Uvs);
    body.List(m.Triangles);
  }
  body.Value(static_cast<uint32_t>(Nodes.size()));
  for (const NodeData& n : Nodes) {
    body.Text(n.Name);
    body.Value(n.Position);
    body.Value(n.Rotation);
    body.Value(n.Scale);
    body.List(n.Parts);
    body.List(n.Children);
  }
  Hasher check;
  check.Add(body.Bytes.data(), body.Bytes.size());
  Writer head;
  head.Value(Magic);
  head.Value(Version);
  head.Value(hash);
  head.Value(check.Value);
  std::string error;
  if (!AtomicFile::Write(path,
                         {std::string_view(head.Bytes.data(), head.Bytes.size()),
                          std::string_view(body.Bytes.data(), body.Bytes.size())},
                         error)) {
    Log::Error("Model cache \"{}\" could not be written: {}", path, error);
    return false;
  }
  return true;
}

} // namespace Engine
