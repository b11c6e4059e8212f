#pragma once
// Parsing JSON that comes from outside the program (scene, template and data files, settings,
// the profile, the string table, scripted input). Nesting is capped before the parser runs, so a
// damaged or hostile file cannot drive the recursive walks that follow (copying, dumping, reading
// records) into a stack overflow; errors name line and column and quote only a short excerpt.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Engine {

// Deeper than any file the game writes or ships, shallow enough for every recursive walk.
inline constexpr int MaxJsonDepth = 256;

// Empty when no array or object in `text` nests deeper than `maxDepth`; otherwise a message
// with the line and column (both from 1) where the limit was passed.
std::string CheckJsonNesting(std::string_view text, int maxDepth = MaxJsonDepth);

// The parser's message without its library prefix and cut to a readable length.
std::string TidyJsonError(const char* what);

// At most `maxChars` characters of the value's text, without walking nested values: containers
// show as their kind and size. For error messages about a value read from a file.
template <class Json> std::string JsonExcerpt(const Json& value, std::size_t maxChars = 60) {
  std::string text;
  if (value.is_array())
    text = "a list of " + std::to_string(value.size()) + " items";
  else if (value.is_object())
    text = "an object of " + std::to_string(value.size()) + " members";
  else if (value.is_string() && value.template get_ref<const std::string&>().size() > maxChars)
    text = '"' + value.template get_ref<const std::string&>().substr(0, maxChars); // cut below
  else
    text = value.dump();
  if (text.size() > maxChars) text = text.substr(0, maxChars) + "...";
  return text;
}

// Parses `text` into `out`. On failure `out` is left alone and `error` says what and where.
template <class Json>
bool ParseJsonText(std::string_view text, Json& out, std::string& error, int maxDepth = MaxJsonDepth) {
  error = CheckJsonNesting(text, maxDepth);
  if (!error.empty()) return false;
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const typename Json::exception& failure) {
    error = TidyJsonError(failure.what());
    return false;
  }
}

} // namespace Engine
