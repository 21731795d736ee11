// status.cpp -- the labels over the fighters and the two damage bars
#include "game.h"

// Bars stand on row 459 and grow 36 rows per unit of gauge; once the top
// would be above the screen the kit clips it, so a bar never grows past 460.
static int BarTop(float gauge) { return (int)(460.0f - gauge * 36.0f); }

// The bars whiten by 17 per unit of gauge; MakeColor keeps the low 8 bits,
// so the shade starts over every 256/17 units.
static int BarShade(float gauge) { return (int)(gauge * 17.0f); }

void DrawStatus(void) {
  SetTextSize(16);  // also left so for the countdown texts drawn after it

  DrawTextAt((int)(Fighter[1].X + 40.0f), (int)(Fighter[1].Y - 15.0f), "[1]", ColRed, 0);
  // "[COM]" is the longer text, so it starts 10 pixels further left.
  if (TwoPlayer == 0)
    DrawTextAt((int)(Fighter[2].X + 30.0f), (int)(Fighter[2].Y - 15.0f), "[COM]", ColBlue, 0);
  else
    DrawTextAt((int)(Fighter[2].X + 40.0f), (int)(Fighter[2].Y - 15.0f), "[2]", ColBlue, 0);

  int c = BarShade(Fighter[1].Gauge);
  int color = MakeColor(255, c, c);
  DrawRect(5, BarTop(Fighter[1].Gauge), 15, 460, color, 1);

  c = BarShade(Fighter[2].Gauge);
  color = MakeColor(c, c, 255);
  DrawRect(625, BarTop(Fighter[2].Gauge), 635, 460, color, 1);
}
