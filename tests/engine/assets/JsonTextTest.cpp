/*
 * Tests that JSON text nested too deeply is refused, that a failed parse reports a position and
 * leaves the caller's document alone, and that excerpts of values stay short however large the
 * value is.
 */
#include "engine/assets/JsonText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {
std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}
} // namespace

TEST(JsonText, CapsNestingBeforeParsingAndNamesWhere) {
  struct Case {
    const char* Name;
    std::string Text;
    bool Parses;
    const char* ErrorPart;
  };
  const Case cases[] = {
      {"at the limit", Nested(MaxJsonDepth), true, ""},
      {"one past the limit", Nested(MaxJsonDepth + 1), false,
       "nested deeper than 256 levels at line 1, column 257"},
      {"a hundred thousand levels", Nested(100000), false, "nested deeper than 256"},
      {"objects count too", std::string("{\"a\":") + Nested(MaxJsonDepth) + "}", false, "line 1, column 261"},
      // Brackets inside strings, also after an escaped quote, are text.
      {"brackets in a string", "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true,
       ""},
      {"line counting", "{\n\"a\": [\n" + Nested(MaxJsonDepth) + "]}", false, "line 3, column 255"},
      {"syntax error position", "{\n  \"a\": [1, 2,]\n}", false, "line 2, column 14"},
      {"truncated", "{\"a\": [1, 2", false, "unexpected end of input"},
  };
  for (const Case& c : cases) {
    // A marker value: a failed parse must leave it as it is.
    nlohmann::json doc = "untouched";
    std::string error;
    EXPECT_EQ(ParseJsonText(c.Text, doc, error), c.Parses) << c.Name << ": " << error;
    if (c.Parses) continue;
    EXPECT_NE(error.find(c.ErrorPart), std::string::npos) << c.Name << ": " << error;
    EXPECT_EQ(doc, "untouched") << c.Name;
    EXPECT_LE(error.size(), 210u) << c.Name;
  }
}

TEST(JsonText, ExcerptsStayShortWithoutWalkingTheValue) {
  nlohmann::json deep = nlohmann::json::array();
  nlohmann::json* at = &deep;
  for (int i = 0; i < 1000; ++i) at = &at->emplace_back(nlohmann::json::array());
  // The excerpt gives the outer list's own count and says nothing of the levels inside.
  EXPECT_EQ(JsonExcerpt(deep), "a list of 1 items");
  EXPECT_EQ(JsonExcerpt(nlohmann::json{{"a", 1}, {"b", 2}}), "an object of 2 members");
  EXPECT_EQ(JsonExcerpt(nlohmann::json(12.5)), "12.5");
  const std::string excerpt = JsonExcerpt(nlohmann::json(std::string(10'000'000, 'x')));
  // The opening quote and 59 letters make 60 characters before the dots.
  EXPECT_EQ(excerpt, "\"" + std::string(59, 'x') + "...");
}
