#pragma once
// Drawing routines of the interface pictures (see Pictures.cpp).
#include "tools/uigen/Raster.h"

namespace UiGen {

void DrawPanel(Canvas& c);
void DrawPanelLight(Canvas& c);
void DrawButton(Canvas& c, const char* colour);
void DrawStar(Canvas& c, bool earned);
void DrawLock(Canvas& c);
void DrawConnector(Canvas& c, bool open);
void DrawLevelButton(Canvas& c);
void DrawArrowIcon(Canvas& c, int kind); // 0 standard, 1 heavy, 2 fire
void DrawChevron(Canvas& c, bool right);
void DrawCross(Canvas& c);
void DrawPause(Canvas& c);
void DrawCheck(Canvas& c);
void DrawGear(Canvas& c);
void DrawPerson(Canvas& c);
void DrawDoor(Canvas& c);
void DrawSliderBar(Canvas& c, const char* colour);
void DrawKnob(Canvas& c);
void DrawPortrait(Canvas& c, int character); // 1 or 2
void DrawMap(Canvas& c);
// A camp on the campaign map: 0 the camp taken (a blue banner), 1 the next camp (a red one).
void DrawMapPiece(Canvas& c, int piece);
void DrawLandscape(Canvas& c, int scene); // 0..9, one per level
void DrawMenuBackground(Canvas& c);

} // namespace UiGen
