/*
 * Pins down the exact text the formatting and upper-casing helpers give, including what they do
 * with bad input. A number goes through FormatNumber alone or as an item of a composite format,
 * and the log captured by the fixture shows whether a format was accepted in silence or refused
 * with an error. The number language and the case language are settings that hold for later calls,
 * so a test that changes one puts English back before it ends.
 */
#include "ServicesTestSupport.h"

#include "game/services/CompositeFormat.h"
#include "game/services/TextCase.h"

using namespace Utils::Localization;

namespace {
class CompositeFormatTest : public ServicesTest::ServicesFixture {};
} // namespace

TEST_F(CompositeFormatTest, NumberFormats) {
  struct Case {
    double Value;
    const char* Format;
    const char* Expected;
  };
  // Halves round away from zero, not to the even neighbour: 2.5 gives 3, and 1234.5 under F0 gives
  // 1235 where half-to-even would give 1234. A value that rounds to zero loses its sign, so -0.4
  // is "0", and 999.5 carries into a new group as "1,000".
  const Case cases[] = {
      {12345.6, "N0", "12,346"},
      {2.5, "N0", "3"},
      {-2.5, "N0", "-3"},
      {0.5, "N0", "1"},
      {1.5, "N0", "2"},
      {999.5, "N0", "1,000"},
      {-0.4, "N0", "0"},
      {0, "N0", "0"},
      {1234567.891, "N2", "1,234,567.89"},
      {1234, "N", "1,234.00"},
      {-1234567, "n0", "-1,234,567"},
      {3.14159, "F2", "3.14"},
      {1234.5, "F0", "1235"},
      {7, "D3", "007"},
      {1500, "", "1500"},
      {87.5, "", "87.5"},
      {0.1, "G", "0.1"},
      {123456789012.0, "N0", "123,456,789,012"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompositeFormat::FormatNumber(c.Value, c.Format), c.Expected) << c.Value << " " << c.Format;
  }
}

TEST_F(CompositeFormatTest, CompositeItems) {
  const FormatArgument score[] = {"Score", 12345.6};
  EXPECT_EQ(CompositeFormat::Format("{0} : {1:N0}", score), "Score : 12,346");
  // Items may come in any order and repeat, and each carries its own format: argument 1 is rounded
  // and grouped first, then shown plain.
  EXPECT_EQ(CompositeFormat::Format("{1:N0}-{0}-{1}", score), "12,346-Score-12345.6");
  EXPECT_EQ(CompositeFormat::Format("{{literal}} {0}", score), "{literal} Score");

  const FormatArgument mixed[] = {"ab", 0.1f, 42};
  // A positive width pads on the left, a negative one on the right. The format is applied before
  // the padding, so 42 under N0 stays two characters and gets three spaces to fill 5.
  EXPECT_EQ(CompositeFormat::Format("[{0,4}|{0,-4}|{2,5:N0}]", mixed), "[  ab|ab  |   42]");
  EXPECT_EQ(CompositeFormat::Format("{1}", mixed), "0.1") << "a float shows as written, not as a double";
  EXPECT_EQ(CompositeFormat::Format("{0:N0}", mixed), "ab") << "a text that is no number ignores the format";
  EXPECT_TRUE(Lines().empty());
}

TEST_F(CompositeFormatTest, MalformedFormatsAreLoggedAndReturnedAsIs) {
  const FormatArgument one[] = {"x"};
  // With a single argument, index 1 is already out of range. 18446744073709551616 is 2 to the
  // 64th, which would wrap to 0 in a 64-bit index and wrongly pick "x".
  for (const char* format : {"{1}", "{", "text }", "{a}", "{0", "{0,}", "{0:N{0}}",
                             // an index too large for a number is no argument 0
                             "{18446744073709551616}", "{99999999999999999999999999}",
                             // widths past what any screen shows, or past an int
                             "{0,1001}", "{0,-1500000000}", "{0,1500000000}", "{0,99999999999}"}) {
    // Emptied for each format, because the check below expects one error from this call alone.
    ClearLog();
    EXPECT_EQ(CompositeFormat::Format(format, one), format);
    EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u) << format;
  }
}

TEST_F(CompositeFormatTest, AlignmentUpToAThousandIsHonoured) {
  const FormatArgument one[] = {"x"};
  EXPECT_EQ(CompositeFormat::Format("{0,1000}", one), std::string(999, ' ') + "x");
  EXPECT_EQ(CompositeFormat::Format("{0,-1000}|", one), "x" + std::string(999, ' ') + "|");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(CompositeFormatTest, AnErrorQuotesOnlyTheStartOfAHugeFormat) {
  const FormatArgument one[] = {"x"};
  // Index 5 has no argument, so the format is refused. The caller still gets the full text back;
  // only the log line is kept short.
  const std::string huge = "{5}" + std::string(1'000'000, 'y');
  EXPECT_EQ(CompositeFormat::Format(huge, one), huge);
  const auto errors = LinesAt(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_LT(errors[0].size(), 300u);
}

TEST_F(CompositeFormatTest, UpperCaseFollowsTheLanguage) {
  using Utils::Localization::LanguageType;
  EXPECT_EQ(ToUpperText("sonraki istasyon ılık", LanguageType::Turkish), "SONRAKİ İSTASYON ILIK");
  EXPECT_EQ(ToUpperText("sonraki", LanguageType::English), "SONRAKI");
  // Sets the language used by the one-argument ToUpperText; the calls above name theirs and do not
  // depend on it.
  Utils::Localization::SetCaseLanguage(LanguageType::Turkish);
  EXPECT_EQ(ToUpperText("ileri"), "İLERİ");
  Utils::Localization::SetCaseLanguage(LanguageType::English);
  EXPECT_EQ(ToUpperText("ileri"), "ILERI");
}

TEST_F(CompositeFormatTest, ThousandsFollowTheLanguage) {
  using Utils::Localization::LanguageType;
  struct Case {
    LanguageType Language;
    const char* Whole;
    const char* Fraction;
  };
  const Case cases[] = {{LanguageType::English, "1,000", "1,234.5"},
                        {LanguageType::German, "1.000", "1.234,5"},
                        {LanguageType::Turkish, "1.000", "1.234,5"},
                        {LanguageType::Russian, "1\u00A0000", "1\u00A0234,5"}};
  for (const Case& c : cases) {
    CompositeFormat::SetNumberLanguage(c.Language);
    EXPECT_EQ(CompositeFormat::FormatNumber(1000.0, "N0"), c.Whole);
    EXPECT_EQ(CompositeFormat::FormatNumber(1234.5, "N1"), c.Fraction);
  }
  CompositeFormat::SetNumberLanguage(LanguageType::English);
}

TEST_F(CompositeFormatTest, UpperCaseCoversTheShippedScripts) {
  EXPECT_EQ(ToUpperText("training grounds"), "TRAINING GROUNDS");
  EXPECT_EQ(ToUpperText("Eğitim Alanı şöç"), "EĞITIM ALANI ŞÖÇ");
  EXPECT_EQ(ToUpperText("Тренировочный лагерь, ёж"), "ТРЕНИРОВОЧНЫЙ ЛАГЕРЬ, ЁЖ");
  EXPECT_EQ(ToUpperText("Übungsplatz straße"), "ÜBUNGSPLATZ STRASSE");
  EXPECT_EQ(ToUpperText("ελληνικά ς"), "ΕΛΛΗΝΙΚΆ Σ");
  EXPECT_EQ(ToUpperText("đường"), "ĐƯỜNG");
  // The literal is split because a \x escape takes every hex digit that follows, and b is one. The
  // byte FF cannot occur in UTF-8; it must pass through unchanged while the letters around it are
  // still raised.
  const std::string broken = "a\xFF"
                             "b";
  EXPECT_EQ(ToUpperText(broken), "A\xFF"
                                 "B");
}
