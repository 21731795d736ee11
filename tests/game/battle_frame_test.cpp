// battle_frame_test.cpp -- one battle frame's fixed order and its fall-out frame
#include <string>

#include "battle_fixture.h"

class BattleFrameTest : public BattleTest {};

// Player 2's joypad is read before the controllers: its move shows this frame.
TEST_F(BattleFrameTest, PlayerTwosJoypadDrivesFighterTwoInTheSameFrame) {
  NewMatch(CHARA_PIBBON, CHARA_TEMBREL);
  Frame(PAD_RIGHT, PAD_LEFT);
  EXPECT_EQ(Input[2], PAD_LEFT);
  EXPECT_EQ(Fighter[1].X, 112.0f);
  EXPECT_EQ(Fighter[2].X, 428.0f);
  EXPECT_EQ(Fighter[2].Image, TmbFrame(1, DIR_LEFT));
}

TEST_F(BattleFrameTest, NoJoypadMeansFighterTwoOnlySinks) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  for (int i = 0; i < 3; i++) Frame(0, 0);
  EXPECT_EQ(Input[2], 0);
  EXPECT_EQ(Fighter[2].X, 440.0f);
  EXPECT_EQ(Fighter[2].Y, 203.0f);
  EXPECT_EQ(Fighter[2].State, ST_FREE);
}

// Fighters first (1 under 2), then the pools in their order, each over the
// ones before; shots and effects sit where this frame's controllers left
// their owners.
TEST_F(BattleFrameTest, DrawsFightersThenThePoolsInOrder) {
  NewMatch(CHARA_PIBBON, CHARA_TEMBREL);
  // One live record in each pool, spawned before the frame.
  PibbonShot[0].Gauge = 1.0f;
  PibbonShot[0].Dir = DIR_RIGHT;
  PibbonShot[0].Owner = 1;
  PibbonShot[0].X = 0.0f;
  TembrelShot[3].Gauge = 1.0f;
  TembrelShot[3].Dir = DIR_LEFT;
  TembrelShot[3].Owner = 2;
  TembrelShot[3].X = 600.0f;
  TembrelShot[3].Image = ImgTmx[3];
  SpawnStrikeA(1);
  SpawnStrikeB(1);
  Fighter[2].AttackDir = DIR_LEFT;
  SpawnBlast(2);
  Frame(PAD_DOWN, 0);
  std::vector<int> want = {PibFrame(2, DIR_RIGHT), TmbFrame(0, DIR_LEFT), ImgPbx[0], ImgPbx[3],
                           ImgPbx[1],              ImgTmx[3],            ImgTmx[1]};
  EXPECT_EQ(DrawnImages(), want);
  // StrikeA beside fighter 1 as moved down and sunk in this frame: y 200 + 12 + 1 + 30.
  EXPECT_EQ(KitTestDrawAt(3).y, 243);
}

// Fighter 1 first, fighter 2 over it; positions truncate toward zero.
TEST_F(BattleFrameTest, DrawFightersDrawsOneThenTwoAtTruncatedPositions) {
  Fighter[1].X = 10.9f;
  Fighter[1].Y = -3.7f;
  Fighter[1].Image = 77;
  Fighter[2].X = 10.9f;
  Fighter[2].Y = 479.99f;
  Fighter[2].Image = 88;
  KitTestClearLog();
  DrawFighters();
  ASSERT_EQ(KitTestDrawCount(), 2);
  KitDrawOp one = KitTestDrawAt(0), two = KitTestDrawAt(1);
  EXPECT_EQ(one.image, 77);
  EXPECT_EQ(one.x, 10);
  EXPECT_EQ(one.y, -3);
  EXPECT_EQ(one.flag, 1);
  EXPECT_EQ(two.image, 88);
  EXPECT_EQ(two.x, 10);
  EXPECT_EQ(two.y, 479);
  EXPECT_EQ(two.flag, 1);
}

// The hit pass runs last: this frame's sinking used the old gauge, the raised
// one sinks the fighter from the next frame on.
TEST_F(BattleFrameTest, HitsActFromTheNextFrame) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  // A shot of fighter 1 that reaches fighter 2's box on its move this frame.
  PibbonShot[0].Gauge = 1.0f;
  PibbonShot[0].Owner = 1;
  PibbonShot[0].Dir = DIR_RIGHT;
  PibbonShot[0].X = 440.0f;
  PibbonShot[0].Y = 232.0f;
  Frame(0, 0);
  EXPECT_EQ(Fighter[2].Y, 201.0f);
  EXPECT_EQ(Fighter[2].Gauge, 1.45f);
  EXPECT_EQ(PibbonShot[0].Gauge, 0.0f);
  Frame(0, 0);
  EXPECT_EQ(Fighter[2].Y, 201.0f + 1.45f);
}

TEST_F(BattleFrameTest, GaugeAboveTheLimitLosesAtTheNextControllerCall) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  FixedGravity = 1;
  Fighter[2].Gauge = 11.9f;
  PibbonShot[0].Gauge = 1.0f;
  PibbonShot[0].Owner = 1;
  PibbonShot[0].Dir = DIR_RIGHT;
  PibbonShot[0].X = 440.0f;
  PibbonShot[0].Y = 232.0f;
  Frame(0, 0);
  EXPECT_GT(Fighter[2].Gauge, 12.0f);
  EXPECT_EQ(Scene, SCENE_BATTLE);
  Frame(0, 0);
  EXPECT_EQ(Scene, SCENE_RESULT);
  EXPECT_EQ(Winner, 1);
}

// Both fighters fall out in one frame: the controller that runs last sets the
// Winner. Pibbon's controllers run before Tembrel's, fighter 1 before 2.
struct BothFallCase {
  int chara1, chara2, winner;
};

TEST_F(BattleFrameTest, BothFallingOutInOneFrameLeavesTheLastControllersWinner) {
  const BothFallCase cases[] = {
      {CHARA_PIBBON, CHARA_PIBBON, 1},
      {CHARA_PIBBON, CHARA_TEMBREL, 1},
      {CHARA_TEMBREL, CHARA_PIBBON, 2},
      {CHARA_TEMBREL, CHARA_TEMBREL, 1},
  };
  for (const BothFallCase& c : cases) {
    SCOPED_TRACE(std::string(CharaName(c.chara1)) + " v " + CharaName(c.chara2));
    NewMatch(c.chara1, c.chara2);
    Scene = SCENE_BATTLE;
    Winner = 0;
    Fighter[1].Y = 479.5f;
    Fighter[2].Y = 479.5f;
    // A live shot crossing fighter 1, to see the rest of the frame still run.
    GameObject* shots = c.chara2 == CHARA_PIBBON ? PibbonShot : TembrelShot;
    shots[0].Gauge = 1.0f;
    shots[0].Owner = 2;
    shots[0].Dir = DIR_LEFT;
    shots[0].X = 150.0f;
    shots[0].Y = 500.0f;
    Frame(0, 0);
    EXPECT_EQ(Scene, SCENE_RESULT);
    EXPECT_EQ(Winner, c.winner);
    // The frame ran in full: both fighters drawn, the shot moved and drawn,
    // and its hit on fighter 1 (now at y 480.5) resolved.
    std::vector<int> drawn = DrawnImages();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], CharaFrame(c.chara1, 0, DIR_RIGHT));
    EXPECT_EQ(drawn[1], CharaFrame(c.chara2, 0, DIR_LEFT));
    EXPECT_EQ(shots[0].X, 138.0f);
    EXPECT_EQ(shots[0].Gauge, 0.0f);
    EXPECT_GT(Fighter[1].Gauge, 1.0f);
  }
}

TEST_F(BattleFrameTest, OneFighterFallingOutGivesTheOtherTheWin) {
  const int charas[2] = {CHARA_PIBBON, CHARA_TEMBREL};
  for (int c1 : charas)
    for (int c2 : charas)
      for (int fallen = 1; fallen <= 2; fallen++) {
        SCOPED_TRACE(std::string(CharaName(c1)) + " v " + CharaName(c2) + ", falls: " +
                     std::to_string(fallen));
        NewMatch(c1, c2);
        Scene = SCENE_BATTLE;
        Winner = 0;
        Fighter[fallen].Y = 479.5f;
        Frame(0, 0);
        EXPECT_EQ(Scene, SCENE_RESULT);
        EXPECT_EQ(Winner, 3 - fallen);
      }
}
