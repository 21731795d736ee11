// shots_test.cpp -- spawning, moving, placing, drawing and ageing shots and effects
#include <string>

#include "battle_fixture.h"

class ShotsTest : public BattleTest {};

struct ShotSpawnCase {
  const char* what;
  bool tembrel;
  int p;
  float fx, fy;
  int dir, attackDir;  // Pibbon aims by Dir, Tembrel by AttackDir
  float x, y;
  int shotDir, image;  // image: 0 means Pibbon's one shot picture
};

TEST_F(ShotsTest, ShotSpawnsLineUpWithTheFightersEdge) {
  const ShotSpawnCase cases[] = {
      {"Pibbon right", false, 1, 100, 200, DIR_RIGHT, DIR_LEFT, 168, 232, DIR_RIGHT, 0},
      {"Pibbon left", false, 2, 440, 200, DIR_LEFT, DIR_RIGHT, 440, 232, DIR_LEFT, 0},
      {"Pibbon off-grid", false, 1, 12.5f, 7.25f, DIR_RIGHT, 0, 80.5f, 39.25f, DIR_RIGHT, 0},
      {"Tembrel right", true, 1, 100, 200, DIR_LEFT, DIR_RIGHT, 130, 225, DIR_RIGHT, 2},
      {"Tembrel left", true, 2, 440, 200, DIR_RIGHT, DIR_LEFT, 440, 225, DIR_LEFT, 3},
      {"Tembrel above the top", true, 1, 50, -12, DIR_RIGHT, DIR_RIGHT, 80, 13, DIR_RIGHT, 2},
  };
  for (const ShotSpawnCase& c : cases) {
    SCOPED_TRACE(c.what);
    int chara = c.tembrel ? CHARA_TEMBREL : CHARA_PIBBON;
    NewMatch(chara, chara);
    GameObject& f = Fighter[c.p];
    f.X = c.fx;
    f.Y = c.fy;
    f.Dir = c.dir;
    f.AttackDir = c.attackDir;
    GameObject* pool = c.tembrel ? TembrelShot : PibbonShot;
    pool[0].Image = c.tembrel ? 555 : ImgPbx[0];
    if (c.tembrel)
      SpawnTembrelShot(c.p);
    else
      SpawnPibbonShot(c.p);
    EXPECT_EQ(pool[0].Gauge, 1.0f);
    EXPECT_EQ(pool[0].Owner, c.p);
    EXPECT_EQ(pool[0].X, c.x);
    EXPECT_EQ(pool[0].Y, c.y);
    EXPECT_EQ(pool[0].Dir, c.shotDir);
    EXPECT_EQ(pool[0].Image, c.tembrel ? ImgTmx[c.image] : ImgPbx[0]);
    EXPECT_EQ(pool[0].Speed, 12);
    EXPECT_EQ(pool[1].Gauge, 0.0f);
  }
}

TEST_F(ShotsTest, ShotTakesTheFirstFreeRecordAndAFullPoolTakesNone) {
  for (bool tembrel : {false, true}) {
    SCOPED_TRACE(tembrel ? "Tembrel" : "Pibbon");
    GameObject* pool = tembrel ? TembrelShot : PibbonShot;
    void (*spawn)(int) = tembrel ? SpawnTembrelShot : SpawnPibbonShot;
    NewMatch(tembrel ? CHARA_TEMBREL : CHARA_PIBBON, CHARA_PIBBON);
    Fighter[1].AttackDir = DIR_RIGHT;
    pool[0].Gauge = 1.0f;
    pool[1].Gauge = 1.0f;
    spawn(1);
    EXPECT_EQ(pool[2].Gauge, 1.0f);
    EXPECT_EQ(pool[3].Gauge, 0.0f);
    // Full: every record live, each with its own position.
    for (int r = 0; r < POOL_MAX; r++) {
      pool[r].Gauge = 1.0f;
      pool[r].X = 10.0f * r;
      pool[r].Owner = 2;
    }
    GameObject before[POOL_MAX];
    for (int r = 0; r < POOL_MAX; r++) before[r] = pool[r];
    spawn(1);
    for (int r = 0; r < POOL_MAX; r++) ExpectSameRecord(pool[r], before[r]);
    // One freed: the next spawn takes it, the lowest free index.
    pool[13].Gauge = 0.0f;
    pool[6].Gauge = 0.0f;
    spawn(1);
    EXPECT_EQ(pool[6].Gauge, 1.0f);
    EXPECT_EQ(pool[6].Owner, 1);
    EXPECT_EQ(pool[13].Gauge, 0.0f);
  }
}

struct LeaveCase {
  const char* what;
  bool tembrel;
  float x;
  int dir;
  float xAfter;
  bool live;
};

// Freed only when wholly off the screen: X above 640.0 or below -Width.
TEST_F(ShotsTest, ShotsLeaveOnlyWhenPastTheEdge) {
  const LeaveCase cases[] = {
      {"Pibbon to exactly 640", false, 628, DIR_RIGHT, 640, true},
      {"Pibbon past 640", false, 640, DIR_RIGHT, 652, false},
      {"Pibbon just past 640", false, 628.5f, DIR_RIGHT, 640.5f, false},
      {"Pibbon to exactly -32", false, -20, DIR_LEFT, -32, true},
      {"Pibbon past -32", false, -32, DIR_LEFT, -44, false},
      {"Pibbon to -32.5", false, -20.5f, DIR_LEFT, -32.5f, false},
      {"Tembrel to exactly 640", true, 628, DIR_RIGHT, 640, true},
      {"Tembrel to exactly -70", true, -58, DIR_LEFT, -70, true},
      {"Tembrel to -38 (a Pibbon shot would be gone)", true, -26, DIR_LEFT, -38, true},
      {"Tembrel past -70", true, -70, DIR_LEFT, -82, false},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* pool = c.tembrel ? TembrelShot : PibbonShot;
    ResetBattle();
    pool[4].Gauge = 1.0f;
    pool[4].X = c.x;
    pool[4].Y = 77.0f;
    pool[4].Dir = c.dir;
    pool[4].Image = 555;
    KitTestClearLog();
    if (c.tembrel)
      UpdateTembrelShots();
    else
      UpdatePibbonShots();
    EXPECT_EQ(pool[4].X, c.xAfter);
    EXPECT_EQ(pool[4].Y, 77.0f);
    EXPECT_EQ(pool[4].Gauge, c.live ? 1.0f : 0.0f);
    // Drawn at its new place even in the pass that frees it.
    ASSERT_EQ(KitTestDrawCount(), 1);
    EXPECT_EQ(KitTestDrawAt(0).x, (int)c.xAfter);
    EXPECT_EQ(KitTestDrawAt(0).y, 77);
    EXPECT_EQ(KitTestDrawAt(0).image, 555);
    EXPECT_EQ(KitTestDrawAt(0).flag, 1);
    // A freed shot is neither moved nor drawn again.
    KitTestClearLog();
    if (c.tembrel)
      UpdateTembrelShots();
    else
      UpdatePibbonShots();
    EXPECT_EQ(KitTestDrawCount(), c.live ? 1 : 0);
    if (!c.live) {
      EXPECT_EQ(pool[4].X, c.xAfter);
    }
  }
}

TEST_F(ShotsTest, ShotsFlyUntilTheyLeaveTheScreen) {
  // Pibbon at (100, 200) facing right: set to 168, first drawn at 180, freed
  // on its 40th move at 648.
  NewMatch(CHARA_PIBBON, CHARA_TEMBREL);
  SpawnPibbonShot(1);
  KitTestClearLog();
  UpdatePibbonShots();
  EXPECT_EQ(KitTestDrawAt(0).x, 180);
  EXPECT_EQ(KitTestDrawAt(0).y, 232);
  for (int move = 2; move <= 39; move++) UpdatePibbonShots();
  EXPECT_EQ(PibbonShot[0].Gauge, 1.0f);
  UpdatePibbonShots();
  EXPECT_EQ(PibbonShot[0].X, 648.0f);
  EXPECT_EQ(PibbonShot[0].Gauge, 0.0f);
  // Tembrel at 440 in an attack that began facing left: freed on the 43rd
  // move, at -76.
  Fighter[2].AttackDir = DIR_LEFT;
  SpawnTembrelShot(2);
  EXPECT_EQ(TembrelShot[0].X, 440.0f);
  for (int move = 1; move <= 42; move++) UpdateTembrelShots();
  EXPECT_EQ(TembrelShot[0].X, -64.0f);
  EXPECT_EQ(TembrelShot[0].Gauge, 1.0f);
  UpdateTembrelShots();
  EXPECT_EQ(TembrelShot[0].X, -76.0f);
  EXPECT_EQ(TembrelShot[0].Gauge, 0.0f);
}

TEST_F(ShotsTest, DrawPositionsTruncateTowardZero) {
  PibbonShot[0].Gauge = 1.0f;
  PibbonShot[0].X = -10.75f;
  PibbonShot[0].Y = -3.5f;
  PibbonShot[0].Dir = DIR_LEFT;
  PibbonShot[1].Gauge = 1.0f;
  PibbonShot[1].X = 100.75f;
  PibbonShot[1].Y = 3.5f;
  PibbonShot[1].Dir = DIR_RIGHT;
  KitTestClearLog();
  UpdatePibbonShots();
  ASSERT_EQ(KitTestDrawCount(), 2);
  EXPECT_EQ(KitTestDrawAt(0).x, -22);  // -22.75
  EXPECT_EQ(KitTestDrawAt(0).y, -3);
  EXPECT_EQ(KitTestDrawAt(1).x, 112);  // 112.75
  EXPECT_EQ(KitTestDrawAt(1).y, 3);
}

TEST_F(ShotsTest, EffectSpawnsSetOnlyLifeOwnerSideAndPower) {
  NewMatch(CHARA_PIBBON, CHARA_TEMBREL);
  GameObject* pools[3] = {StrikeA, StrikeB, Blast};
  for (GameObject* pool : pools) {
    pool[1].X = pool[2].X = 11.0f;
    pool[1].Y = pool[2].Y = 22.0f;
    pool[1].Image = pool[2].Image = 33;
    pool[2].Gauge = 4.0f;  // still live: starts again
  }
  Fighter[1].Dir = DIR_LEFT;
  Fighter[1].AttackDir = DIR_RIGHT;
  Fighter[2].Dir = DIR_RIGHT;
  Fighter[2].AttackDir = DIR_LEFT;
  Fighter[2].Charge = 37;
  SpawnStrikeA(1);
  SpawnStrikeB(2);
  SpawnBlast(2);
  EXPECT_EQ(StrikeA[1].Gauge, 10.0f);
  EXPECT_EQ(StrikeA[1].Owner, 1);
  EXPECT_EQ(StrikeA[1].Dir, DIR_LEFT);  // the fighter's Dir
  EXPECT_EQ(StrikeB[2].Gauge, 10.0f);
  EXPECT_EQ(StrikeB[2].Owner, 2);
  EXPECT_EQ(StrikeB[2].Dir, 0);
  EXPECT_EQ(Blast[2].Gauge, 10.0f);
  EXPECT_EQ(Blast[2].Owner, 2);
  EXPECT_EQ(Blast[2].Dir, DIR_LEFT);  // the fighter's AttackDir
  EXPECT_EQ(Blast[2].Power, 37.0f);
  EXPECT_EQ(StrikeA[2].Gauge, 4.0f);
  for (GameObject* pool : pools)
    for (int r = 1; r <= 2; r++) {
      EXPECT_EQ(pool[r].X, 11.0f);
      EXPECT_EQ(pool[r].Y, 22.0f);
      EXPECT_EQ(pool[r].Image, 33);
    }
}

struct PlaceCase {
  const char* what;
  int pool;  // 0 StrikeA, 1 StrikeB, 2 Blast
  int side;
  float x, y;
  int image;  // index into ImgPbx (strikes) or ImgTmx (blast)
};

// Beside an owner at (100, 200); the sides are not mirror images.
TEST_F(ShotsTest, EffectsArePlacedBesideTheirOwnerBySide) {
  const PlaceCase cases[] = {
      {"StrikeA right", 0, DIR_RIGHT, 175, 230, 3}, {"StrikeA left", 0, DIR_LEFT, 50, 225, 4},
      {"StrikeB right", 1, DIR_RIGHT, 190, 225, 1}, {"StrikeB left", 1, DIR_LEFT, 56, 230, 2},
      {"Blast right", 2, DIR_RIGHT, 160, 215, 0},   {"Blast left", 2, DIR_LEFT, 50, 215, 1},
  };
  for (const PlaceCase& c : cases)
    for (int p = 1; p <= 2; p++) {
      SCOPED_TRACE(std::string(c.what) + " of fighter " + std::to_string(p));
      ResetBattle();
      Fighter[p].X = 100.0f;
      Fighter[p].Y = 200.0f;
      Fighter[p].Dir = c.side;
      Fighter[p].AttackDir = c.side;
      SpawnStrikeA(p);
      // The fighter turns round before the pass: the spawn's side counts.
      GameObject* e;
      KitTestClearLog();
      if (c.pool == 0) {
        e = &StrikeA[p];
        Fighter[p].Dir = Opposite(c.side);
        UpdateStrikeA();
      } else if (c.pool == 1) {
        SpawnStrikeB(p);
        StrikeA[p].Gauge = 0.0f;  // only the StrikeB is drawn
        e = &StrikeB[p];
        Fighter[p].Dir = Opposite(c.side);
        UpdateStrikeB();
      } else {
        StrikeA[p].Gauge = 0.0f;
        SpawnBlast(p);
        e = &Blast[p];
        Fighter[p].Dir = Opposite(c.side);
        Fighter[p].AttackDir = Opposite(c.side);
        UpdateBlasts();
      }
      EXPECT_EQ(e->X, c.x);
      EXPECT_EQ(e->Y, c.y);
      int image = c.pool == 2 ? ImgTmx[c.image] : ImgPbx[c.image];
      EXPECT_EQ(e->Image, image);
      EXPECT_EQ(e->Gauge, 9.0f);
      ASSERT_EQ(KitTestDrawCount(), 1);
      EXPECT_EQ(KitTestDrawAt(0).x, (int)c.x);
      EXPECT_EQ(KitTestDrawAt(0).y, (int)c.y);
      EXPECT_EQ(KitTestDrawAt(0).image, image);
      EXPECT_EQ(KitTestDrawAt(0).flag, 1);
    }
}

// Ten passes draw it, each taking 1.0 off; it follows its owner, keeps its side.
TEST_F(ShotsTest, EffectLivesTenDrawnFramesAndFollowsItsOwner) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  Fighter[1].Gauge = 1.45f;
  SpawnStrikeA(1);  // to the right
  float lastY = 0.0f;
  for (int frame = 1; frame <= 11; frame++) {
    SCOPED_TRACE(frame);
    // The owner sinks 1.45 a frame and turns to face left from frame 3 on.
    Control(1, frame == 3 ? PAD_LEFT : 0);
    KitTestClearLog();
    UpdateStrikeA();
    if (frame <= 10) {
      ASSERT_EQ(KitTestDrawCount(), 1);
      EXPECT_EQ(StrikeA[1].Gauge, 10.0f - frame);
      EXPECT_EQ(StrikeA[1].X, Fighter[1].X + 75);
      EXPECT_EQ(StrikeA[1].Y, Fighter[1].Y + 30);
      EXPECT_EQ(StrikeA[1].Image, ImgPbx[3]);
      if (frame > 1) {
        EXPECT_NEAR(StrikeA[1].Y - lastY, 1.45f, 1e-4);
      }
      lastY = StrikeA[1].Y;
    } else {
      EXPECT_EQ(KitTestDrawCount(), 0);
      EXPECT_EQ(StrikeA[1].Gauge, 0.0f);
    }
  }
}

// StrikeB takes its maker and side from the StrikeA record of the same attack.
TEST_F(ShotsTest, StrikeBSitsOnTheSideTheAttackBegan) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  Fighter[2].X = 300.0f;
  Fighter[2].Y = 100.0f;
  Fighter[2].Dir = DIR_LEFT;
  SpawnStrikeA(2);
  Fighter[2].Dir = DIR_RIGHT;  // turned since
  SpawnStrikeB(2);
  UpdateStrikeB();
  EXPECT_EQ(StrikeB[2].X, 256.0f);
  EXPECT_EQ(StrikeB[2].Y, 130.0f);
  EXPECT_EQ(StrikeB[2].Image, ImgPbx[2]);
}

TEST_F(ShotsTest, StrikeALeftOfAFighterAtTheEdgeStartsOffScreen) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  Fighter[1].X = 0.0f;
  Fighter[1].Dir = DIR_LEFT;
  SpawnStrikeA(1);
  KitTestClearLog();
  UpdateStrikeA();
  EXPECT_EQ(StrikeA[1].X, -50.0f);
  EXPECT_EQ(KitTestDrawAt(0).x, -50);
}

// Each fighter has its own effect record; fighter 2's is drawn over fighter 1's.
TEST_F(ShotsTest, EachFighterHasItsOwnEffectRecords) {
  NewMatch(CHARA_TEMBREL, CHARA_TEMBREL);
  Fighter[1].AttackDir = DIR_RIGHT;
  Fighter[2].AttackDir = DIR_LEFT;
  Fighter[1].Charge = 12;
  Fighter[2].Charge = 40;
  SpawnBlast(2);
  SpawnBlast(1);
  KitTestClearLog();
  UpdateBlasts();
  ASSERT_EQ(KitTestDrawCount(), 2);
  EXPECT_EQ(KitTestDrawAt(0).image, ImgTmx[0]);  // fighter 1's, to the right
  EXPECT_EQ(KitTestDrawAt(1).image, ImgTmx[1]);
  EXPECT_EQ(Blast[1].Power, 12.0f);
  EXPECT_EQ(Blast[2].Power, 40.0f);
  EXPECT_EQ(Blast[1].Owner, 1);
  EXPECT_EQ(Blast[2].Owner, 2);
}

// Both Pibbons' shots share one pool; told apart by Owner.
TEST_F(ShotsTest, FightersOfOneCharacterShareTheShotPool) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  SpawnPibbonShot(2);
  SpawnPibbonShot(1);
  SpawnPibbonShot(2);
  EXPECT_EQ(PibbonShot[0].Owner, 2);
  EXPECT_EQ(PibbonShot[1].Owner, 1);
  EXPECT_EQ(PibbonShot[2].Owner, 2);
  EXPECT_EQ(PibbonShot[0].Dir, DIR_LEFT);
  EXPECT_EQ(PibbonShot[1].Dir, DIR_RIGHT);
}

// In one Pibbon attack A: StrikeA drawn on frames 1-10, StrikeB on 20-29,
// nothing between.
TEST_F(ShotsTest, PibbonAttackDrawsItsStrikesOnTheirFrames) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  Fighter[2].X = 0.0f;  // out of the way of fighter 1's strikes
  for (int frame = 1; frame <= 41; frame++) {
    SCOPED_TRACE(frame);
    Frame(frame == 1 ? PAD_A : 0, 0);
    std::vector<int> drawn = DrawnImages();
    std::vector<int> want = {Fighter[1].Image, Fighter[2].Image};
    if (frame <= 10) want.push_back(ImgPbx[3]);
    if (frame >= 20 && frame <= 29) want.push_back(ImgPbx[1]);
    EXPECT_EQ(drawn, want);
  }
}

// A Tembrel at the top pressing up and A fires from its unclamped y of -12:
// the shot flies at y 13 while the fighter is set back to y 0.
TEST_F(ShotsTest, ShotStartsFromTheFightersUnclampedPosition) {
  NewMatch(CHARA_TEMBREL, CHARA_TEMBREL);
  Fighter[1].Y = 0.0f;
  Control(1, PAD_UP | PAD_A);
  EXPECT_EQ(TembrelShot[0].Y, 13.0f);
  EXPECT_EQ(TembrelShot[0].X, 130.0f);
  EXPECT_EQ(Fighter[1].Y, 0.0f);
}
