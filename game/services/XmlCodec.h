/*
 * Picks the XML form of a value at compile time from its C++ type, and recurses through
 * containers, pointers and records until it reaches scalars, which become node text. ToXml and
 * FromXml mirror each other branch by branch, so a type added to one needs a matching branch in
 * the other. Text that does not parse as a number or boolean throws std::invalid_argument. A
 * record is filled in place, so such a failure can leave its earlier fields already changed.
 */
#pragma once

// Turns reflected records into XML elements and back. The root element is named after the record
// type, each field is a child element named after the field; list items are elements named after
// their item type, map entries are <Entry Key="..."> elements, and an absent record is left out.
// Enumerations are stored as integers, as in the JSON files.

#include "engine/core/NumberText.h"
#include "game/services/Reflection.h"

#include <pugixml.hpp>

#include <cctype>
#include <stdexcept>
#include <string>

namespace Utils::Data {

// Element name of a list item of type T.
template <class T> const char* XmlItemName() {
  // The bool test must precede the integral one, as bool is an integral type too. These names
  // matter to the written document only: FromXml accepts list items under any element name.
  if constexpr (std::is_same_v<T, bool>) {
    return "boolean";
  } else if constexpr (std::is_same_v<T, float>) {
    return "float";
  } else if constexpr (std::is_same_v<T, double>) {
    return "double";
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return "int";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "string";
  } else if constexpr (IsSharedPtr<T>::value) {
    // A pointer takes the name of what it points to, so pointer and value lists look alike in the
    // document.
    return XmlItemName<typename T::element_type>();
  } else if constexpr (Reflected<T>) {
    return T::TypeName;
  } else {
    return "Item";
  }
}

template <class T> void ToXml(pugi::xml_node node, const T& value);
template <class T> void FromXml(pugi::xml_node node, T& value);

template <class T> void ToXml(pugi::xml_node node, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    node.text().set(value ? "true" : "false");
  } else if constexpr (std::is_enum_v<T>) {
    // Widening to long long gives to_string an exact overload whatever the enumeration's
    // underlying type is.
    node.text().set(std::to_string(static_cast<long long>(value)).c_str());
  } else if constexpr (std::is_same_v<T, float>) {
    node.text().set(ShortestFloatText(value).c_str());
  } else if constexpr (std::is_integral_v<T>) {
    node.text().set(std::to_string(value).c_str());
  } else if constexpr (std::is_floating_point_v<T>) {
    node.text().set(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    node.text().set(value.c_str());
  } else if constexpr (IsVector<T>::value) {
    for (const auto& element : value) {
      using Element = typename T::value_type;
      if constexpr (IsSharedPtr<Element>::value) {
        // Null items are dropped, so a list of a, null, b comes back as a, b with the later index
        // shifted.
        if (!element) continue;
      }
      ToXml(node.append_child(XmlItemName<Element>()), element);
    }
  } else if constexpr (IsMap<T>::value) {
    for (const auto& [key, element] : value) {
      auto entry = node.append_child("Entry");
      entry.append_attribute("Key").set_value(MapKeyText(key).c_str());
      ToXml(entry, element);
    }
  } else if constexpr (IsSharedPtr<T>::value || IsOptional<T>::value) {
    // Null pointers in lists and absent fields are filtered out before the recursion; this test
    // covers the remaining callers, such as map values.
    if (value) ToXml(node, *value);
  } else {
    static_assert(Reflected<T>, "type has no field table");
    ForEachField(value, [&](const char* name, const auto& member) {
      using Member = std::decay_t<decltype(member)>;
      if constexpr (IsSharedPtr<Member>::value || IsOptional<Member>::value) {
        if (!member) return; // an absent record has no element
      }
      ToXml(node.append_child(name), member);
    });
  }
}

template <class T> T ParseXmlNumber(const char* text) {
  // std::from_chars skips no leading white space and stops at the first character it cannot use.
  // The text is therefore trimmed first and must then be used up entirely: " 42 " gives 42, while
  // "12px", "3.5" for an integer and empty text throw.
  std::string s(text);
  T number{};
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  if constexpr (std::is_floating_point_v<T>) {
    if (!Engine::NumberText::ParseAll(std::string_view(begin, static_cast<size_t>(end - begin)), number))
      throw std::invalid_argument("not a number: \"" + s + "\"");
  } else {
    auto result = std::from_chars(begin, end, number);
    // The error code also covers numbers too large for T, so 300 read into an 8-bit type throws
    // instead of wrapping.
    if (result.ec != std::errc() || result.ptr != end)
      throw std::invalid_argument("not a number: \"" + s + "\"");
  }
  return number;
}

template <class T> void FromXml(pugi::xml_node node, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    std::string text = node.text().get();
    // Compared exactly and without trimming, unlike numbers.
    if (text == "true" || text == "1") {
      value = true;
    } else if (text == "false" || text == "0") {
      value = false;
    } else {
      throw std::invalid_argument("not a boolean: \"" + text + "\"");
    }
  } else if constexpr (std::is_enum_v<T>) {
    value = static_cast<T>(ParseXmlNumber<std::underlying_type_t<T>>(node.text().get()));
  } else if constexpr (std::is_arithmetic_v<T>) {
    value = ParseXmlNumber<T>(node.text().get());
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = node.text().get();
  } else if constexpr (IsVector<T>::value) {
    // The list is built aside and moved in at the end, so it replaces the old content, and an item
    // that throws leaves value as it was.
    T list;
    for (auto child : node.children()) {
      // Comments and loose text between the items are nodes too and must not become items.
      if (child.type() != pugi::node_element) continue;
      FromXml(child, list.emplace_back());
    }
    value = std::move(list);
  } else if constexpr (IsMap<T>::value) {
    T map;
    for (auto entry : node.children("Entry")) {
      // Entries with the same key share one slot, so a later one is read over the earlier one.
      FromXml(entry, map[ParseMapKey<typename T::key_type>(entry.attribute("Key").value())]);
    }
    value = std::move(map);
  } else if constexpr (IsSharedPtr<T>::value) {
    // A new record is made each time, so other holders of the previous pointer see no change.
    auto record = std::make_shared<typename T::element_type>();
    FromXml(node, *record);
    value = std::move(record);
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type inner{};
    FromXml(node, inner);
    value = std::move(inner);
  } else {
    static_assert(Reflected<T>, "type has no field table");
    ForEachField(value, [&](const char* name, auto& member) {
      auto child = node.child(name);
      // A field without an element keeps the value it had, so a document lacking a newer field
      // still loads with that field's default. Elements that match no field are ignored.
      if (child) FromXml(child, member);
    });
  }
}

} // namespace Utils::Data
