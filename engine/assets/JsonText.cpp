/*
 * Measures the nesting of JSON text in a single pass without recursion, before a parser sees it,
 * and shortens parser messages for display.
 */
#include "engine/assets/JsonText.h"

#include <cstring>

namespace Engine {

std::string CheckJsonNesting(std::string_view text, int maxDepth) {
  int depth = 0;
  int line = 1, column = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (c == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
    // Brackets inside a string do not count, and an escaped quote does not end it.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
    case '"':
      inString = true;
      break;
    case '[':
    case '{':
      if (++depth > maxDepth)
        return "nested deeper than " + std::to_string(maxDepth) + " levels at line " + std::to_string(line) +
               ", column " + std::to_string(column);
      break;
    case ']':
    case '}':
      // A stray closer must not push the count below zero, which would let later nesting exceed
      // the limit; the mismatch itself is left to the parser.
      if (depth > 0) --depth;
      break;
    default:
      break;
    }
  }
  return {};
}

std::string TidyJsonError(const char* what) {
  std::string message = what ? what : "";
  // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
  if (!message.empty() && message[0] == '[') {
    const auto end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  constexpr std::size_t MaxLength = 200;
  if (message.size() > MaxLength) message = message.substr(0, MaxLength) + "...";
  return message;
}

} // namespace Engine
