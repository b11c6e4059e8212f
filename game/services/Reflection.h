#pragma once

// Field tables for the game's plain data records. C++ has no reflection, so every stored record
// lists its public fields once:
//
//   static constexpr const char* TypeName = "ScoreInfo";
//   static constexpr auto Fields() { return std::make_tuple(Field("Limits", &ScoreInfo::Limits)); }
//
// The JSON and XML codecs walk that table, so the stored key of a field is always its name.

#include "engine/core/NumberText.h"

#include <charconv>
#include <concepts>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Utils::Data {

// One entry of a record's field table: the stored name and the member it maps to.
template <class Record, class Member> struct Field {
  constexpr Field(const char* name, Member Record::*pointer) : Name(name), Pointer(pointer) {}

  const char* Name;
  Member Record::*Pointer;
};

template <class Record, class Member> Field(const char*, Member Record::*) -> Field<Record, Member>;

// A record type that can be stored: it names itself and lists its fields.
template <class T>
concept Reflected = requires {
  { T::TypeName } -> std::convertible_to<const char*>;
  T::Fields();
};

// Calls f(name, member) for every field of the record, in table order.
template <Reflected T, class F> void ForEachField(T& record, F&& f) {
  std::apply([&](auto&&... field) { (f(field.Name, record.*(field.Pointer)), ...); }, T::Fields());
}

template <Reflected T, class F> void ForEachField(const T& record, F&& f) {
  std::apply([&](auto&&... field) { (f(field.Name, record.*(field.Pointer)), ...); }, T::Fields());
}

template <class T> struct IsVector : std::false_type {};
template <class V, class A> struct IsVector<std::vector<V, A>> : std::true_type {};

template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class T> struct IsSharedPtr : std::false_type {};
template <class V> struct IsSharedPtr<std::shared_ptr<V>> : std::true_type {};

template <class T> struct IsOptional : std::false_type {};
template <class V> struct IsOptional<std::optional<V>> : std::true_type {};

// Shortest text that reads back as the same float ("0.1", not "0.100000001"), so stored files
// show the values a designer or player would recognise.
inline std::string ShortestFloatText(float value) { return Engine::NumberText::Shortest(value); }

// The double nearest to a float's shortest decimal text, for writers that only hold doubles.
inline double FloatAsDecimalDouble(float value) {
  return std::strtod(ShortestFloatText(value).c_str(), nullptr);
}

// Reads a map key written as decimal digits; throws on anything else.
template <class K> K ParseMapKey(const std::string& text) {
  if constexpr (std::is_same_v<K, std::string>) {
    return text;
  } else {
    static_assert(std::is_integral_v<K>, "map keys are integers or strings");
    K key{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), key);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
      throw std::invalid_argument("map key is not a whole number: \"" + text + "\"");
    }
    return key;
  }
}

template <class K> std::string MapKeyText(const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else {
    return std::to_string(key);
  }
}

} // namespace Utils::Data
