/*
 * Checks the engine's number writer against std::to_chars, and its reader against the writer and a
 * table of accepted and refused texts. Two helpers serve the tests: one gives the standard
 * library's text for a value, the other turns generator output into finite floats or doubles. The
 * generators have fixed seeds, so a failing value comes up again on the next run.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using Engine::NumberText;

namespace {

// Called without a format or precision, to_chars gives the shortest text that reads back to the
// same value. It adds no terminating zero, so the string ends at result.ptr.
template <class T> std::string StandardShortest(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <class T> T Bits(std::mt19937_64& random) {
  using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
  // Draws again on a NaN or an infinity: a NaN is unequal even to itself, which would fail the
  // read-back test. For a float the cast keeps the low 32 bits of each 64-bit draw.
  for (;;) {
    const U bits = static_cast<U>(random());
    T value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) return value;
  }
}

} // namespace

TEST(NumberTextTest, WritesWhatTheStandardLibraryWrites) {
  const double doubles[] = {0.0,
                            -0.0,
                            0.1,
                            1.0,
                            1e10,
                            1e-4,
                            123456.0,
                            1e21,
                            -2.5e-7,
                            3e16,
                            100.0,
                            1.5,
                            1e22,
                            1234567890123456789.0,
                            0.000123,
                            5e-324,
                            std::numeric_limits<double>::max(),
                            1e100,
                            12.0,
                            1200.0};
  // Comparing texts tells -0.0 from 0.0, which == on the numbers would not.
  for (double value : doubles) EXPECT_EQ(NumberText::Shortest(value), StandardShortest(value)) << value;
  const float floats[] = {0.1f, 1.0f / 3.0f, 1e10f, 1e-4f, 16777216.0f, -0.0f, 3.4e38f, 1e-45f, 250.0f};
  for (float value : floats) EXPECT_EQ(NumberText::Shortest(value), StandardShortest(value)) << value;
  EXPECT_EQ(NumberText::Shortest(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(NumberText::Shortest(-std::numeric_limits<float>::infinity()), "-inf");

  // Any bit pattern, so every exponent and digit count is met.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const double d = Bits<double>(random);
    ASSERT_EQ(NumberText::Shortest(d), StandardShortest(d));
    const float f = Bits<float>(random);
    ASSERT_EQ(NumberText::Shortest(f), StandardShortest(f));
  }
}

TEST(NumberTextTest, ReadsBackWhatItWrites) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    const double d = Bits<double>(random);
    double readD = 0;
    ASSERT_TRUE(NumberText::ParseAll(NumberText::Shortest(d), readD));
    // Exact equality, not nearness: one bit lost on the way through the text is a failure.
    ASSERT_EQ(readD, d);
    const float f = Bits<float>(random);
    float readF = 0;
    ASSERT_TRUE(NumberText::ParseAll(NumberText::Shortest(f), readF));
    ASSERT_EQ(readF, f);
  }
}

TEST(NumberTextTest, ReadsOnlyPlainDecimalNumbers) {
  struct Case {
    const char* text;
    bool whole;
    double value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5},  {"-2e3", true, -2000}, {".5", true, 0.5},
      {"7.", true, 7},     {"1e-04", true, 1e-4}, {"inf", true, std::numeric_limits<double>::infinity()},
      {"+1", false, 0},    {"", false, 0},        {" 1", false, 0},
      {"1 ", false, 0},    {"1x", false, 0},      {"0x10", false, 0},
      {"-", false, 0},     {"e5", false, 0},      {"1e999", false, 0},
      {"-1e999", false, 0}};
  for (const Case& c : cases) {
    // The marker shows that a refused text leaves the caller's number alone, also when it starts
    // well ("1x") or is out of range ("1e999").
    double value = -123;
    EXPECT_EQ(NumberText::ParseAll(c.text, value), c.whole) << c.text;
    EXPECT_EQ(value, c.whole ? c.value : -123) << c.text;
  }
  const char text[] = "12.5;rest";
  double value = 0;
  // Parse stops at the first character that is no part of the number and returns how many it read:
  // 4 for "12.5". The end pointer leaves out the literal's terminating zero.
  EXPECT_EQ(NumberText::Parse(text, text + sizeof text - 1, value), 4u);
  EXPECT_EQ(value, 12.5);
  float single = 0;
  EXPECT_TRUE(NumberText::ParseAll("0.1", single));
  EXPECT_EQ(single, 0.1f);
}
