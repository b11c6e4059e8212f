#pragma once
// The pictures of the in-level interface: the off-screen target arrow, the ranged-attacker
// warning, the target marker over a unit and the heart of the player's health.
#include "tools/uigen/Raster.h"

namespace UiGen {

void DrawIndicatorArrow(Canvas& c);
void DrawWarning(Canvas& c);
void DrawTargetMarker(Canvas& c);
void DrawHeart(Canvas& c);

} // namespace UiGen
