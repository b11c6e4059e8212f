/*
 * Checks the cipher behind the saved profile, DES in CBC mode written as Base64, against fixed
 * texts from openssl and by round trips. Further tests cover where the key comes from, and how bad
 * input is reported: invalid Base64 throws without logging, while wrong padding returns the blocks
 * that did decipher and logs one information line. Key settings live in the process environment
 * and in a file, so the order in which a test sets them decides which key is in force.
 */
#include "ServicesTestSupport.h"

#include "game/services/EncryptUtil.h"

#include <cstdio>

using Utils::Data::CipherKey;
using Utils::Data::EncryptUtil;

namespace {

// Enciphered once with: openssl enc -des-cbc -provider legacy -provider default
//   -K $(printf Kq7rTm3w | xxd -p) -iv 5E70A402D69F31C8 -base64 -A
constexpr const char* OpensslPlain =
    R"({"Level":2,"Scores":{"0":150.5,"1":320.0},"Items":[],"SelectedCharacter":{"ID":"character_1","MaxHealth":150,"DamageMultiplier":1.5,"Material":"Character1"},"Legacy":true})";
constexpr const char* OpensslCipher =
    "hvBpavRr0MWHxv9cnNzOn+dz+fkDMyS6TCCqa6rJXQy7+9REGp81/Tq8Ri0TenUQpHOinsBoR8wdlB8C/"
    "wJQdPoBaxUDo2pRV6xZvVuYiLVCoMKb"
    "c9OY56s9wzB3Dwt2mEvqGPEbMZo0fIOV7/"
    "skwpEgmMqA372+jmnxYYVkV6qCm0OPs4bE6KxdT4EiRkC6CvZt20rGfsHxvcXTgbkeAyIRnlFd78F1"
    "jTBSpDp4IcM=";

// The key file test stores these same values, so both tests expect the same cipher text for
// "Hello".
CipherKey OtherKey() {
  CipherKey key;
  key.KeyText = "12345678";
  key.IV = {0, 1, 2, 3, 4, 5, 6, 7};
  return key;
}

// Tests length and alphabet. An empty text is refused because even an empty plain text enciphers
// to one full block of padding.
bool IsBase64Text(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  for (char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
              c == '/' || c == '=';
    if (!ok) return false;
  }
  return true;
}

class EncryptUtilTest : public ServicesTest::ServicesFixture {};

} // namespace

TEST_F(EncryptUtilTest, DefaultKeyIsTheShippedOne) {
  CipherKey key = EncryptUtil::CurrentKey();
  EXPECT_EQ(key.KeyText, "Kq7rTm3w");
  EXPECT_EQ(key.KeyText.size(), 8u);
  // The bytes are spelled out instead of being compared with CipherKey::Default(), so a changed
  // default fails here. Profiles saved under the old key would no longer load.
  std::array<std::uint8_t, 8> expected{0x5E, 0x70, 0xA4, 0x02, 0xD6, 0x9F, 0x31, 0xC8};
  EXPECT_EQ(key.IV, expected);
}

TEST_F(EncryptUtilTest, ReadsTextEncipheredByAnIndependentTool) {
  EXPECT_EQ(EncryptUtil::DecryptString(OpensslCipher), OpensslPlain);
  EXPECT_EQ(EncryptUtil::EncryptString(OpensslPlain), OpensslCipher);
  // Same tool, another key and IV: printf Hello | openssl enc -des-cbc -K 3132333435363738 -iv
  // 0001020304050607
  EXPECT_EQ(EncryptUtil::EncryptString("Hello", OtherKey()), "E4BFDSikyDw=");
  EXPECT_TRUE(LinesAt(Engine::LogLevel::Error).empty());
}

TEST_F(EncryptUtilTest, RoundTripsAndWritesOnlyBase64) {
  const std::vector<std::string> texts{
      "", "a", "exactly8", "sixteen bytes!!!", "Привет, лучник! Işık {0}", std::string(1000, 'x')};
  for (const auto& text : texts) {
    std::string cipher = EncryptUtil::EncryptString(text);
    EXPECT_TRUE(IsBase64Text(cipher)) << cipher;
    // PKCS#7 pads with 1 to 8 bytes up to whole 8-byte blocks; Base64 writes 4 characters per 3 bytes.
    const size_t cipherBytes = (text.size() / 8 + 1) * 8;
    // "exactly8" gets a whole extra block of padding: (8 / 8 + 1) * 8 = 16 bytes, and (16 + 2) / 3
    // * 4 = 24 characters. The empty text gives 8 bytes and 12 characters.
    EXPECT_EQ(cipher.size(), (cipherBytes + 2) / 3 * 4);
    EXPECT_EQ(EncryptUtil::DecryptString(cipher), text);
  }
  EXPECT_TRUE(Lines().empty());
}

TEST_F(EncryptUtilTest, InvalidBase64FailsWithoutLogging) {
  // The cases cover a length that is no multiple of four, a character outside the alphabet and
  // padding at the front.
  for (const char* text : {"not base64 at all!", "abc", "ab$d", "=abc"}) {
    EXPECT_THROW(EncryptUtil::DecryptString(text), std::runtime_error) << text;
  }
  EXPECT_TRUE(Lines().empty()) << "the calling provider writes the one error line";
}

TEST_F(EncryptUtilTest, WrongPaddingIsLoggedAndGivesThePartialText) {
  const std::string plain = "0123456789abcdefXYZW"; // 20 bytes: three cipher blocks
  {
    // Decode, damage the last block only, encode again.
    std::string cipher = EncryptUtil::EncryptString(plain);
    ASSERT_EQ(cipher.size(), 32u);
    // Every 4 characters hold 3 bytes, so character 27 ends at byte 20, inside the third block
    // (bytes 16 to 23). Swapping A and B keeps the text valid Base64 and always changes it.
    cipher[27] = cipher[27] == 'A' ? 'B' : 'A';
    ClearLog();
    std::string partial = EncryptUtil::DecryptString(cipher);
    // CBC: the first two blocks still decipher; the damaged final block is dropped.
    EXPECT_EQ(partial, plain.substr(0, 16));
  }
  EXPECT_TRUE(LinesAt(Engine::LogLevel::Error).empty());
  ASSERT_EQ(LinesAt(Engine::LogLevel::Info).size(), 1u);

  // The wrong key: everything but the final block comes out (as garbage), and it is logged.
  ClearLog();
  std::string wrong = EncryptUtil::DecryptString(EncryptUtil::EncryptString(plain), OtherKey());
  // 20 characters pad to 24 bytes, and dropping the final block leaves 16. Only the size is
  // checked, since the content is garbage.
  EXPECT_EQ(wrong.size(), 16u);
  EXPECT_EQ(LinesAt(Engine::LogLevel::Info).size(), 1u);

  // A cipher text that is not whole blocks: the whole blocks come out.
  ClearLog();
  // 12 bytes are one whole block and 4 left over. The first CBC block needs only the key and the
  // IV, so it deciphers without the rest.
  std::string twelveBytes = "hvBpavRr0MWHxv9c"; // 12 bytes of the independent tool's output
  EXPECT_EQ(EncryptUtil::DecryptString(twelveBytes), std::string(OpensslPlain).substr(0, 8));
  EXPECT_EQ(LinesAt(Engine::LogLevel::Info).size(), 1u);
}

TEST_F(EncryptUtilTest, KeyComesFromTheKeyFileThenTheEnvironment) {
  Write("ProfileCipher.json", R"({"Key": "12345678", "IV": "0001020304050607"})");
  EXPECT_EQ(EncryptUtil::EncryptString("Hello"), "E4BFDSikyDw=");

  ::setenv("QUIVER_PROFILE_KEY", "Kq7rTm3w", 1);
  ::setenv("QUIVER_PROFILE_IV", "5e70a402d69f31c8", 1);
  // The key file written above is still there with another key, so this passes only if the
  // environment wins. It also shows that the IV may use lower-case hex digits.
  EXPECT_EQ(EncryptUtil::DecryptString(OpensslCipher), OpensslPlain);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(EncryptUtilTest, InvalidKeySettingsAreLoggedAndIgnored) {
  struct Case {
    const char* Key;
    const char* IV;
  };
  // Each case sets one variable: a key of 5 or 9 characters where 8 are needed, an IV of 14 hex
  // digits instead of 16, and one with letters that are not hex.
  for (Case c : {Case{"short", nullptr}, Case{"nine char", nullptr}, Case{nullptr, "5E70A402D69F31"},
                 Case{nullptr, "5E70A402D69F31ZZ"}}) {
    ::unsetenv("QUIVER_PROFILE_KEY");
    ::unsetenv("QUIVER_PROFILE_IV");
    if (c.Key) ::setenv("QUIVER_PROFILE_KEY", c.Key, 1);
    if (c.IV) ::setenv("QUIVER_PROFILE_IV", c.IV, 1);
    ClearLog();
    CipherKey key = EncryptUtil::CurrentKey();
    EXPECT_EQ(key.KeyText, CipherKey::Default().KeyText);
    EXPECT_EQ(key.IV, CipherKey::Default().IV);
    EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
  }

  ::unsetenv("QUIVER_PROFILE_KEY");
  ::unsetenv("QUIVER_PROFILE_IV");
  // Both variables are cleared first, which leaves the broken file as the only source.
  Write("ProfileCipher.json", "{ not json");
  ClearLog();
  EXPECT_EQ(EncryptUtil::CurrentKey().KeyText, "Kq7rTm3w");
  EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u);
}

TEST_F(EncryptUtilTest, IndependentToolReadsWhatTheGameWrites) {
  if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
  const std::string plain = "{\n  \"Level\": 3\n}";
  Write("cipher.txt", EncryptUtil::EncryptString(plain));
  // openssl takes the key as hex digits, and -A makes it read the Base64 as a single line, which
  // is how EncryptString writes it.
  const std::string run = "openssl enc -d -des-cbc -provider legacy -provider default -base64 -A -K " +
                          std::string("4b713772546d3377") + " -iv 5E70A402D69F31C8 -in " +
                          File("cipher.txt").string() + " -out " + File("plain.txt").string() +
                          " 2>/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(Read("plain.txt"), plain);
}
