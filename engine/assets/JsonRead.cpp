/*
 * Moves parsed JSON values into typed records and keeps the tables that link enum names to
 * numbers. ReadRecordFields walks an object's keys and hands each value to the reader of the
 * matching field, while ReadFloats serves values made of several numbers. Problems go to the
 * ReadContext, whose FieldName holds the dotted path of the field being read.
 */
#include "engine/assets/JsonRead.h"

#include <unordered_map>

namespace Engine {

namespace {
struct EnumTable {
  std::string Name;
  std::vector<std::pair<std::string, long long>> Values;
};
// A function-local static is built on first use, so Add also works when called from static
// initialisers in other source files.
std::unordered_map<std::type_index, EnumTable>& Enums() {
  static std::unordered_map<std::type_index, EnumTable> enums;
  return enums;
}
} // namespace

// Adding a type again replaces its whole table.
void EnumNames::Add(std::type_index type, const std::string& enumName,
                    std::vector<std::pair<std::string, long long>> values) {
  Enums()[type] = EnumTable{enumName, std::move(values)};
}

std::optional<long long> EnumNames::Find(std::type_index type, const std::string& name) {
  auto it = Enums().find(type);
  if (it == Enums().end()) return std::nullopt;
  for (const auto& [n, v] : it->second.Values)
    if (n == name) return v;
  return std::nullopt;
}

// The pointer leads into the table and stays valid until Add is called again for that type. When
// two names share a value, the one listed first is returned.
const std::string* EnumNames::NameOf(std::type_index type, long long value) {
  auto it = Enums().find(type);
  if (it == Enums().end()) return nullptr;
  for (const auto& [n, v] : it->second.Values)
    if (v == value) return &n;
  return nullptr;
}

std::string JsonKindName(const nlohmann::json& j) {
  switch (j.type()) {
  case nlohmann::json::value_t::null: return "null";
  case nlohmann::json::value_t::boolean: return "a bool";
  case nlohmann::json::value_t::number_integer:
  case nlohmann::json::value_t::number_unsigned:
  case nlohmann::json::value_t::number_float: return "a number";
  case nlohmann::json::value_t::string: return "a string";
  case nlohmann::json::value_t::array: return "a list";
  case nlohmann::json::value_t::object: return "an object";
  default: return "an unreadable value";
  }
}

// Accepts a list of exactly count numbers or an object with the keys x, y, z, w up to count; count
// must not exceed 4 for the object form. On false some of out may already be overwritten: [1, 2,
// "a"] sets the first two.
bool ReadFloats(const nlohmann::json& j, float* out, int count, ReadContext& ctx) {
  static const char* axes[] = {"x", "y", "z", "w"};
  if (j.is_array() && static_cast<int>(j.size()) == count) {
    for (int i = 0; i < count; ++i) {
      if (!j[i].is_number()) {
        ctx.Error("expected " + std::to_string(count) + " numbers");
        return false;
      }
      out[i] = j[i].get<float>();
    }
    return true;
  }
  if (j.is_object()) {
    for (int i = 0; i < count; ++i) {
      auto it = j.find(axes[i]);
      if (it == j.end() || !it->is_number()) {
        ctx.Error(std::string("expected a number for \"") + axes[i] + "\"");
        return false;
      }
      out[i] = it->get<float>();
    }
    return true;
  }
  ctx.Error("expected a list of " + std::to_string(count) + " numbers, got " + JsonKindName(j));
  return false;
}

// The instance must really be of the type info describes, since the void pointer carries no check.
// Fields the JSON does not mention keep their values, and an unknown key is reported without
// stopping the rest.
void ReadRecordFields(const TypeInfo& info, void* instance, const nlohmann::json& j, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected an object for " + info.Name + ", got " + JsonKindName(j));
    return;
  }
  // Copied before the loop because FieldName is handed to ScopedName for each key. Inside a field
  // "weapon", the key "damage" is named "weapon.damage"; at the top level it is just "damage".
  const std::string prefix = ctx.FieldName.empty() ? "" : ctx.FieldName + ".";
  for (auto it = j.begin(); it != j.end(); ++it) {
    ScopedName field(ctx.FieldName, prefix + it.key());
    const FieldInfo* f = info.FindField(it.key());
    if (!f) ctx.Error("unknown field of " + info.Name);
    else f->Read(instance, it.value(), ctx);
  }
}

} // namespace Engine
