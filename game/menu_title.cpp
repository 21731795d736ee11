// menu_title.cpp -- the menu scene's head, the title intro, the mode menu and the gravity option
#include "game.h"

// The hidden chord that toggles the gravity option: three letter keys held
// together, by their keyboard scan codes.
#define KEY_GRAVITY_1 0x22  // G
#define KEY_GRAVITY_2 0x13  // R
#define KEY_GRAVITY_3 0x2F  // V

// The intro's grey line under the series line.
static const char* const CreditLine = "Quorrel Action for Linux";

static void FillScreen(int color) { DrawRect(0, 0, 640, 480, color, 1); }

static void RaiseFade(int step) {
  Fade += step;
  if (Fade > 255) Fade = 255;
}

// Six decorations fly to the right; one that has passed x 800 is drawn there
// once more (off screen) and comes back in from the left at a random place.
static void MoveDecorations(void) {
  for (int i = 0; i < 3; i++) {
    Deco1X[i] += Deco1Speed[i];
    DrawImage(Deco1X[i], Deco1Y[i], ImgTmx[4], 1);
    if (Deco1X[i] > 800) {
      Deco1X[i] = -70 - GetRandom(200);
      Deco1Y[i] = GetRandom(455);
      Deco1Speed[i] = GetRandom(5) + 5;
    }
    Deco2X[i] += Deco2Speed[i];
    DrawImage(Deco2X[i], Deco2Y[i], ImgPbx[5], 1);
    if (Deco2X[i] > 800) {
      Deco2X[i] = -32 - GetRandom(200);
      Deco2Y[i] = GetRandom(448);
      Deco2Speed[i] = GetRandom(5) + 2;
    }
  }
}

static void DrawEscHint(void) {
  SetTextSize(16);
  DrawTextAt(8, 463, "[ESC]キーで終了", ColDarkRed, 0);
  DrawTextAt(5, 460, "[ESC]キーで終了", ColRed, 0);
}

// The game's title and version, each over a shadow 20 pixels down and right.
void DrawTitleBlock(void) {
  SetTextSize(32);
  DrawTextAt(120, 120, "Quorrelアクション", ColDarkRed, 0);
  DrawTextAt(100, 100, "Quorrelアクション", ColRed, 0);
  DrawTextAt(460, 150, "ver 1", ColDarkRed, 0);
  DrawTextAt(440, 130, "ver 1", ColRed, 0);
}

// Shown once per run: fade in to white, the title picture and the lines under
// it, then fade out to black. MenuCount numbers the intro's frames from 1.
static void IntroFrame(void) {
  MenuCount++;
  int n = MenuCount;
  if (n < 150) {
    FillScreen(MakeColor(Fade, Fade, Fade));
    RaiseFade(2);
  } else if (n <= 500) {
    Fade = 0;  // the fade-out starts from white
    FillScreen(ColWhite);
  }
  if (n > 180) DrawImage(160, 120, ImgTitle, 0);
  if (n > 230) {
    SetTextSize(16);
    DrawTextAt(200, 400, "\"Quorrelゲームシリーズ\"", ColGray, 0);
    DrawTextAt(250, 460, CreditLine, ColGray, 0);
  }
  if (n > 500) {
    FillScreen(MakeColor(255 - Fade, 255 - Fade, 255 - Fade));
    RaiseFade(2);
  }
  if (n > 700) {
    MenuCount = 0;
    Fade = 0;
    MenuState = MENU_MODE;
  }
}

static int GravityChordHeld(void) {
  return IsKeyDown(KEY_GRAVITY_1) && IsKeyDown(KEY_GRAVITY_2) && IsKeyDown(KEY_GRAVITY_3);
}

// The chord toggles the option at most once per message: a toggle is barred
// until the message's timer has run out. The timer runs only here.
static void GravityOption(void) {
  if (FixedGravity == 0 && GravityMsgTime == 0 && GravityChordHeld()) {
    FixedGravity = 1;
    GravityMsgTime = 256;
  }
  if (FixedGravity == 1 && GravityMsgTime == 0 && GravityChordHeld()) {
    FixedGravity = 0;
    GravityMsgTime = 256;
  }
  if (GravityMsgTime > 0) {
    GravityMsgTime -= 2;
    SetTextSize(16);
    DrawTextAt(5, 5, FixedGravity == 1 ? "[重力増]無効" : "[重力増]有効",
               MakeColor(GravityMsgTime, 0, 0), 0);
  }
}

// One player against the computer, or two players. The items go live after a
// 50-frame wait; a confirm slides the chosen item right as it darkens.
static void ModeMenuFrame(void) {
  if (MenuCount < 50) MenuCount++;
  DrawTitleBlock();
  if (MenuCount == 50) {
    SetTextSize(20);
    if (Input[1] & PAD_DOWN) TwoPlayer = 1;
    if (Input[1] & PAD_UP) TwoPlayer = 0;  // up wins when both are held
    DrawTextAt(280, 350, "1P対戦", TwoPlayer == 0 ? ColRed : ColGray, 0);
    DrawTextAt(280, 380, "2P対戦", TwoPlayer == 0 ? ColGray : ColRed, 0);
    if (Input[1] & PAD_A) MenuCount = 101;
  }
  if (MenuCount > 50) {
    SetTextSize(20);
    int color = MakeColor(255 - Fade, 0, 0);
    if (TwoPlayer == 0)
      DrawTextAt(280 + Fade / 2, 350, "1P対戦", color, 0);
    else
      DrawTextAt(280 + Fade / 2, 380, "2P対戦", color, 0);
    RaiseFade(4);
    MenuCount++;
  }
  if (MenuCount > 150) {
    MenuCount = 0;
    Fade = 0;
    MenuState = MENU_SELECT1;
  }
  GravityOption();
}

// One frame of the menu scene. The state is read once: a state changed during
// the frame shows from the next frame on.
void MenuFrame(void) {
  if (MenuState > MENU_INTRO) {
    MoveDecorations();
    DrawEscHint();
  }
  switch (MenuState) {
    case MENU_INTRO: IntroFrame(); break;
    case MENU_MODE: ModeMenuFrame(); break;
    case MENU_SELECT1: CharaSelect1Frame(); break;
    case MENU_SELECT2: CharaSelect2Frame(); break;
    default: break;
  }
}
