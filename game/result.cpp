// result.cpp -- the result screen: who won, for 201 frames, then the mode menu
#include "game.h"

// Reads no input: only Esc, tested by the frame loop, ends it early.
void ResultFrame(void) {
  SetTextSize(60);

  // Each text is drawn first as its dark-red shadow, 5 pixels down and right.
  if (TwoPlayer == 0) {
    // Against the computer the text speaks to player 1.
    if (Winner == 1) {
      DrawTextFormat(255, 205, ColDarkRed, "WIN");
      DrawTextFormat(250, 200, ColRed, "WIN");
    } else {
      DrawTextFormat(245, 205, ColDarkRed, "LOSE");
      DrawTextFormat(240, 200, ColRed, "LOSE");
    }
  } else {
    if (Winner == 1) {
      DrawTextFormat(125, 205, ColDarkRed, "Player [1] win");
      DrawTextFormat(120, 200, ColRed, "Player [1] win");
    } else {
      DrawTextFormat(125, 205, ColDarkRed, "Player [2] win");
      DrawTextFormat(120, 200, ColRed, "Player [2] win");
    }
  }

  ResultCount++;
  // Back to the mode menu, not the intro, which runs once per run. This frame
  // is still presented; the menu runs from the next one.
  if (ResultCount > 200) {
    MenuState = MENU_MODE;
    Scene = SCENE_MENU;
  }
}
