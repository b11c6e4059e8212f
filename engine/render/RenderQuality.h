#pragma once
// The renderer's side of the graphics quality setting (Low, Medium, High): shadow map size,
// multisampling, the render-resolution cap and how many mip levels textures drop. The screen
// manager calls RenderQuality::ApplyLevel when the player's quality changes; drawing follows from
// the next frame.
#include <optional>

namespace Engine {

struct RenderQuality {
  // Quality levels, numbered like the game's graphics quality setting.
  static constexpr int Low = 0;
  static constexpr int Medium = 1;
  static constexpr int High = 2;

  int Level = High;
  // Side of the sun's square shadow map in texels; 0 draws no shadows.
  int ShadowMapSize = 2048;
  // Multisampling samples per pixel; 1 is none.
  int Samples = 4;
  // The render resolution's height is capped at this many pixels (aspect kept); 0 keeps the native size.
  int RenderHeightCap = 0;
  // Mip levels dropped from every material texture: 1 halves each side, 2 quarters it.
  int TextureMipDrop = 0;

  // The settings of a level; an unknown level gives High's.
  static RenderQuality ForLevel(int level);

  // The render resolution for a native screen size: the height capped at RenderHeightCap with the
  // width scaled alike, each truncated; never larger than native.
  void RenderResolution(int nativeWidth, int nativeHeight, int& width, int& height) const;

  // Makes `quality` the one drawing uses, unless a command-line override pins another.
  static void Apply(const RenderQuality& quality);
  static void ApplyLevel(int level) { Apply(ForLevel(level)); }
  static const RenderQuality& Current();

  // Pins a level for the whole run (the --quality flag): later Apply calls change nothing.
  // Reset with std::nullopt.
  static void SetOverride(std::optional<int> level);
  static std::optional<int> Override();
};

} // namespace Engine
