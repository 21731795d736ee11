// menu_select.cpp -- the character choices, the preview before a battle and its countdown
#include "game.h"

// Holds the game still while the cancelling player keeps B down, so that one
// press goes back one state only. The message pump keeps running, and a
// closed window ends the wait at once.
static void ReleaseWait(int p) {
  int device = p == 1 ? DEVICE_KEYBOARD : DEVICE_JOYPAD1;
  while (Input[p] & PAD_B) {
    if (ProcessMessage() != 0) break;
    Input[p] = GetPadBits(device);
  }
}

static void Cancel(int p, int backTo) {
  if (!(Input[p] & PAD_B)) return;
  MenuCount = 0;
  Fade = 0;
  MenuState = backTo;
  ReleaseWait(p);
}

// The open choice: header, the two names, confirm with A, cancel with B.
// selector is the player whose up, down and A count; player 1's B always
// cancels, and in the two-player mode player 2's B after it. A cancel
// overrides a confirm made in the same frame.
static void ChoiceStep(int* choice, const char* header, int shadow, int selector, int backTo) {
  SetTextSize(18);
  DrawTextAt(210 + shadow, 320 + shadow, header, ColDarkRed, 0);
  DrawTextAt(210, 320, header, ColRed, 0);
  if (selector == 2) Input[2] = GetPadBits(DEVICE_JOYPAD1);

  int bits = Input[selector];
  if (bits & PAD_DOWN) *choice = CHARA_TEMBREL;
  if (bits & PAD_UP) *choice = CHARA_PIBBON;  // up wins when both are held
  DrawTextAt(270, 350, "Pibbon", *choice == CHARA_PIBBON ? ColRed : ColGray, 0);
  DrawTextAt(275, 380, "Tembrel", *choice == CHARA_PIBBON ? ColGray : ColRed, 0);

  if (bits & PAD_A) MenuCount = 101;
  Cancel(1, backTo);
  if (selector == 2) Cancel(2, backTo);
}

// The chosen name alone, sliding right and darkening as Fade grows.
static void ConfirmAnimation(int choice) {
  SetTextSize(20);
  int color = MakeColor(255 - Fade, 0, 0);
  if (choice == CHARA_PIBBON)
    DrawTextAt(270 + Fade / 2, 350, "Pibbon", color, 0);
  else
    DrawTextAt(275 + Fade / 2, 380, "Tembrel", color, 0);
  Fade += 4;
  if (Fade > 255) Fade = 255;
  MenuCount++;
}

void CharaSelect1Frame(void) {
  if (MenuCount < 50) MenuCount++;
  DrawTitleBlock();
  if (MenuCount == 50) ChoiceStep(&Chara1P, "Player「1」キャラ選択", 3, 1, MENU_MODE);
  if (MenuCount > 50) ConfirmAnimation(Chara1P);
  if (MenuCount > 150) {
    MenuCount = 0;
    Fade = 0;
    MenuState = MENU_SELECT2;
  }
}

// Both fighters standing still at their start places, facing each other,
// with their labels and bars. The clear wipes the menu drawn before it.
static void PreviewFrame(void) {
  ClearScreen();
  for (int p = 1; p <= 2; p++) {
    const int* frames = Fighter[p].Kind == CHARA_PIBBON ? ImgPib : ImgTmb;
    Fighter[p].Image = frames[Fighter[p].Dir == DIR_RIGHT ? 0 : 7];
  }
  DrawFighters();
  DrawStatus();  // leaves the font size at 16
  MenuCount++;
}

// "3", "2", "1", "GO!", each for 19 frames with a frame without text after
// it. Only "3" sets its size; the others take the 16 that the status left.
static void Countdown(void) {
  if (MenuCount > 180 && MenuCount < 200) {
    SetTextSize(20);
    DrawTextAt(320, 240, "3", ColWhite, 0);
  }
  if (MenuCount > 200 && MenuCount < 220) DrawTextAt(320, 240, "2", ColWhite, 0);
  if (MenuCount > 220 && MenuCount < 240) DrawTextAt(320, 240, "1", ColWhite, 0);
  if (MenuCount > 240 && MenuCount < 260) DrawTextAt(315, 240, "GO!", ColWhite, 0);
}

// The choice for fighter 2 (player 2 on the joypad, or player 1 for the
// computer), then the match set-up, the preview with its countdown, and the
// switch to the battle.
void CharaSelect2Frame(void) {
  if (MenuCount < 50) MenuCount++;
  if (MenuCount < 100) DrawTitleBlock();
  if (MenuCount == 50) {
    if (TwoPlayer == 0)
      ChoiceStep(&Chara2P, "Computer キャラ選択", 3, 1, MENU_SELECT1);
    else
      ChoiceStep(&Chara2P, "Player「2」キャラ選択", 5, 2, MENU_SELECT1);
  }
  if (MenuCount > 50 && MenuCount < 150) ConfirmAnimation(Chara2P);
  if (MenuCount == 150) ResetBattle();
  if (MenuCount >= 150) PreviewFrame();
  Countdown();
  if (MenuCount == 260) {
    MenuCount = 0;
    Fade = 0;
    MenuState = MENU_INTRO;  // the result screen sets the mode menu before the menus run again
    Scene = SCENE_BATTLE;
  }
}
