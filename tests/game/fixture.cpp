// fixture.cpp -- resets the game's globals and brings the headless kit up
#include "fixture.h"

#include <string.h>
#include <unistd.h>

// Anything a test can change must be reset here, or its value carries over into the next test.
// Image handles are just zeroed, not released, and zeroed pools leave each record's Gauge at 0,
// which marks it free.
void ResetGameGlobals() {
  Scene = SCENE_MENU;
  MenuState = MENU_INTRO;
  MenuCount = Fade = 0;
  TwoPlayer = 0;
  Chara1P = Chara2P = CHARA_PIBBON;
  FixedGravity = GravityMsgTime = 0;
  memset(Input, 0, sizeof Input);
  Winner = 0;
  ComPad = ComHold = ComRecover = ComCharging = 0;
  memset(Deco1Speed, 0, sizeof Deco1Speed);
  memset(Deco1X, 0, sizeof Deco1X);
  memset(Deco1Y, 0, sizeof Deco1Y);
  memset(Deco2Speed, 0, sizeof Deco2Speed);
  memset(Deco2X, 0, sizeof Deco2X);
  memset(Deco2Y, 0, sizeof Deco2Y);
  ResultCount = 0;
  memset(Fighter, 0, sizeof Fighter);
  memset(&PibbonBase, 0, sizeof PibbonBase);
  memset(&TembrelBase, 0, sizeof TembrelBase);
  memset(PibbonShot, 0, sizeof PibbonShot);
  memset(StrikeA, 0, sizeof StrikeA);
  memset(StrikeB, 0, sizeof StrikeB);
  memset(TembrelShot, 0, sizeof TembrelShot);
  memset(Blast, 0, sizeof Blast);
  ImgTitle = 0;
  memset(ImgPib, 0, sizeof ImgPib);
  memset(ImgPbx, 0, sizeof ImgPbx);
  memset(ImgTmb, 0, sizeof ImgTmb);
  memset(ImgTmx, 0, sizeof ImgTmx);
  ColRed = ColGreen = ColBlue = ColYellow = ColBlack = ColWhite = 0;
  ColDarkRed = ColDarkGreen = ColGray = 0;
}

// Call it from a test body, after SetUp has run, since SetUp zeroes the image handles. The working
// directory stays in the source tree until the next SetUp moves it.
bool UseProjectImages() {
  if (chdir(TEST_SOURCE_DIR) != 0) return false;
  LoadImages();
  // Pibbon's shot records hold the shot picture's handle.
  for (int r = 0; r < POOL_MAX; r++) PibbonShot[r].Image = ImgPbx[0];
  // Only the first Pibbon picture is checked; a handle of 0 or less counts as not loaded.
  return ImgPib[0] > 0;
}

void GameTest::SetUp() {
  KitTestReset();
  ResetGameGlobals();
  // The kit writes AppLog.txt into the working directory; keep it out of the tree.
  if (chdir(::testing::TempDir().c_str()) != 0) FAIL() << "no temp dir";
  // A failure returns from SetUp at once and gtest skips the test body, but TearDown still runs.
  ASSERT_EQ(InitKit(), 0);
  InitColors();
  InitGameData();
  SetDrawTarget(TARGET_BACK);
  ResetBattle();
  SetTextSize(16);
  KitTestClearLog();
}

void GameTest::TearDown() { EndKit(); }

void GameTest::StepFrame() {
  ProcessMessage();
  ClearScreen();
  Input[1] = GetPadBits(DEVICE_KEYBOARD);
  // Scene is read once per pass, so a scene change made during a frame takes effect on the next
  // call.
  switch (Scene) {
    case SCENE_MENU: MenuFrame(); break;
    case SCENE_BATTLE: BattleFrame(); break;
    case SCENE_RESULT: ResultFrame(); break;
    default: break;
  }
  FlipScreen();
}
