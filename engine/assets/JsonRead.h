/*
 * Turns a JSON value into a C++ value of a type chosen at compile time. JsonRead picks one branch
 * by type; lists and maps call back into it, and nested records go through ReadRecordFields.
 * Errors go to the ReadContext, whose FieldName grows on the way down so that a line names the
 * exact element. References are queued in the context as assigning functions that run in
 * ResolveReferences, so the values read must stay at the same address until then. RemapValue and
 * HoldsReferences serve the copying of components, where references have to follow the copy.
 */
#pragma once
// Readers of designer values from JSON: numbers, bools, strings, enums by name or value, vectors,
// colours, lists, maps, nested records, references by id and assets by path. A value of the wrong
// kind gives one error line and leaves the field at its default.
#include "engine/assets/ReadContext.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;

// Names of enumeration values, registered once per enum that level data may name.
class EnumNames {
public:
  static void Add(std::type_index type, const std::string& enumName,
                  std::vector<std::pair<std::string, long long>> values);
  // An empty result means no such name, which callers report; it keeps a failed look-up apart from
  // a value of 0.
  static std::optional<long long> Find(std::type_index type, const std::string& name);
  static const std::string* NameOf(std::type_index type, long long value);
};

// Values are widened to long long so that one table outside the template can hold every enum. The
// typeid(E) used as key here is the same one JsonRead looks up.
template <class E>
void RegisterEnum(const std::string& enumName, std::vector<std::pair<std::string, E>> values) {
  std::vector<std::pair<std::string, long long>> raw;
  for (auto& [name, v] : values) raw.emplace_back(name, static_cast<long long>(v));
  EnumNames::Add(typeid(E), enumName, std::move(raw));
}

std::string JsonKindName(const nlohmann::json& j);
void ReadRecordFields(const TypeInfo& info, void* instance, const nlohmann::json& j, ReadContext& ctx);

// The primary templates answer false and the partial specialisations answer true, which lets the
// readers below branch on the container kind with if constexpr.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// `out` needs room for `count` floats. Callers use the numbers only when this returns true, so a
// failed read leaves their field as it was.
bool ReadFloats(const nlohmann::json& j, float* out, int count, ReadContext& ctx);

// True for a whole number that a long long holds (converting any other double to one is undefined).
inline bool IsWholeNumber(double v) {
  // The upper bound is exclusive because 2^63 itself does not fit, and the largest long long has
  // no exact double. The range is tested first so that the cast is reached only when it is
  // defined; NaN fails the comparisons.
  return v >= -9223372036854775808.0 && v < 9223372036854775808.0 &&
         v == static_cast<double>(static_cast<long long>(v));
}

// A keyframe's member as a number; a missing member or another kind reads as 0.
inline float KeyframeNumber(const nlohmann::json& key, const char* name) {
  auto it = key.find(name);
  return it != key.end() && it->is_number() ? it->get<float>() : 0.0f;
}

// The order of the branches matters: bool is also an integral type, so it has to be caught before
// the whole numbers. A type that matches no branch is taken as a registered record.
template <class T>
void JsonRead(T& out, const nlohmann::json& j, ReadContext& ctx) {
  using nlohmann::json;
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) out = j.get<bool>();
    else ctx.Error("expected a bool, got " + JsonKindName(j));
  } else if constexpr (std::is_enum_v<T>) {
    // A number is cast directly without a look-up in EnumNames, so it need not match a registered
    // name.
    if (j.is_number_integer()) out = static_cast<T>(j.get<long long>());
    else if (j.is_string()) {
      auto v = EnumNames::Find(typeid(T), j.get<std::string>());
      if (v) out = static_cast<T>(*v);
      else ctx.Error("unknown value \"" + j.get<std::string>() + "\"");
    } else ctx.Error("expected an enumeration name or number, got " + JsonKindName(j));
  } else if constexpr (std::is_integral_v<T>) {
    // A number written with a fraction part of zero is accepted too: 3.0 reads as 3, while 3.5
    // gives an error.
    if (j.is_number_integer()) out = static_cast<T>(j.get<long long>());
    else if (j.is_number_float() && IsWholeNumber(j.get<double>()))
      out = static_cast<T>(static_cast<long long>(j.get<double>()));
    else ctx.Error("expected a whole number, got " + JsonKindName(j));
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_number()) out = static_cast<T>(j.get<double>());
    else ctx.Error("expected a number, got " + JsonKindName(j));
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) out = j.get<std::string>();
    else ctx.Error("expected a string, got " + JsonKindName(j));
  } else if constexpr (std::is_same_v<T, Vector2>) {
    float v[2];
    if (ReadFloats(j, v, 2, ctx)) out = Vector2(v[0], v[1]);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    float v[3];
    if (ReadFloats(j, v, 3, ctx)) out = Vector3(v[0], v[1], v[2]);
  } else if constexpr (std::is_same_v<T, Vector4>) {
    float v[4];
    if (ReadFloats(j, v, 4, ctx)) out = Vector4(v[0], v[1], v[2], v[3]);
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    float v[3]; // Euler angles in degrees
    if (ReadFloats(j, v, 3, ctx)) out = Quat::Euler(v[0], v[1], v[2]);
  } else if constexpr (std::is_same_v<T, Color>) {
    if (j.is_string()) {
      auto c = Color::TryFromHex(j.get<std::string>());
      if (c) out = *c;
      else ctx.Error("expected a colour \"#RRGGBB[AA]\", got \"" + j.get<std::string>() + "\"");
    } else {
      float v[4] = {0, 0, 0, 1};
      // Three numbers mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1). Any other non-string
      // value is read as four numbers.
      if (j.is_array() && j.size() == 3) {
        if (ReadFloats(j, v, 3, ctx)) out = Color(v[0], v[1], v[2], 1.0f);
      } else if (ReadFloats(j, v, 4, ctx)) out = Color(v[0], v[1], v[2], v[3]);
    }
  } else if constexpr (std::is_same_v<T, AnimationCurve>) {
    if (!j.is_array()) {
      ctx.Error("expected a list of keyframes, got " + JsonKindName(j));
      return;
    }
    // Keys are gathered aside and handed over at the end, so a malformed keyframe leaves the
    // existing curve untouched.
    std::vector<Keyframe> keys;
    for (const auto& k : j) {
      Keyframe key;
      // The short form leaves both tangents at 0: [0.5, 2] gives time 0.5 and value 2. An array of
      // any other length, three included, falls through to the error below.
      if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
        float v[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < k.size(); ++i) v[i] = k[i].is_number() ? k[i].get<float>() : 0.0f;
        key = Keyframe{v[0], v[1], v[2], v[3]};
      } else if (k.is_object()) {
        key.Time = KeyframeNumber(k, "Time");
        key.Value = KeyframeNumber(k, "Value");
        key.InTangent = KeyframeNumber(k, "InTangent");
        key.OutTangent = KeyframeNumber(k, "OutTangent");
      } else {
        ctx.Error("a keyframe is [time, value, inTangent, outTangent] or an object");
        return;
      }
      keys.push_back(key);
    }
    out.SetKeys(std::move(keys));
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) {
      ctx.Error("expected a list, got " + JsonKindName(j));
      return;
    }
    T list;
    // Sized once before reading, because reading a reference stores the address of its element for
    // later. Growing the list step by step would move the elements and leave those addresses
    // stale; the final move hands over the same buffer.
    list.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      // The third element of a field "Waves" is reported as "Waves[2]"; the previous name returns
      // at the end of each pass.
      ScopedName field(ctx.FieldName, ctx.FieldName + "[" + std::to_string(i) + "]");
      JsonRead(list[i], j[i], ctx);
    }
    // An element that fails keeps its default but the list still replaces the field: [1, "x", 3]
    // read into ints gives 1, 0, 3 and one error.
    out = std::move(list);
  } else if constexpr (IsMap<T>::value) {
    if (!j.is_object()) {
      ctx.Error("expected an object, got " + JsonKindName(j));
      return;
    }
    // Map nodes keep their address while the map grows and when it is moved, so references read
    // into the values stay reachable for ResolveReferences.
    T map;
    for (auto it = j.begin(); it != j.end(); ++it) {
      ScopedName field(ctx.FieldName, ctx.FieldName + "." + it.key());
      using Key = typename T::key_type;
      Key key{};
      if constexpr (std::is_arithmetic_v<Key> || std::is_enum_v<Key>) {
        // Number keys are written as decimal text; enum keys may also use value names.
        try {
          size_t used = 0;
          double number = std::stod(it.key(), &used);
          // stod stops at the first character it cannot use, so without this test the key "3rd"
          // would be taken as 3.
          if (used != it.key().size()) throw std::invalid_argument(it.key());
          if constexpr (std::is_floating_point_v<Key>) key = static_cast<Key>(number);
          else if (IsWholeNumber(number)) key = static_cast<Key>(static_cast<long long>(number));
          else throw std::out_of_range(it.key());
        } catch (...) {
          // Any failure above lands here, including a fraction such as "2.5" for a whole-number
          // key. Only for enums is the text then tried as a value name.
          if constexpr (std::is_enum_v<Key>) {
            auto v = EnumNames::Find(typeid(Key), it.key());
            if (!v) {
              ctx.Error("unknown map key \"" + it.key() + "\"");
              // Skips this entry alone; the remaining ones are still read.
              continue;
            }
            key = static_cast<Key>(*v);
          } else {
            ctx.Error("map key \"" + it.key() + "\" is not a number");
            continue;
          }
        }
      } else {
        // Other key types are read as if the key were a JSON string, so a std::string key is taken
        // as it stands.
        JsonRead(key, nlohmann::json(it.key()), ctx);
      }
      // The element is created first and read in place, so a value that fails stays in the map
      // with its default. Keys that convert to the same number, such as "1" and "1.0", share one
      // element.
      JsonRead(map[key], it.value(), ctx);
    }
    out = std::move(map);
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(std::declval<T>().Get())>;
    // An explicit null clears the reference and is not an error.
    if (j.is_null()) {
      out.Reset();
      return;
    }
    // The member is tested with contains first because operator[] on a const JSON object requires
    // the key to exist.
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
      ctx.Error("expected a reference {\"ref\": \"id\"}, got " + JsonKindName(j));
      return;
    }
    if (!ctx.AllowReferences) {
      ctx.Error("references are only possible inside scene and template files");
      return;
    }
    // The target may not have been built yet, so only the address of the field is kept. The object
    // holding it must neither move nor be destroyed before ResolveReferences runs.
    T* slot = &out;
    ctx.AddReference(j["ref"].get<std::string>(), [slot](Object* target) {
      // An exact match of kind comes first. Otherwise an id may name the other half of a pair: a
      // component field accepts the id of a game object that has such a component, and a
      // GameObject field accepts the id of a component and takes its owner. False makes
      // ResolveReferences report the wrong kind.
      if (auto* direct = dynamic_cast<Target*>(target)) {
        *slot = T(direct);
        return true;
      }
      if constexpr (std::is_base_of_v<Component, Target>) {
        if (auto* go = dynamic_cast<GameObject*>(target)) {
          if (auto* c = go->GetComponent<Target>()) {
            *slot = T(c);
            return true;
          }
        }
      } else if constexpr (std::is_same_v<Target, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(target)) {
          *slot = T(c->GetGameObject());
          return true;
        }
      }
      return false;
    });
  } else if constexpr (IsSharedPtr<T>::value) {
    using Asset = typename T::element_type;
    if (j.is_null()) {
      out.reset();
    } else if (j.is_string()) {
      // Load is told not to log a missing file, because the error below also names the object and
      // field. The result is assigned even when null, so a failed path leaves the pointer empty.
      out = Resources::Load<Asset>(j.get<std::string>(), false);
      if (!out) ctx.Error("missing asset \"" + j.get<std::string>() + "\"");
    } else {
      ctx.Error("expected an asset path, got " + JsonKindName(j));
    }
  } else {
    // Records are found by their C++ type, so a nested type has to be registered before data
    // containing it is read.
    const TypeInfo* info = TypeRegistry::Find(typeid(T));
    if (!info) {
      ctx.Error("this field's type cannot be read from data");
      return;
    }
    ReadRecordFields(*info, &out, j, ctx);
  }
}

// Fixes references of a copied component that point inside the copied tree.
template <class T>
void RemapValue(T& value, const RefRemap& remap) {
  if constexpr (IsRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(std::declval<T>().Get())>;
    // A target without a copy in `remap` lies outside the copied tree, and the reference keeps
    // pointing at the original.
    if (auto* current = value.Get())
      if (Object* copy = remap.Find(static_cast<const Object*>(current))) value = T(dynamic_cast<Target*>(copy));
  } else if constexpr (IsVector<T>::value) {
    for (auto& item : value) RemapValue(item, remap);
  } else if constexpr (IsMap<T>::value) {
    // Only mapped values are visited, as keys are const inside a map.
    for (auto& [key, item] : value) RemapValue(item, remap);
  }
}

// Decides at compile time whether a field needs a Remap function. It has to look through the same
// containers as RemapValue, or references in a new container kind would be left out when a
// component is copied.
template <class T>
constexpr bool HoldsReferences() {
  if constexpr (IsRef<T>::value) return true;
  else if constexpr (IsVector<T>::value) return HoldsReferences<typename T::value_type>();
  else if constexpr (IsMap<T>::value) return HoldsReferences<typename T::mapped_type>();
  else return false;
}

} // namespace Engine
