// frame_loop.cpp -- start-up, the frame loop, and one battle frame
#include "game.h"

int WinMain(void* instance, void* prevInstance, char* cmdLine, int showCmd) {
  (void)instance;
  (void)prevInstance;
  (void)cmdLine;
  (void)showCmd;

  ChangeWindowMode(0);
  SetWindowTitle("Quorrel Action ver 1");
  if (InitKit() == -1) return -1;
  InitColors();     // colour values need the screen format InitKit set up
  LoadImages();
  InitGameData();   // Pibbon's shots take an image handle, so images come first
  SetDrawTarget(TARGET_BACK);
  ResetBattle();
  SetTextSize(16);

  // One pass per displayed frame; FlipScreen's wait is the only pacing.
  for (;;) {
    if (ProcessMessage() != 0) break;
    if (IsKeyDown(KEY_ESCAPE) != 0) break;
    ClearScreen();
    Input[1] = GetPadBits(DEVICE_KEYBOARD);
    switch (Scene) {
      case SCENE_MENU: MenuFrame(); break;
      case SCENE_BATTLE: BattleFrame(); break;
      case SCENE_RESULT: ResultFrame(); break;
      default: break;  // no scene: the frame stays black
    }
    FlipScreen();
  }
  EndKit();
  return 0;
}

// One battle frame in its fixed order. A fall-out sets Scene, but the frame
// still runs to its end; the result scene starts with the next frame.
void BattleFrame(void) {
  if (TwoPlayer == 0)
    Input[2] = ComputerInput(2);
  else
    Input[2] = GetPadBits(DEVICE_JOYPAD1);

  // By character first, then by fighter.
  if (Fighter[1].Kind == CHARA_PIBBON) UpdatePibbon(1);
  if (Fighter[2].Kind == CHARA_PIBBON) UpdatePibbon(2);
  if (Fighter[1].Kind == CHARA_TEMBREL) UpdateTembrel(1);
  if (Fighter[2].Kind == CHARA_TEMBREL) UpdateTembrel(2);

  DrawFighters();
  UpdatePibbonShots();
  UpdateStrikeA();
  UpdateStrikeB();
  UpdateTembrelShots();
  UpdateBlasts();
  DrawStatus();
  ResolveHits();  // its damage shows from the next frame on
}

// Fighter 1 first, so fighter 2 is drawn over it where they overlap.
void DrawFighters(void) {
  DrawImage((int)Fighter[1].X, (int)Fighter[1].Y, Fighter[1].Image, 1);
  DrawImage((int)Fighter[2].X, (int)Fighter[2].Y, Fighter[2].Image, 1);
}
