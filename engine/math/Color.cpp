/*
 * Blends colours channel by channel and converts between float channels, bytes and hex text.
 * Parsing goes through bytes and Color32::ToColor, so a parsed colour has channels within 0..1.
 * FromHex wraps TryFromHex, turning its empty result into a log entry and the fallback.
 */
#include "engine/math/Color.h"

#include <cmath>
#include "engine/core/Log.h"

#include "engine/math/Mathf.h"

namespace Engine {

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::TryFromHex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0, 255.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]);
    int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color32(bytes[0], bytes[1], bytes[2], bytes[3]).ToColor();
}

Color Color::FromHex(std::string_view hex, const Color& fallback) {
  if (auto c = TryFromHex(hex)) return *c;
  Log::Error("Color: '{}' is not a colour code of the form #RRGGBB or #RRGGBBAA", hex);
  return fallback;
}

Color32 Color32::FromColor(const Color& c) {
  // Clamping first keeps HDR values from wrapping in the byte cast, where 2.0 would become 510 and
  // then 254.
  auto toByte = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

}  // namespace Engine
