#pragma once
// What a collider's surface is made of: impacts show and sound after it, and arrows may glance
// off hard ones. Earth is what a collider is unless its data says otherwise.
#include <optional>
#include <string_view>

namespace Engine {

enum class SurfaceMaterial : int { Earth = 0, Wood = 1, Stone = 2, Metal = 3, Flesh = 4, Cloth = 5 };

inline constexpr int SurfaceMaterialCount = 6;

// Lower-case name ("earth", "wood", ...); empty outside the enumeration.
inline std::string_view SurfaceMaterialName(SurfaceMaterial m) {
  constexpr std::string_view names[SurfaceMaterialCount] = {"earth", "wood",  "stone",
                                                            "metal", "flesh", "cloth"};
  const int i = static_cast<int>(m);
  return i >= 0 && i < SurfaceMaterialCount ? names[i] : std::string_view();
}

} // namespace Engine
