#pragma once

// Turns reflected records into JSON values and back, in the stored form of the game's data files:
// keys are field names, enumerations integers, maps objects with decimal keys, lists arrays, an
// absent record null. Reading ignores unknown keys and leaves fields without a key untouched.

#include "game/services/Reflection.h"

#include "engine/assets/JsonText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace Utils::Data {

// JSON value that keeps members in insertion order, so files list fields in table order.
using JsonValue = nlohmann::ordered_json;

template <class T> JsonValue ToJson(const T& value);
template <class T> void FromJson(const JsonValue& json, T& value);

// A stored number as T. Throws when it is not a number, is not finite or does not fit T, so that a
// damaged or hand-edited file is rejected as a whole instead of loading as nonsense. A fraction
// stored for a whole number is cut off.
template <class T> T NumberAs(const JsonValue& json) {
  using Limits = std::numeric_limits<T>;
  const auto outOfRange = [&] { return std::invalid_argument("number out of range: " + Engine::JsonExcerpt(json)); };
  if constexpr (std::is_integral_v<T>) {
    if (json.is_number_unsigned()) {
      const auto number = json.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(Limits::max())) throw outOfRange();
      return static_cast<T>(number);
    }
    if (json.is_number_integer()) {
      const auto number = json.get<std::int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (number < 0 || static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(Limits::max()))
          throw outOfRange();
      } else if (number < static_cast<std::int64_t>(Limits::min()) ||
                 number > static_cast<std::int64_t>(Limits::max())) {
        throw outOfRange();
      }
      return static_cast<T>(number);
    }
    if (json.is_number_float()) {
      const double number = json.get<double>();
      // max + 1 and min are powers of two, exact as doubles.
      if (!std::isfinite(number) || number < static_cast<double>(Limits::min()) ||
          number >= static_cast<double>(Limits::max()) + 1.0)
        throw outOfRange();
      return static_cast<T>(number);
    }
    throw std::invalid_argument("expected a whole number, found " + Engine::JsonExcerpt(json));
  } else {
    static_assert(std::is_floating_point_v<T>);
    if (!json.is_number()) throw std::invalid_argument("expected a number, found " + Engine::JsonExcerpt(json));
    const double number = json.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(Limits::max())) throw outOfRange();
    return static_cast<T>(number);
  }
}

template <class T> JsonValue ToJson(const T& value) {
  if constexpr (std::is_same_v<T, JsonValue>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatAsDecimalDouble(value);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (IsVector<T>::value) {
    JsonValue array = JsonValue::array();
    for (const auto& element : value) array.push_back(ToJson(element));
    return array;
  } else if constexpr (IsMap<T>::value) {
    JsonValue object = JsonValue::object();
    for (const auto& [key, element] : value) object[MapKeyText(key)] = ToJson(element);
    return object;
  } else if constexpr (IsSharedPtr<T>::value || IsOptional<T>::value) {
    return value ? ToJson(*value) : JsonValue(nullptr);
  } else {
    static_assert(Reflected<T>, "type has no field table");
    JsonValue object = JsonValue::object();
    ForEachField(value, [&](const char* name, const auto& member) { object[name] = ToJson(member); });
    return object;
  }
}

template <class T> void FromJson(const JsonValue& json, T& value) {
  if constexpr (std::is_same_v<T, JsonValue>) {
    value = json;
  } else if constexpr (std::is_same_v<T, bool>) {
    value = json.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    if (!json.is_number_integer())
      throw std::invalid_argument("enumeration value is not an integer: " + Engine::JsonExcerpt(json));
    value = static_cast<T>(NumberAs<std::underlying_type_t<T>>(json));
  } else if constexpr (std::is_arithmetic_v<T>) {
    value = NumberAs<T>(json);
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = json.get<std::string>();
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) throw std::invalid_argument("expected a list, found " + Engine::JsonExcerpt(json));
    T list;
    list.reserve(json.size());
    for (const auto& element : json) FromJson(element, list.emplace_back());
    value = std::move(list);
  } else if constexpr (IsMap<T>::value) {
    if (!json.is_object()) throw std::invalid_argument("expected a map object, found " + Engine::JsonExcerpt(json));
    T map;
    for (const auto& [key, element] : json.items()) {
      FromJson(element, map[ParseMapKey<typename T::key_type>(key)]);
    }
    value = std::move(map);
  } else if constexpr (IsSharedPtr<T>::value) {
    if (json.is_null()) {
      value = nullptr;
    } else {
      auto record = std::make_shared<typename T::element_type>();
      FromJson(json, *record);
      value = std::move(record);
    }
  } else if constexpr (IsOptional<T>::value) {
    if (json.is_null()) {
      value.reset();
    } else {
      typename T::value_type inner{};
      FromJson(json, inner);
      value = std::move(inner);
    }
  } else {
    static_assert(Reflected<T>, "type has no field table");
    if (json.is_null()) return; // an absent nested record keeps what the constructor gave it
    if (!json.is_object()) {
      throw std::invalid_argument(std::string("expected an object for ") + T::TypeName + ", found " +
                                  Engine::JsonExcerpt(json));
    }
    ForEachField(value, [&](const char* name, auto& member) {
      auto found = json.find(name);
      if (found != json.end()) FromJson(*found, member);
    });
  }
}

} // namespace Utils::Data
