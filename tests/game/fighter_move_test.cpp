// fighter_move_test.cpp -- movement, facings, sinking, bounds and falling out
#include <string>

#include "battle_fixture.h"

class FighterMoveTest : public BattleTest {};

static const int kCharas[2] = {CHARA_PIBBON, CHARA_TEMBREL};

struct MoveCase {
  const char* what;
  int dir;         // facing before the call
  int pad;
  float dx, dy;    // the move (sinking 1.0 comes on top)
  int dirAfter;
  int frame, facing;  // the picture shown
};

// A held pair cancels on its axis; up and down never turn; a diagonal shows
// the vertical frame.
TEST_F(FighterMoveTest, PadBitsMoveTurnAndChooseTheFrame) {
  const MoveCase cases[] = {
      {"nothing held", DIR_RIGHT, 0, 0, 0, DIR_RIGHT, 0, DIR_RIGHT},
      {"nothing held, facing left", DIR_LEFT, 0, 0, 0, DIR_LEFT, 0, DIR_LEFT},
      {"left", DIR_RIGHT, PAD_LEFT, -12, 0, DIR_LEFT, 1, DIR_LEFT},
      {"right", DIR_LEFT, PAD_RIGHT, 12, 0, DIR_RIGHT, 1, DIR_RIGHT},
      {"left and right", DIR_LEFT, PAD_LEFT | PAD_RIGHT, 0, 0, DIR_LEFT, 0, DIR_LEFT},
      {"left, right and up", DIR_LEFT, PAD_LEFT | PAD_RIGHT | PAD_UP, 0, -12, DIR_LEFT, 1, DIR_LEFT},
      {"up and down", DIR_RIGHT, PAD_UP | PAD_DOWN, 0, 0, DIR_RIGHT, 0, DIR_RIGHT},
      {"up, down and left", DIR_RIGHT, PAD_UP | PAD_DOWN | PAD_LEFT, -12, 0, DIR_LEFT, 1, DIR_LEFT},
      {"down facing left", DIR_LEFT, PAD_DOWN, 0, 12, DIR_LEFT, 2, DIR_LEFT},
      {"up facing right", DIR_RIGHT, PAD_UP, 0, -12, DIR_RIGHT, 1, DIR_RIGHT},
      {"down and right from facing left", DIR_LEFT, PAD_DOWN | PAD_RIGHT, 12, 12, DIR_RIGHT, 2, DIR_RIGHT},
      {"up and left", DIR_RIGHT, PAD_UP | PAD_LEFT, -12, -12, DIR_LEFT, 1, DIR_LEFT},
      {"all four", DIR_LEFT, PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT, 0, 0, DIR_LEFT, 0, DIR_LEFT},
  };
  for (int chara : kCharas)
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(std::string(CharaName(chara)) + ": " + c.what);
      NewMatch(chara, chara);
      Fighter[1].Dir = c.dir;
      Control(1, c.pad);
      EXPECT_EQ(Fighter[1].X, 100.0f + c.dx);
      EXPECT_EQ(Fighter[1].Y, 200.0f + c.dy + 1.0f);
      EXPECT_EQ(Fighter[1].Dir, c.dirAfter);
      EXPECT_EQ(Fighter[1].Image, CharaFrame(chara, c.frame, c.facing));
      EXPECT_EQ(Fighter[1].State, ST_FREE);
    }
}

struct StateMoveCase {
  int chara, state, speed;
  float dx;  // with left held
};

// Pibbon stands still while charging or firing, Tembrel only while charging;
// each still sinks.
TEST_F(FighterMoveTest, MovementRunsOnlyInTheStatesThatAllowIt) {
  const StateMoveCase cases[] = {
      {CHARA_PIBBON, ST_FREE, 12, -12},   {CHARA_PIBBON, ST_ATTACK, 6, -6},
      {CHARA_PIBBON, ST_CHARGE, 12, 0},   {CHARA_PIBBON, ST_FIRE, 12, 0},
      {CHARA_TEMBREL, ST_FREE, 12, -12},  {CHARA_TEMBREL, ST_ATTACK, 6, -6},
      {CHARA_TEMBREL, ST_CHARGE, 6, 0},   {CHARA_TEMBREL, ST_FIRE, 6, -6},
  };
  for (const StateMoveCase& c : cases) {
    SCOPED_TRACE(std::string(CharaName(c.chara)) + " in state " + std::to_string(c.state));
    NewMatch(c.chara, c.chara);
    Fighter[1].State = c.state;
    Fighter[1].Speed = c.speed;
    Fighter[1].AttackDir = DIR_RIGHT;
    // In the middle of each action: no spawn, no end in this call.
    if (c.state == ST_ATTACK || c.state == ST_FIRE) Fighter[1].Timer = 5;
    if (c.state == ST_CHARGE) Fighter[1].Charge = 3;
    if (c.chara == CHARA_TEMBREL && c.state == ST_FIRE) Fighter[1].Charge = 20;
    Control(1, PAD_LEFT | PAD_UP);
    EXPECT_EQ(Fighter[1].X, 100.0f + c.dx);
    EXPECT_EQ(Fighter[1].Y, 200.0f + c.dx + 1.0f);  // up moves as far as left
    EXPECT_EQ(Fighter[1].State, c.state);
  }
}

struct BoundsCase {
  float x, y;
  int pad, speed;
  float gauge;
  float xAfter, yAfter;
};

// The sides clamp X to 0..540 (640 minus the width 100), the top clamps Y at
// 0 after sinking; there is no floor.
TEST_F(FighterMoveTest, BoundsHoldTheSidesAndTheTop) {
  const BoundsCase cases[] = {
      {5.0f, 200.0f, PAD_LEFT, 12, 1.0f, 0.0f, 201.0f},
      {535.0f, 200.0f, PAD_RIGHT, 12, 1.0f, 540.0f, 201.0f},
      {0.0f, 200.0f, 0, 12, 1.0f, 0.0f, 201.0f},
      {540.0f, 200.0f, 0, 12, 1.0f, 540.0f, 201.0f},
      {-3.5f, 200.0f, 0, 12, 1.0f, 0.0f, 201.0f},
      {540.25f, 200.0f, 0, 12, 1.0f, 540.0f, 201.0f},
      {100.0f, 0.0f, PAD_UP, 12, 1.0f, 100.0f, 0.0f},      // -12 + 1 is set back to 0
      {100.0f, 5.0f, PAD_UP, 12, 1.0f, 100.0f, 0.0f},      // -7 + 1
      {100.0f, 5.0f, PAD_UP, 12, 12.0f, 100.0f, 5.0f},     // gauge 12: up no longer lifts
      {100.0f, 5.0f, PAD_UP, 6, 6.0f, 100.0f, 5.0f},       // half speed: from gauge 6
      {100.0f, 5.0f, PAD_UP, 12, 13.0f, 100.0f, 6.0f},     // and sinks beyond that
      {100.0f, 470.0f, PAD_DOWN, 12, 1.0f, 100.0f, 483.0f},  // no lower bound
  };
  for (int chara : kCharas)
    for (const BoundsCase& c : cases) {
      SCOPED_TRACE(std::string(CharaName(chara)) + " at " + std::to_string(c.x) + ", " +
                   std::to_string(c.y) + " gauge " + std::to_string(c.gauge));
      NewMatch(chara, chara);
      Fighter[1].X = c.x;
      Fighter[1].Y = c.y;
      Fighter[1].Gauge = c.gauge;
      Fighter[1].Speed = c.speed;
      if (c.speed == 6) {  // the half speed of an attack under way
        Fighter[1].State = ST_ATTACK;
        Fighter[1].Timer = 5;
        Fighter[1].AttackDir = DIR_RIGHT;
      }
      Control(1, c.pad);
      EXPECT_EQ(Fighter[1].X, c.xAfter);
      EXPECT_EQ(Fighter[1].Y, c.yAfter);
    }
}

TEST_F(FighterMoveTest, FightersNeitherBlockNorPushEachOther) {
  NewMatch(CHARA_PIBBON, CHARA_TEMBREL);
  Fighter[1].X = 430.0f;
  Control(1, PAD_RIGHT);
  EXPECT_EQ(Fighter[1].X, 442.0f);  // now overlapping fighter 2 at 440
  EXPECT_EQ(Fighter[2].X, 440.0f);
  EXPECT_EQ(Fighter[1].Gauge, 1.0f);
}

TEST_F(FighterMoveTest, SinkingFollowsTheGaugeUnlessGravityIsFixed) {
  for (int chara : kCharas) {
    SCOPED_TRACE(CharaName(chara));
    NewMatch(chara, chara);
    Fighter[1].Gauge = 1.45f;
    Control(1, 0);
    EXPECT_EQ(Fighter[1].Y, 200.0f + 1.45f);
    Control(1, 0);
    EXPECT_EQ(Fighter[1].Y, 200.0f + 1.45f + 1.45f);
    FixedGravity = 1;
    Fighter[1].Gauge = 7.0f;
    Fighter[1].Y = 200.0f;
    Control(1, 0);
    EXPECT_EQ(Fighter[1].Y, 201.0f);
    FixedGravity = 0;
  }
}

struct FallCase {
  int gravity;
  float y, gauge;  // before the call (the call sinks first)
  bool out;
};

// Out when the top edge passes 480.0 (exactly 480.0 stays), or under fixed
// gravity when the gauge passes 12.0 (exactly 12.0 stays), even on screen.
TEST_F(FighterMoveTest, FallOutEdgesUnderBothGravitySettings) {
  const FallCase cases[] = {
      {0, 479.0f, 1.0f, false},   // 480.0
      {0, 479.0f, 1.5f, true},    // 480.5
      {0, 478.0f, 2.0078125f, true},  // just past 480.0
      {0, 200.0f, 13.0f, false},  // the gauge limit needs fixed gravity
      {1, 479.0f, 1.0f, false},
      {1, 479.0f, 50.0f, true},   // gauge above 12 under fixed gravity
      {1, 479.5f, 1.0f, true},
      {1, 200.0f, 12.0f, false},
      {1, 200.0f, 12.000001f, true},
      {1, 0.0f, 12.5f, true},
  };
  for (int chara : kCharas)
    for (int p = 1; p <= 2; p++)
      for (const FallCase& c : cases) {
        SCOPED_TRACE(std::string(CharaName(chara)) + " fighter " + std::to_string(p) + " gravity " +
                     std::to_string(c.gravity) + " y " + std::to_string(c.y) + " gauge " +
                     std::to_string(c.gauge));
        NewMatch(chara, chara);
        Scene = SCENE_BATTLE;
        Winner = 0;
        FixedGravity = c.gravity;
        Fighter[p].Y = c.y;
        Fighter[p].Gauge = c.gauge;
        Control(p, 0);
        EXPECT_EQ(Scene, c.out ? SCENE_RESULT : SCENE_BATTLE);
        EXPECT_EQ(Winner, c.out ? 3 - p : 0);
      }
}

// Left alone, a fighter sinks 1 pixel a frame from y 200 and is out on the
// 281st frame, the first with y above 480.
TEST_F(FighterMoveTest, IdleFighterFallsOutOnFrame281) {
  NewMatch(CHARA_TEMBREL, CHARA_PIBBON);
  for (int frame = 1; frame <= 280; frame++) Control(2, 0);
  EXPECT_EQ(Fighter[2].Y, 480.0f);
  EXPECT_EQ(Scene, SCENE_BATTLE);
  Control(2, 0);
  EXPECT_EQ(Scene, SCENE_RESULT);
  EXPECT_EQ(Winner, 1);
}

// The controllers only change records; the drawing comes later in the frame.
TEST_F(FighterMoveTest, ControllersCallNoKitOperation) {
  for (int chara : kCharas) {
    NewMatch(chara, chara);
    KitTestTrace(1);
    for (int i = 0; i < 60; i++) Control(1, i < 30 ? PAD_A | PAD_LEFT | PAD_UP : PAD_B);
    for (int i = 0; i < 60; i++) Control(2, 0);
    KitTestTrace(0);
    EXPECT_STREQ(KitTestTraceText(), "") << CharaName(chara);
  }
}
