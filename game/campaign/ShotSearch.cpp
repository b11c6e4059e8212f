#include "game/campaign/ShotSearch.h"

#include "game/aiming/TrajectoryVisualizer.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Game::Campaign::ShotSearch {

using BotAim::Launch;
using BotAim::Shot;

namespace {

// Most flights are followed side by side: each one's arithmetic is what it is when they are
// followed one after the other (so are the answers), and the processor gets on with the flights'
// independent steps together instead of waiting on one flight's square root and division at a time.
constexpr int Lanes = 8;
// A flight is followed for at most this many steps.
constexpr int MaxSteps = 600;
// The most elevations one sweep looks at (the coarse sweep has 91, the fine one 41).
constexpr int MaxElevations = 128;

// Height error of each elevation where its stepped path crosses the target's distance, and when.
struct Flights {
  Engine::Vector3 From, Along, Gravity;
  float Distance, TargetY, Dt;
  Launch Bow;

  void ErrorsAt(const float* elevations, int count, float* errors, float* seconds) const {
    Engine::Vector3 v[Lanes], p[Lanes];
    bool open[Lanes];
    for (int k = 0; k < count; ++k) {
      const float r = elevations[k] * Engine::Mathf::Deg2Rad;
      const Engine::Vector3 direction = Along * std::cos(r) + Engine::Vector3(0.0f, std::sin(r), 0.0f);
      v[k] = Game::Aim::TrajectoryVisualizer::InitialVelocity(Bow.Speed, direction, Bow.Drag, Dt);
      p[k] = From;
      open[k] = true;
      errors[k] = std::numeric_limits<float>::max();
      seconds[k] = 0.0f;
    }
    int flying = count;
    for (int i = 0; i < MaxSteps && flying > 0; ++i)
      for (int k = 0; k < count; ++k) {
        if (!open[k]) continue;
        const Engine::Vector3 next = p[k] + v[k] * Dt;
        if (glm::dot(next - From, Along) >= Distance) {
          const float t =
              (Distance - glm::dot(p[k] - From, Along)) / std::max(1e-4f, glm::dot(next - p[k], Along));
          seconds[k] = (static_cast<float>(i) + t) * Dt;
          errors[k] = std::fabs(p[k].y + (next.y - p[k].y) * t - TargetY);
          open[k] = false;
          --flying;
          continue;
        }
        p[k] = next;
        v[k] = Game::Aim::TrajectoryVisualizer::Step(v[k], Gravity, Bow.Drag, Dt);
      }
  }
};

// The ballistic model in closed form. A step takes drag x dt of the velocity (the drag is along
// the velocity and in proportion to the speed) and adds gravity x dt, so after n steps the velocity
// is q^n v0 + g dt S(n) and the flight has gone dt (v0 S(n) + g dt T(n)), with q = 1 - drag dt,
// S(n) the sum of q^i for i < n and T(n) the sum of S(i) for i < n. Worked in double, it differs
// from the stepped single-precision flight by that flight's rounding alone, which stays far below
// Margin: an elevation whose closed-form error exceeds the smallest one by more than twice the
// margin cannot be the stepped search's best, and its flight need not be followed.
struct Sums {
  float Drag = -1.0f, Dt = -1.0f;
  std::array<double, MaxSteps + 1> S{}, T{};
};

const Sums* SumsFor(float drag, float dt) {
  // The arrow kinds' drags, kept: a bot switches among a few.
  static std::array<Sums, 4> kept;
  static size_t next = 0;
  for (const Sums& sums : kept)
    if (sums.Drag == drag && sums.Dt == dt) return &sums;
  Sums& sums = kept[next];
  next = (next + 1) % kept.size();
  const double q = 1.0 - static_cast<double>(drag) * dt;
  double power = 1.0;
  sums.S[0] = sums.T[0] = 0.0;
  for (int n = 0; n < MaxSteps; ++n) {
    sums.S[n + 1] = sums.S[n] + power;
    sums.T[n + 1] = sums.T[n] + sums.S[n];
    power *= q;
  }
  sums.Drag = drag;
  sums.Dt = dt;
  return &sums;
}

// Metres the closed form's error may differ from the stepped flight's: a flight's rounding, even
// over all its 600 steps, stays below a millimetre per hundred metres (at most 0.12 mm was seen on
// the levels, some 60 times less than this).
float Margin(float distance) { return 0.002f + 0.0002f * distance; }

enum class Screened { Known, Never, Unknown };

struct Screen {
  const Sums* Table = nullptr;
  double Height = 0.0, GravityY = 0.0;

  // The closed-form error of an elevation, or Never (its flight falls short of the distance by a
  // wide margin) or Unknown (it reaches the distance only about the last step, where the stepped
  // flight may just stop short).
  // `hint` is a step near the crossing (the last elevation's), where the search for it starts.
  Screened Error(const Flights& flights, float cosine, float sine, double& error, size_t& hint) const {
    const Engine::Vector3 direction = flights.Along * cosine + Engine::Vector3(0.0f, sine, 0.0f);
    const Engine::Vector3 v0 = Game::Aim::TrajectoryVisualizer::InitialVelocity(flights.Bow.Speed, direction,
                                                                                flights.Bow.Drag, flights.Dt);
    const double dt = flights.Dt;
    const double across =
        static_cast<double>(v0.x) * flights.Along.x + static_cast<double>(v0.z) * flights.Along.z;
    const auto& S = Table->S;
    const auto& T = Table->T;
    if (!(across > 0.0)) return Screened::Never;
    // The first step m (1..MaxSteps) whose end is at the distance or beyond.
    const double need = flights.Distance / (dt * across);
    if (S[MaxSteps] < need) return S[MaxSteps] < need * (1.0 - 1e-3) ? Screened::Never : Screened::Unknown;
    // The first m with S(m) >= need: S rises with m, so walk from the hint.
    size_t m = std::clamp<size_t>(hint, 1, MaxSteps);
    while (m < MaxSteps && S[m] < need) ++m;
    while (m > 1 && S[m - 1] >= need) --m;
    hint = m;
    if (m > MaxSteps - 10) return Screened::Unknown;
    const size_t i = m - 1;
    const double t = (need - S[i]) / (S[m] - S[i]);
    const double vy = v0.y;
    const double yi = dt * (vy * S[i] + GravityY * dt * T[i]);
    const double ym = dt * (vy * S[m] + GravityY * dt * T[m]);
    error = std::fabs(yi + (ym - yi) * t - Height);
    return Screened::Known;
  }
};

// The cosine and sine of an elevation in degrees, as the flights take them. The sweeps look at the
// same few hundred elevations again and again (whole degrees, then twentieths from a whole degree
// less), so the answers are kept by the elevation's bits.
void Turn(float elevation, float& cosine, float& sine) {
  struct Entry {
    bool Set = false;
    uint32_t Bits = 0;
    float Cosine = 0.0f, Sine = 0.0f;
  };
  static std::array<Entry, 4096> kept;
  uint32_t bits;
  std::memcpy(&bits, &elevation, sizeof(bits));
  Entry& entry = kept[(bits * 2654435761u) >> 20];
  if (!entry.Set || entry.Bits != bits) {
    const float r = elevation * Engine::Mathf::Deg2Rad;
    entry = {true, bits, std::cos(r), std::sin(r)};
  }
  cosine = entry.Cosine;
  sine = entry.Sine;
}

// Sweeps from `first` to `last` by `step` (the float steps add up as they always did), taking a
// better error into `best`. With a screen, only the elevations that can win are followed.
void Sweep(const Flights& flights, const Screen* screen, float first, float last, float step, Shot& best,
           float& bestError) {
  float elevations[MaxElevations];
  int count = 0;
  for (float elevation = first; elevation <= last && count < MaxElevations; elevation += step)
    elevations[count++] = elevation;
  bool follow[MaxElevations];
  std::fill(follow, follow + count, true);
  if (screen) {
    double errors[MaxElevations];
    Screened kinds[MaxElevations];
    double least = std::numeric_limits<double>::max();
    size_t hint = MaxSteps / 4;
    for (int k = 0; k < count; ++k) {
      float cosine, sine;
      Turn(elevations[k], cosine, sine);
      kinds[k] = screen->Error(flights, cosine, sine, errors[k], hint);
      if (kinds[k] == Screened::Known) least = std::min(least, errors[k]);
    }
    const double cut = least + 2.0 * Margin(flights.Distance);
    for (int k = 0; k < count; ++k)
      follow[k] = kinds[k] == Screened::Unknown || (kinds[k] == Screened::Known && errors[k] <= cut);
  }
  // The followed elevations in their order, a few side by side; the first of equal errors wins.
  float batch[Lanes], errors[Lanes], seconds[Lanes];
  int size = 0;
  const auto consider = [&] {
    flights.ErrorsAt(batch, size, errors, seconds);
    for (int k = 0; k < size; ++k)
      if (errors[k] < bestError) {
        bestError = errors[k];
        best = {batch[k], seconds[k]};
      }
    size = 0;
  };
  for (int k = 0; k < count; ++k) {
    if (!follow[k]) continue;
    batch[size++] = elevations[k];
    if (size == Lanes) consider();
  }
  if (size > 0) consider();
}

Shot Run(const Engine::Vector3& from, const Engine::Vector3& to, const Launch& launch, float dt,
         const Engine::Vector3& gravity, bool screened) {
  const Engine::Vector3 flat(to.x - from.x, 0.0f, to.z - from.z);
  const float distance = glm::length(flat);
  if (distance < 0.01f) return {};
  if (!(dt > 0.0f)) dt = 0.02f;
  const Flights flights{from, flat / distance, gravity, distance, to.y, dt, launch};
  Screen screen;
  // The closed form holds for a drag that takes a fraction of the velocity per step, under
  // gravity straight down, for finite numbers.
  const double k = static_cast<double>(launch.Drag) * dt;
  const bool usable = screened && k > 0.0 && k < 1.0 && gravity.x == 0.0f && gravity.z == 0.0f &&
                      std::isfinite(gravity.y) && std::isfinite(launch.Speed) && std::isfinite(from.y) &&
                      std::isfinite(to.y) && std::isfinite(distance);
  if (usable) {
    screen.Table = SumsFor(launch.Drag, dt);
    screen.Height = static_cast<double>(to.y) - from.y;
    screen.GravityY = gravity.y;
  }
  Shot best;
  float bestError = std::numeric_limits<float>::max();
  Sweep(flights, usable ? &screen : nullptr, -45.0f, 45.0f, 1.0f, best, bestError);
  const float coarse = best.Elevation;
  Sweep(flights, usable ? &screen : nullptr, coarse - 1.0f, coarse + 1.0f, 0.05f, best, bestError);
  return best;
}

} // namespace

Shot Search(const Engine::Vector3& from, const Engine::Vector3& to, const Launch& launch, float dt,
            const Engine::Vector3& gravity) {
  return Run(from, to, launch, dt, gravity, true);
}

Shot SearchEvery(const Engine::Vector3& from, const Engine::Vector3& to, const Launch& launch, float dt,
                 const Engine::Vector3& gravity) {
  return Run(from, to, launch, dt, gravity, false);
}

} // namespace Game::Campaign::ShotSearch
