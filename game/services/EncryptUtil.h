#pragma once

// Enciphers the profile text: DES in CBC mode with PKCS#7 padding, carried as standard Base64
// without line breaks.
//
// The key text and IV are a setting, so that a build can use its own without a code change.
// Defaults "Kq7rTm3w" and 5E70A402D69F31C8 keep every existing profile readable. Overrides, each
// optional, later ones winning: the file "ProfileCipher.json" in the persistent data directory
// ({"Key": "<8 characters>", "IV": "<16 hex digits>"}), then the environment variables
// QUIVER_PROFILE_KEY and QUIVER_PROFILE_IV. An invalid override is logged and ignored.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Utils::Data {

struct CipherKey {
  std::string KeyText; // its UTF-8 bytes are the DES key: exactly 8 bytes
  std::array<std::uint8_t, 8> IV{};

  static CipherKey Default();
};

class EncryptUtil {
public:
  static constexpr const char* DefaultKeyText = "Kq7rTm3w";
  static constexpr const char* DefaultIVHex = "5E70A402D69F31C8";
  static constexpr const char* KeyFileName = "ProfileCipher.json";
  static constexpr const char* KeyVariable = "QUIVER_PROFILE_KEY";
  static constexpr const char* IVVariable = "QUIVER_PROFILE_IV";

  // The key in force now: defaults, then the key file, then the environment.
  static CipherKey CurrentKey();

  // What is wrong with the key file, when there is one that cannot be read or does not hold a
  // valid key or IV; nothing when it is absent or good. A profile enciphered with the key in it
  // cannot be read without it, so the profile is then left as it is (see PlayerProfile).
  static std::optional<std::string> KeyFileProblem();

  // Base64 of the enciphered UTF-8 bytes of `input`.
  static std::string EncryptString(const std::string& input);
  static std::string EncryptString(const std::string& input, const CipherKey& key);

  // The exact inverse. Throws std::runtime_error when `input` is not valid Base64. A cipher
  // failure after that point (such as a wrong padding) is logged as an ordinary line and gives
  // what was deciphered so far.
  static std::string DecryptString(const std::string& input);
  static std::string DecryptString(const std::string& input, const CipherKey& key);

  // Reads 16 hex digits into an IV; false for anything else.
  static bool ParseIV(const std::string& hex, std::array<std::uint8_t, 8>& iv);
};

} // namespace Utils::Data
