// The profile decoder: Base64, DES-CBC with PKCS#7 padding, then the JSON provider's parse into a
// PlayerProfile. Each input is tried as the file's text and as the plain text behind it.

#include "FuzzSupport.h"

#include "game/services/EncryptUtil.h"
#include "game/services/PlayerProfile.h"

#include <stdexcept>

using Utils::Data::EncryptUtil;
using Utils::Data::PlayerProfile;

namespace {

bool IsBase64Text(const std::string& text) {
  return text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") ==
         std::string::npos;
}

std::string Stored(const std::optional<PlayerProfile>& profile) {
  return profile ? Utils::Data::ToJson(*profile).dump(2) : std::string("<none>");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SetUpOnce();
  const std::string text = Fuzz::Text(data, size);
  const auto key = Utils::Data::CipherKey::Default();
  Fuzz::MemoryJsonProvider provider;

  // As the file's text: anything goes in, nothing may escape but the documented failure.
  try {
    (void)EncryptUtil::DecryptString(text, key);
  } catch (const std::runtime_error&) {
    // not Base64: the provider logs it and loads nothing
  }
  provider.Content = text;
  (void)provider.Load<PlayerProfile>("Profile", true);

  // As the plain text: enciphering gives Base64 that deciphers to exactly the input, and the
  // provider reads the enciphered file as it reads the plain one.
  const std::string enciphered = EncryptUtil::EncryptString(text, key);
  if (!IsBase64Text(enciphered)) Fuzz::Fail("enciphered text holds a character outside Base64");
  if (EncryptUtil::DecryptString(enciphered, key) != text)
    Fuzz::Fail("deciphering does not undo enciphering");

  provider.Content = enciphered;
  const auto fromEnciphered = provider.Load<PlayerProfile>("Profile", true);
  provider.Content = text;
  const auto fromPlain = provider.Load<PlayerProfile>("Profile", false);
  if (Stored(fromEnciphered) != Stored(fromPlain))
    Fuzz::Fail("enciphered and plain profiles read differently");
  return 0;
}
