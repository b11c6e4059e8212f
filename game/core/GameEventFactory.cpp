/*
 * Turns the names and texts of level data into typed bus events. Create makes the event by its
 * registered name, then SetProperty is called once per property: it converts the text to a JSON
 * value of the stated type and lets the registry's field reader assign it. Problems come back as a
 * null event or a result code, not as exceptions thrown here, so a caller can go on with the next
 * entry.
 */
#include "game/core/GameEventFactory.h"

#include "game/core/LevelDataErrors.h"

#include "engine/assets/ReadContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

namespace Game::Core {

namespace {

enum class ValueType { Bool, Int, Float, String };

// Names match exactly and in lower case: "Int" resolves to nothing, although the bool values
// themselves may be in any case.
std::optional<ValueType> ResolveValueType(const std::string& name) {
  if (name == "bool") return ValueType::Bool;
  if (name == "int") return ValueType::Int;
  if (name == "float") return ValueType::Float;
  if (name == "string") return ValueType::String;
  return std::nullopt;
}

std::string Lower(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

template <class N> std::optional<N> ParseNumber(const std::string& text) {
  N value{};
  if constexpr (std::is_floating_point_v<N>) {
    if (!Engine::NumberText::ParseAll(text, value)) return std::nullopt;
  } else {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be one number: "12x" stops at the x and fails, "2147483648" overflows 32
    // bits and fails, and from_chars accepts neither a leading space nor a plus sign.
    if (error != std::errc() || end != last || text.empty()) return std::nullopt;
  }
  return value;
}

// The text as a JSON value of the requested kind, so the registry's field readers can assign it.
std::optional<nlohmann::json> Convert(ValueType type, const std::string& text) {
  switch (type) {
  case ValueType::Bool: {
    const std::string lower = Lower(text);
    if (lower == "true") return nlohmann::json(true);
    if (lower == "false") return nlohmann::json(false);
    return std::nullopt;
  }
  case ValueType::Int:
    if (auto v = ParseNumber<std::int32_t>(text)) return nlohmann::json(*v);
    return std::nullopt;
  case ValueType::Float:
    // Widening a float to double is exact, so the value does not change on its way through JSON.
    if (auto v = ParseNumber<float>(text)) return nlohmann::json(static_cast<double>(*v));
    return std::nullopt;
  case ValueType::String:
    return nlohmann::json(text);
  }
  return std::nullopt;
}

} // namespace

std::unique_ptr<GameEvent> GameEventFactory::Create(const std::string& qualifiedName) {
  std::unique_ptr<GameEvent> evnt = Engine::TypeRegistry::Create<GameEvent>(qualifiedName);
  if (!evnt) LevelDataErrors::Report("There is no bus event class named \"{}\"", qualifiedName);
  return evnt;
}

EventPropertyResult GameEventFactory::SetProperty(GameEvent& evnt, const std::string& name,
                                                  const std::string& typeName, const std::string& value) {
  const std::optional<ValueType> type = ResolveValueType(typeName);
  // The type name is checked before the property, so a bad type name is reported even when the
  // property does not exist either.
  if (!type) {
    LevelDataErrors::Report("Can't convert {} to {}. Check type name", value, typeName);
    return EventPropertyResult::UnknownValueType;
  }
  // typeid on the reference gives the event's dynamic class, so the concrete event's fields are
  // found through the base type.
  const Engine::TypeInfo* info = Engine::TypeRegistry::Find(typeid(evnt));
  const Engine::FieldInfo* field = info ? info->FindField(name) : nullptr;
  if (!field) return EventPropertyResult::UnknownProperty;

  const std::optional<nlohmann::json> converted = Convert(*type, value);
  if (!converted) {
    LevelDataErrors::Report("Can't convert {} to {}. Check the value", value, typeName);
    return EventPropertyResult::BadValue;
  }
  Engine::ReadContext ctx("event " + info->Name);
  ctx.FieldName = name;
  // Fields are read relative to the most derived object, as the registry registered them.
  field->Read(dynamic_cast<void*>(&evnt), *converted, ctx);
  // The text may convert and still not suit the field; the reader's error count tells the two
  // outcomes apart.
  return ctx.Errors == 0 ? EventPropertyResult::Set : EventPropertyResult::BadValue;
}

std::string GameEventFactory::NameOf(const GameEvent& evnt) {
  const Engine::TypeInfo* info = Engine::TypeRegistry::Find(typeid(evnt));
  return info ? info->Name : std::string();
}

} // namespace Game::Core
