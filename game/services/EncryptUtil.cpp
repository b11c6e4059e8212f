/*
 * Turns text into Base64 of its DES-CBC encryption and back. CurrentKey puts the key and IV
 * together from the built-in defaults, the key file and the environment, and the overloads without
 * a key call it afresh each time, so both directions need the same sources to agree. A bad key
 * length, a cipher that cannot start and invalid Base64 throw; unusable key sources are logged and
 * passed over. Once the cipher is running, an error is only logged and the output produced so far
 * is returned.
 */
#include "game/services/EncryptUtil.h"

#include "engine/assets/JsonText.h"
#include "game/services/DataManager.h"
#include "game/services/FileStorage.h"
#include "game/services/ServicesLog.h"

#include <mbedtls/base64.h>
#include <mbedtls/cipher.h>
#include <mbedtls/error.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace Utils::Data {

namespace {

constexpr size_t DesKeyBytes = 8;
constexpr size_t DesBlockBytes = 8;

std::string ErrorText(int code) {
  char buffer[160];
  mbedtls_strerror(code, buffer, sizeof buffer);
  return buffer;
}

// Owns an mbedTLS cipher context for one call.
class DesCbc {
public:
  // The context has to be set up for a cipher before it accepts a key, padding or IV, and the
  // final reset makes it ready for new data.
  DesCbc(const CipherKey& key, mbedtls_operation_t operation) {
    mbedtls_cipher_init(&_context);
    if (key.KeyText.size() != DesKeyBytes) {
      throw std::runtime_error("The cipher key must be exactly 8 bytes, got " +
                               std::to_string(key.KeyText.size()));
    }
    Check(mbedtls_cipher_setup(&_context, mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_DES_CBC)));
    // mbedTLS takes the key length in bits, hence 8 * 8 = 64.
    Check(mbedtls_cipher_setkey(&_context, reinterpret_cast<const unsigned char*>(key.KeyText.data()),
                                static_cast<int>(DesKeyBytes * 8), operation));
    // PKCS7 adds 1 to 8 bytes, so even an empty input encrypts to one full block of 8.
    Check(mbedtls_cipher_set_padding_mode(&_context, MBEDTLS_PADDING_PKCS7));
    Check(mbedtls_cipher_set_iv(&_context, key.IV.data(), key.IV.size()));
    Check(mbedtls_cipher_reset(&_context));
  }
  ~DesCbc() { mbedtls_cipher_free(&_context); }
  // The context owns memory that the destructor frees; a copy would free it a second time.
  DesCbc(const DesCbc&) = delete;
  DesCbc& operator=(const DesCbc&) = delete;

  // Runs the whole input through the cipher. Once the output buffer exists a failure is only
  // logged, and the bytes produced until then are the result.
  std::string Run(const unsigned char* input, size_t length) {
    // One spare block is enough for the padding: 16 bytes of input give 16 from the update and 8
    // from the finish, 24 in all.
    std::string output(length + DesBlockBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    size_t produced = 0;
    int code = mbedtls_cipher_update(&_context, input, length, out, &produced);
    if (code == 0) {
      size_t last = 0;
      code = mbedtls_cipher_finish(&_context, out + produced, &last);
      // The last block counts only when its padding proves valid. Decrypting 24 bytes gives 16
      // from the update; if the finish then fails, as it usually does with a wrong key, those 16
      // are the result and the log line is the only sign.
      if (code == 0) produced += last;
    }
    if (code != 0) LogInfo("Profile cipher stopped early: " + ErrorText(code));
    output.resize(produced);
    return output;
  }

private:
  static void Check(int code) {
    if (code != 0) throw std::runtime_error("Profile cipher could not start: " + ErrorText(code));
  }

  mbedtls_cipher_context_t _context;
};

std::string ToBase64(const std::string& bytes) {
  size_t length = 0;
  const auto* source = reinterpret_cast<const unsigned char*>(bytes.data());
  // This call only asks for the size, so its "buffer too small" result is expected and not
  // checked. For 8 bytes it reports 13: 12 characters and the terminating zero.
  mbedtls_base64_encode(nullptr, 0, &length, source, bytes.size());
  std::string text(length, '\0');
  if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(text.data()), text.size(), &length, source,
                            bytes.size()) != 0) {
    throw std::runtime_error("Base64 encoding failed");
  }
  text.resize(length); // the reported length leaves out the terminating zero
  return text;
}

std::string FromBase64(const std::string& text) {
  // The decoder accepts a truncated final quantum; a stored profile is always whole quanta.
  size_t significant = 0;
  // Padding signs count and white space does not, so "QUI=" passes with 4, also when broken over
  // lines, while "QUI" is refused with 3.
  for (char c : text) {
    if (c != ' ' && c != '\r' && c != '\n' && c != '\t') ++significant;
  }
  if (significant % 4 != 0) throw std::runtime_error("The input is not a valid Base64 text");
  size_t length = 0;
  const auto* source = reinterpret_cast<const unsigned char*>(text.data());
  // As in ToBase64, the first call measures. For valid text it reports a buffer that is too small,
  // so only the invalid-character code is an error here.
  int code = mbedtls_base64_decode(nullptr, 0, &length, source, text.size());
  if (code == MBEDTLS_ERR_BASE64_INVALID_CHARACTER) {
    throw std::runtime_error("The input is not a valid Base64 text");
  }
  std::string bytes(length, '\0');
  code = mbedtls_base64_decode(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), &length, source,
                               text.size());
  if (code != 0) throw std::runtime_error("The input is not a valid Base64 text");
  bytes.resize(length);
  return bytes;
}

// Counts bytes, not characters, so an accented letter in UTF-8 takes two of the eight. On a wrong
// length the key chosen so far stays, and the log names the source without quoting the text.
void ApplyKeyText(CipherKey& key, const std::string& text, const std::string& source) {
  if (text.size() != DesKeyBytes) {
    LogError("Ignoring the profile key from " + source + ": it must be exactly 8 bytes");
    return;
  }
  key.KeyText = text;
}

// Relies on ParseIV leaving key.IV alone when it fails.
void ApplyIV(CipherKey& key, const std::string& hex, const std::string& source) {
  if (!EncryptUtil::ParseIV(hex, key.IV)) {
    LogError("Ignoring the profile IV from " + source + ": it must be 16 hex digits");
  }
}

// Reads the key file into `key`; the reason when it cannot be used (key left as it was).
std::optional<std::string> ReadKeyFile(CipherKey& key) {
  const std::string file = DataManager::GetPath(EncryptUtil::KeyFileName);
  std::error_code exists;
  // Looks at the link itself, so a link to a missing target is reported as unreadable instead of
  // passing for no key file at all. A missing file is not a problem.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, exists))) return std::nullopt;
  try {
    nlohmann::json json;
    std::string error;
    if (!Engine::ParseJsonText(FileStorage::ReadAll(file), json, error)) throw std::runtime_error(error);
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    // Both entries are read into a copy that replaces `key` only at the end, so a valid "Key"
    // beside a bad "IV" changes neither. An entry that is left out keeps its earlier value.
    CipherKey read = key;
    if (auto found = json.find("Key"); found != json.end()) {
      if (!found->is_string() || found->get<std::string>().size() != DesKeyBytes)
        throw std::runtime_error("\"Key\" must be a text of exactly 8 bytes");
      read.KeyText = found->get<std::string>();
    }
    if (auto found = json.find("IV"); found != json.end()) {
      if (!found->is_string() || !EncryptUtil::ParseIV(found->get<std::string>(), read.IV))
        throw std::runtime_error("\"IV\" must be 16 hex digits");
    }
    key = read;
    return std::nullopt;
  } catch (const std::exception& failure) {
    // Read errors, bad JSON and wrong entries all arrive here as exceptions, so the caller gets
    // one text that names the file.
    return file + ": " + failure.what();
  }
}

void ApplyKeyFile(CipherKey& key) {
  if (auto problem = ReadKeyFile(key)) LogError("Ignoring the profile key file " + *problem);
}

} // namespace

CipherKey CipherKey::Default() {
  CipherKey key;
  key.KeyText = EncryptUtil::DefaultKeyText;
  EncryptUtil::ParseIV(EncryptUtil::DefaultIVHex, key.IV);
  return key;
}

// Accepts exactly 16 hex digits in either case, without spaces or a prefix, and writes `iv` only
// after the last digit has proved valid.
bool EncryptUtil::ParseIV(const std::string& hex, std::array<std::uint8_t, 8>& iv) {
  if (hex.size() != iv.size() * 2) return false;
  std::array<std::uint8_t, 8> parsed{};
  for (size_t i = 0; i < hex.size(); ++i) {
    char c = hex[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return false;
    // Two digits make one byte, the high one first: "1f" gives 1, then 1 * 16 + 15 = 31.
    parsed[i / 2] = static_cast<std::uint8_t>(parsed[i / 2] * 16 + digit);
  }
  iv = parsed;
  return true;
}

// Runs the same checks as CurrentKey's file step on a throwaway key and returns the reason instead
// of logging it; none means the file is absent or usable.
std::optional<std::string> EncryptUtil::KeyFileProblem() {
  CipherKey ignored = CipherKey::Default();
  return ReadKeyFile(ignored);
}

// Later sources win: defaults, then the key file, then the environment. Key and IV are replaced
// separately, so a key from the environment can go with an IV from the file. A variable that is
// set but empty is not skipped; it fails the length check and is logged.
CipherKey EncryptUtil::CurrentKey() {
  CipherKey key = CipherKey::Default();
  ApplyKeyFile(key);
  if (const char* text = std::getenv(KeyVariable); text != nullptr) ApplyKeyText(key, text, KeyVariable);
  if (const char* hex = std::getenv(IVVariable); hex != nullptr) ApplyIV(key, hex, IVVariable);
  return key;
}

std::string EncryptUtil::EncryptString(const std::string& input) {
  return EncryptString(input, CurrentKey());
}

std::string EncryptUtil::DecryptString(const std::string& input) {
  return DecryptString(input, CurrentKey());
}

// The text grows on the way: 5 bytes are padded to 8 and become 12 Base64 characters.
std::string EncryptUtil::EncryptString(const std::string& input, const CipherKey& key) {
  DesCbc cipher(key, MBEDTLS_ENCRYPT);
  return ToBase64(cipher.Run(reinterpret_cast<const unsigned char*>(input.data()), input.size()));
}

std::string EncryptUtil::DecryptString(const std::string& input, const CipherKey& key) {
  const std::string bytes = FromBase64(input);
  // Encrypted text holds at least one block, so empty input was never encrypted. It gives an empty
  // result before the key is looked at.
  if (bytes.empty()) return {};
  DesCbc cipher(key, MBEDTLS_DECRYPT);
  return cipher.Run(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

} // namespace Utils::Data
