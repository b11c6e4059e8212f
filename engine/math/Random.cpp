#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {
// Only the raw engine is used: its output is fixed by the language standard, unlike the
// library's distributions, so a seed means the same game on every platform.
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

uint32_t NextBits() { return static_cast<uint32_t>(Generator()()); }
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Multiply-shift with rejection of the few biased low products keeps every value equally likely.
  uint64_t threshold = (uint64_t{1} << 32) % span;
  uint64_t product;
  do {
    product = static_cast<uint64_t>(NextBits()) * span;
  } while ((product & 0xFFFFFFFFu) < threshold);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float Random::UnitFromBits(uint32_t bits) {
  // 24 bits is a float's full precision; dividing by 2^24 - 1 makes the top draw exactly 1.
  return static_cast<float>(bits >> 8) / 16777215.0f;
}

float Random::Value() { return UnitFromBits(NextBits()); }

float Random::Range(float min, float max) {
  float u = Value();
  // This form hits both ends exactly at u = 0 and u = 1; the clamp guards rounding in between.
  float v = min * (1.0f - u) + max * u;
  return min <= max ? Mathf::Clamp(v, min, max) : Mathf::Clamp(v, max, min);
}

Vector3 Random::OnUnitSphere() {
  // Uniform height and longitude give a uniform spread over the sphere's surface.
  float z = Range(-1.0f, 1.0f);
  float phi = Value() * 2.0f * Mathf::PI;
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector3 Random::InsideUnitSphere() {
  // Cube-root radius spreads points evenly through the volume with a fixed number of draws.
  Vector3 direction = OnUnitSphere();
  return direction * std::cbrt(Value());
}

Vector2 Random::InsideUnitCircle() {
  float angle = Value() * 2.0f * Mathf::PI;
  float r = std::sqrt(Value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace Engine
