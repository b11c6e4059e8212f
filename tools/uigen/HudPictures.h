#pragma once
// The pictures of the in-level interface: the off-screen target arrow, the ranged-attacker
// warning, the target marker over a unit, the heart of the player's health, and the bottom-right
// controls: the shoot button (its disc, the ring the draw fills and the arrow on it) and the
// round back of the arrow switcher; and the aim: the crosshair ring, the dot shown near full
// draw and the mark of a hit.
#include "tools/uigen/Raster.h"

namespace UiGen {

void DrawIndicatorArrow(Canvas& c);
void DrawWarning(Canvas& c);
void DrawTargetMarker(Canvas& c);
void DrawHeart(Canvas& c);
void DrawShootButton(Canvas& c);
void DrawShootFill(Canvas& c);
void DrawShootIcon(Canvas& c);
void DrawSwitcherButton(Canvas& c);
void DrawCrosshair(Canvas& c);
void DrawCrosshairDot(Canvas& c);
void DrawHitMarker(Canvas& c);

} // namespace UiGen
