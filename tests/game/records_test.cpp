// records_test.cpp -- the colour table, game data, templates and the match reset
#include <string>

#include "battle_fixture.h"

// Checks the colour table, the image loads, the game data and the match reset by calling each step
// directly and reading back the globals it writes. The first group queues chosen random values or
// traces kit calls, then compares them with the draws, calls and records that result. The second
// fills the globals with leftovers before ResetBattle runs, so that both a missed write and a
// stray one show. Everything works on shared global records, so what a test sets up must come
// before the call it checks.
class RecordsTest : public GameTest {};

TEST_F(RecordsTest, InitColorsMakesNineColoursInTableOrder) {
  KitTestTrace(1);
  InitColors();
  std::string expected;
  for (int i = 0; i < 9; i++) expected += "MakeColor\n";
  // The trace is compared before the checks below, because their own MakeColor calls would add
  // lines to it.
  EXPECT_EQ(std::string(KitTestTraceText()), expected);
  EXPECT_EQ(ColRed, MakeColor(255, 0, 0));
  EXPECT_EQ(ColGreen, MakeColor(0, 255, 0));
  EXPECT_EQ(ColBlue, MakeColor(0, 0, 255));
  EXPECT_EQ(ColYellow, MakeColor(255, 255, 0));
  EXPECT_EQ(ColBlack, MakeColor(0, 0, 0));
  EXPECT_EQ(ColWhite, MakeColor(255, 255, 255));
  EXPECT_EQ(ColDarkRed, MakeColor(100, 0, 0));
  EXPECT_EQ(ColDarkGreen, MakeColor(0, 100, 0));
  EXPECT_EQ(ColGray, MakeColor(100, 100, 100));
}

TEST_F(RecordsTest, LoadImagesLoadsFortyFilesAndKeepsMinusOneForMissingOnes) {
  // The test's working directory has no img/ folder: every load fails.
  KitTestTrace(1);
  LoadImages();
  std::string expected;
  // 40 is 1 title + 14 + 6 + 14 + 5 frames; a failed load must not stop the ones after it.
  for (int i = 0; i < 40; i++) expected += "LoadImageFile\n";
  EXPECT_EQ(std::string(KitTestTraceText()), expected);
  EXPECT_EQ(ImgTitle, -1);
  for (int i = 0; i < 14; i++) EXPECT_EQ(ImgPib[i], -1);
  for (int i = 0; i < 6; i++) EXPECT_EQ(ImgPbx[i], -1);
  for (int i = 0; i < 14; i++) EXPECT_EQ(ImgTmb[i], -1);
  for (int i = 0; i < 5; i++) EXPECT_EQ(ImgTmx[i], -1);
}

// Six draws per decoration, in this order, with these maxima; each maximum is
// reachable (GetRandom includes it).
TEST_F(RecordsTest, InitGameDataDrawsEighteenDecorationValuesInOrder) {
  const int maxes[6] = {5, 400, 455, 5, 400, 448};
  // Decoration 0 at the maxima, 1 at zero, 2 in between.
  const int drawn[3][6] = {{5, 400, 455, 5, 400, 448}, {0, 0, 0, 0, 0, 0}, {2, 123, 77, 4, 9, 300}};
  // Start-up has already drawn, so this test's draws begin at this index in the log, not at 0.
  int before = KitTestRandomCalls();
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 6; k++) KitTestQueueRandom(drawn[i][k]);
  InitGameData();
  ASSERT_EQ(KitTestRandomCalls() - before, 18);
  EXPECT_EQ(KitTestQueuedRandoms(), 0);
  // The maxima repeat for each decoration: draw 7 is decoration 1's second value, with maximum
  // 400.
  for (int d = 0; d < 18; d++) EXPECT_EQ(KitTestRandomMax(before + d), maxes[d % 6]) << "draw " << d;
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Deco1Speed[i], drawn[i][0] + 5);
    // Every start lies left of x 0: a draw of 0 gives -70, and decoration 2's draw of 123 gives
    // -193.
    EXPECT_EQ(Deco1X[i], -drawn[i][1] - 70);
    EXPECT_EQ(Deco1Y[i], drawn[i][2]);
    EXPECT_EQ(Deco2Speed[i], drawn[i][3] + 2);
    EXPECT_EQ(Deco2X[i], -drawn[i][4] - 32);
    EXPECT_EQ(Deco2Y[i], drawn[i][5]);
  }
  // The extremes: speeds 10 and 7, x -470 and -432, y 455 and 448.
  EXPECT_EQ(Deco1Speed[0], 10);
  EXPECT_EQ(Deco1X[0], -470);
  EXPECT_EQ(Deco2Speed[0], 7);
  EXPECT_EQ(Deco2X[0], -432);
}

TEST_F(RecordsTest, StartUpDrawsOnlyTheDecorationsFromTheGenerator) {
  // The fixture's start-up ran InitGameData once: the run's first 18 draws.
  EXPECT_EQ(KitTestRandomCalls(), 18);
}

// Builds an expected record from zero, so a field not passed in here is expected to be 0.
static GameObject Record(int kind, int speed, int image, int w, int h, int hw, int hh) {
  GameObject o = {};
  o.Kind = kind;
  o.Speed = speed;
  o.Image = image;
  o.Width = w;
  o.Height = h;
  o.HitWidth = hw;
  o.HitHeight = hh;
  return o;
}

// Only the constants are written; every other field stays 0, so every pool
// record starts free and both templates hold Image 0 and Power 0.
TEST_F(RecordsTest, InitGameDataSetsTheConstantsAndNothingElse) {
  // Clears what the fixture's start-up left, so any field found set below was set by this
  // InitGameData call.
  ResetGameGlobals();
  ImgPbx[0] = 57;  // Pibbon's shot picture, loaded before the game data
  for (int i = 0; i < 18; i++) KitTestQueueRandom(0);
  InitGameData();
  ExpectSameRecord(PibbonBase, Record(CHARA_PIBBON, 12, 0, 100, 100, 60, 80));
  ExpectSameRecord(TembrelBase, Record(CHARA_TEMBREL, 12, 0, 100, 100, 50, 80));
  for (int r = 0; r < POOL_MAX; r++) {
    SCOPED_TRACE(r);
    // InitGameData copies the handle into every Pibbon shot, so the picture must be loaded first.
    // The other pools keep Image 0 here and get their picture at the spawn or in the update pass.
    ExpectSameRecord(PibbonShot[r], Record(0, 12, 57, 32, 32, 20, 20));
    ExpectSameRecord(StrikeA[r], Record(0, 0, 0, 60, 32, 56, 28));
    ExpectSameRecord(StrikeB[r], Record(0, 0, 0, 79, 32, 75, 28));
    ExpectSameRecord(TembrelShot[r], Record(0, 12, 0, 70, 25, 64, 20));
    ExpectSameRecord(Blast[r], Record(0, 0, 0, 90, 55, 80, 45));
  }
  for (int i = 0; i < 3; i++) ExpectSameRecord(Fighter[i], GameObject{});
}

// Supplies leftovers that differ from what the reset should write, so a field it skips cannot pass
// by chance.
class ResetBattleTest : public GameTest {
 protected:
  // Leftovers of a match that ended in the middle of everything.
  void DirtyEverything() {
    for (int p = 1; p <= 2; p++) {
      GameObject& f = Fighter[p];
      f.Label = "old";
      f.Owner = 9;
      f.X = 333.5f;
      f.Y = 470.25f;
      f.Speed = 6;
      f.Image = 321;
      f.Gauge = 7.5f;
      f.Dir = p == 1 ? DIR_LEFT : DIR_RIGHT;  // the reset turns them back
      f.State = ST_FIRE;
      f.Charge = 37;
      f.Timer = 12;
      f.AttackDir = DIR_LEFT;
      f.Power = 22.0f;
    }
    GameObject* pools[5] = {PibbonShot, StrikeA, StrikeB, TembrelShot, Blast};
    for (GameObject* pool : pools)
      for (int r = 0; r < POOL_MAX; r++) {
        pool[r].Gauge = 1.0f;
        // X differs from record to record, so values moved between records would show too.
        pool[r].X = 12.0f + r;
        pool[r].Y = 34.0f;
        pool[r].Owner = 2;
        pool[r].Dir = DIR_RIGHT;
        pool[r].Image = 99;
        pool[r].Power = 31.0f;
      }
    Fade = 200;
    ComPad = 0x14;
    ComHold = 5;
    ComRecover = 3;
    ComCharging = 1;
    ResultCount = 150;
  }
};

struct ResetCase {
  int chara1, chara2, twoPlayer;
  const char* label2;
};

TEST_F(ResetBattleTest, BuildsBothFightersFromTheChosenTemplates) {
  // All four pairings, with TwoPlayer alternating, so fighter 2's label is seen to follow the mode
  // and not the character.
  const ResetCase cases[] = {
      {CHARA_PIBBON, CHARA_PIBBON, 0, "Computer"},
      {CHARA_PIBBON, CHARA_TEMBREL, 1, "Player 2"},
      {CHARA_TEMBREL, CHARA_PIBBON, 0, "Computer"},
      {CHARA_TEMBREL, CHARA_TEMBREL, 1, "Player 2"},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(std::string(CharaName(c.chara1)) + " v " + CharaName(c.chara2));
    // Dirtied again for each case; otherwise the previous case's fighters could hide a missing
    // write.
    DirtyEverything();
    Chara1P = c.chara1;
    Chara2P = c.chara2;
    TwoPlayer = c.twoPlayer;
    ResetBattle();
    const int chara[3] = {0, c.chara1, c.chara2};
    for (int p = 1; p <= 2; p++) {
      SCOPED_TRACE(p);
      // Starts from the template, so sizes and speed are expected unchanged and only the per-match
      // fields are set below.
      GameObject want = chara[p] == CHARA_PIBBON ? PibbonBase : TembrelBase;
      want.Label = p == 1 ? "Player 1" : c.label2;
      want.Owner = p;
      // Both fighters start 100 pixels from their own edge: 440 plus the width of 100 is 540 on a
      // 640-pixel screen.
      want.X = p == 1 ? 100.0f : 440.0f;
      want.Y = 200.0f;
      want.Gauge = 1.0f;
      want.Dir = p == 1 ? DIR_RIGHT : DIR_LEFT;
      // State, Charge, Timer and AttackDir 0; Image and Power 0 from the template.
      ExpectSameRecord(Fighter[p], want);
      // Literal values, because the comparison above takes its expectation from the templates and
      // would follow a wrong one.
      EXPECT_EQ(Fighter[p].Image, 0);
      EXPECT_EQ(Fighter[p].Power, 0.0f);
      EXPECT_EQ(Fighter[p].Speed, 12);
      EXPECT_EQ(Fighter[p].HitWidth, chara[p] == CHARA_PIBBON ? 60 : 50);
    }
  }
}

// A Gauge of 0 alone marks a record free. Clearing whole records instead would also wipe the sizes
// and speeds that InitGameData stores in them.
TEST_F(ResetBattleTest, FreesEveryShotAndEffectAndTouchesNoOtherPoolField) {
  DirtyEverything();
  ResetBattle();
  GameObject* pools[5] = {PibbonShot, StrikeA, StrikeB, TembrelShot, Blast};
  for (GameObject* pool : pools)
    for (int r = 0; r < POOL_MAX; r++) {
      EXPECT_EQ(pool[r].Gauge, 0.0f);
      EXPECT_EQ(pool[r].X, 12.0f + r);
      EXPECT_EQ(pool[r].Y, 34.0f);
      EXPECT_EQ(pool[r].Owner, 2);
      EXPECT_EQ(pool[r].Dir, DIR_RIGHT);
      EXPECT_EQ(pool[r].Image, 99);
      EXPECT_EQ(pool[r].Power, 31.0f);
    }
}

TEST_F(ResetBattleTest, ClearsTheComputerFadeAndResultCountButNotTheRest) {
  DirtyEverything();
  // DirtyEverything leaves these globals alone, so they get recognisable values here that must
  // survive the reset.
  Scene = SCENE_RESULT;
  MenuState = MENU_SELECT2;
  MenuCount = 44;
  Input[1] = 0x10;
  Input[2] = 0x20;
  Winner = 2;
  TwoPlayer = 1;
  FixedGravity = 1;
  GravityMsgTime = 80;
  Deco1X[1] = -300;
  Deco2Y[2] = 17;
  ResetBattle();
  EXPECT_EQ(Fade, 0);
  EXPECT_EQ(ComPad, 0);
  EXPECT_EQ(ComHold, 0);
  EXPECT_EQ(ComRecover, 0);
  EXPECT_EQ(ComCharging, 0);
  // The result screen leaves its count at 201, so without this the next match's screen would not
  // get its full length.
  EXPECT_EQ(ResultCount, 0);
  EXPECT_EQ(Scene, SCENE_RESULT);
  EXPECT_EQ(MenuState, MENU_SELECT2);
  EXPECT_EQ(MenuCount, 44);
  EXPECT_EQ(Input[1], 0x10);
  EXPECT_EQ(Input[2], 0x20);
  EXPECT_EQ(Winner, 2);
  EXPECT_EQ(TwoPlayer, 1);
  EXPECT_EQ(FixedGravity, 1);
  EXPECT_EQ(GravityMsgTime, 80);
  EXPECT_EQ(Deco1X[1], -300);
  EXPECT_EQ(Deco2Y[2], 17);
  ExpectSameRecord(Fighter[0], GameObject{});
}

TEST_F(ResetBattleTest, SetsTheTextSizeAndCallsNothingElseOfTheKit) {
  // Set before tracing starts, so it stays out of the trace, and to a size other than 16, so the
  // reset must be what changes it.
  SetTextSize(40);
  KitTestTrace(1);
  ResetBattle();
  EXPECT_EQ(std::string(KitTestTraceText()), "SetTextSize\n");
  // The draw log keeps the text size in force, so one throwaway text reads back what the reset
  // set.
  DrawTextAt(0, 0, "x", ColRed, 0);
  EXPECT_EQ(KitTestDrawAt(KitTestDrawCount() - 1).textSize, 16);
}
