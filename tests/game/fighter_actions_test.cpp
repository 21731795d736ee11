// fighter_actions_test.cpp -- attack A, charge and fire, frame by frame, for both characters
#include <string>
#include <vector>

#include "battle_fixture.h"

// What one controller call spawned: the records that came alive in it.
struct Spawns {
  int pibbonShots, strikeA, strikeB, tembrelShots, blasts;
  float blastPower;
  int blastDir;
  int total() const { return pibbonShots + strikeA + strikeB + tembrelShots + blasts; }
};

// Counts the live records of every pool and frees them again, so that each
// frame's count is that frame's spawns (no pass runs in these tests).
static Spawns TakeSpawns() {
  Spawns s = {};
  for (int r = 0; r < POOL_MAX; r++) {
    if (PibbonShot[r].Gauge > 0.0f) s.pibbonShots++;
    if (StrikeA[r].Gauge > 0.0f) s.strikeA++;
    if (StrikeB[r].Gauge > 0.0f) s.strikeB++;
    if (TembrelShot[r].Gauge > 0.0f) s.tembrelShots++;
    if (Blast[r].Gauge > 0.0f) {
      s.blasts++;
      s.blastPower = Blast[r].Power;
      s.blastDir = Blast[r].Dir;
    }
    PibbonShot[r].Gauge = StrikeA[r].Gauge = StrikeB[r].Gauge = 0.0f;
    TembrelShot[r].Gauge = Blast[r].Gauge = 0.0f;
  }
  return s;
}

// One fighter's record after each call, frame 1 first.
struct Snap {
  int state, timer, charge, speed, image, dir, attackDir;
  float x;
  Spawns spawned;
};

class FighterActionsTest : public BattleTest {
 protected:
  std::vector<Snap> snaps;  // snaps[f - 1] is frame f
  // Runs frames 1..n of fighter p, with pad(frame) as its bits.
  template <class Pad>
  void Run(int p, int n, Pad pad) {
    for (int frame = 1; frame <= n; frame++) {
      Control(p, pad(frame));
      // Keep the fighter in mid-screen: only the action states are watched here.
      Fighter[p].Y = 200.0f;
      const GameObject& f = Fighter[p];
      snaps.push_back({f.State, f.Timer, f.Charge, f.Speed, f.Image, f.Dir, f.AttackDir, f.X, TakeSpawns()});
    }
  }
  const Snap& At(int frame) { return snaps[frame - 1]; }
};

struct Side {
  int chara, p, facing;  // fighter 1 starts facing right, fighter 2 left
};
static const Side kSides[] = {
    {CHARA_PIBBON, 1, DIR_RIGHT},
    {CHARA_PIBBON, 2, DIR_LEFT},
    {CHARA_TEMBREL, 1, DIR_RIGHT},
    {CHARA_TEMBREL, 2, DIR_LEFT},
};
static std::string Name(const Side& s) { return std::string(CharaName(s.chara)) + " " + std::to_string(s.p); }

// The attack's first spawn on frame 1, its second on frame 20.
static void ExpectAttackSpawn(int chara, const Spawns& s, int which) {
  if (chara == CHARA_PIBBON) {
    EXPECT_EQ(s.strikeA, which == 1 ? 1 : 0);
    EXPECT_EQ(s.strikeB, which == 2 ? 1 : 0);
    EXPECT_EQ(s.total(), which ? 1 : 0);
  } else {
    EXPECT_EQ(s.tembrelShots, which ? 1 : 0);
    EXPECT_EQ(s.total(), which ? 1 : 0);
  }
}

// A for one frame: 40 frames of attack (03 for 1-19, 04 for 20-40), free and
// at full speed again on frame 40, standing on frame 41.
TEST_F(FighterActionsTest, AttackAHeldOnceLastsFortyFrames) {
  for (const Side& side : kSides) {
    SCOPED_TRACE(Name(side));
    NewMatch(side.chara, side.chara);
    snaps.clear();
    Run(side.p, 41, [](int frame) { return frame == 1 ? PAD_A : 0; });
    for (int frame = 1; frame <= 41; frame++) {
      SCOPED_TRACE(frame);
      const Snap& s = At(frame);
      if (frame <= 39) {
        EXPECT_EQ(s.state, ST_ATTACK);
        EXPECT_EQ(s.timer, frame);
        EXPECT_EQ(s.speed, 6);
      } else {
        EXPECT_EQ(s.state, ST_FREE);
        EXPECT_EQ(s.timer, 0);
        EXPECT_EQ(s.speed, 12);
      }
      EXPECT_EQ(s.attackDir, side.facing);
      int want = frame < 20 ? CharaFrame(side.chara, 3, side.facing)
                 : frame <= 40 ? CharaFrame(side.chara, 4, side.facing)
                               : CharaFrame(side.chara, 0, side.facing);
      EXPECT_EQ(s.image, want);
      ExpectAttackSpawn(side.chara, s.spawned, frame == 1 ? 1 : frame == 20 ? 2 : 0);
    }
  }
}

// A held down: 70-frame attacks back to back, standing (facing Dir) from
// frame 40 on, a new attack with a freshly latched direction on frame 71.
TEST_F(FighterActionsTest, AttackAHeldWithoutABreakRepeatsEverySeventyFrames) {
  for (const Side& side : kSides) {
    SCOPED_TRACE(Name(side));
    int back = side.facing == DIR_RIGHT ? DIR_LEFT : DIR_RIGHT;
    int backKey = back == DIR_LEFT ? PAD_LEFT : PAD_RIGHT;
    float backStep = back == DIR_LEFT ? -1.0f : 1.0f;
    NewMatch(side.chara, side.chara);
    Fighter[side.p].X = 300.0f;
    snaps.clear();
    // Turning round from frame 45 to frame 75 while holding A.
    Run(side.p, 140, [&](int frame) { return PAD_A | (frame >= 45 && frame <= 75 ? backKey : 0); });
    for (int frame = 1; frame <= 140; frame++) {
      SCOPED_TRACE(frame);
      const Snap& s = At(frame);
      int t = frame <= 70 ? frame : frame - 70;  // frame of the current attack
      bool ends = t == 70;
      EXPECT_EQ(s.state, ends ? ST_FREE : ST_ATTACK);
      EXPECT_EQ(s.timer, ends ? 0 : t);
      EXPECT_EQ(s.speed, ends ? 12 : 6);
      EXPECT_EQ(s.attackDir, frame <= 70 ? side.facing : back);
      int facing = frame >= 45 ? back : side.facing;
      EXPECT_EQ(s.dir, facing);
      int attackFacing = frame <= 70 ? side.facing : back;
      int want = t < 20 ? CharaFrame(side.chara, 3, attackFacing)
                 : t < 40 || ends ? CharaFrame(side.chara, 4, attackFacing)
                                  : CharaFrame(side.chara, 0, facing);
      EXPECT_EQ(s.image, want);
      ExpectAttackSpawn(side.chara, s.spawned, t == 1 ? 1 : t == 20 ? 2 : 0);
    }
    // Half speed while attacking; frame 71 starts free, so it moves at full speed.
    EXPECT_EQ(At(45).x - At(44).x, 6 * backStep);
    EXPECT_EQ(At(70).x - At(69).x, 6 * backStep);
    EXPECT_EQ(At(71).x - At(70).x, 12 * backStep);
    EXPECT_EQ(At(72).x - At(71).x, 6 * backStep);
  }
}

TEST_F(FighterActionsTest, TurningDuringAttackKeepsTheAttackFrameFacing) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  snaps.clear();
  // Frame 1 begins the attack moving right at full speed; then left at half.
  Run(1, 25, [](int frame) { return frame == 1 ? PAD_A | PAD_RIGHT : PAD_LEFT; });
  EXPECT_EQ(At(1).x, 112.0f);
  EXPECT_EQ(At(2).x, 106.0f);
  EXPECT_EQ(At(2).dir, DIR_LEFT);
  EXPECT_EQ(At(19).image, PibFrame(3, DIR_RIGHT));
  EXPECT_EQ(At(25).image, PibFrame(4, DIR_RIGHT));
}

// A wins over B; B is ignored during the attack, and a still-held B starts
// the charge on the first free call after it.
TEST_F(FighterActionsTest, AAndBTogetherAttackThenChargeAfterTheAttack) {
  for (const Side& side : kSides) {
    SCOPED_TRACE(Name(side));
    NewMatch(side.chara, side.chara);
    snaps.clear();
    Run(side.p, 42, [](int frame) { return frame == 1 ? PAD_A | PAD_B : PAD_B; });
    EXPECT_EQ(At(1).state, ST_ATTACK);
    EXPECT_EQ(At(39).state, ST_ATTACK);
    EXPECT_EQ(At(39).charge, 0);
    EXPECT_EQ(At(40).state, ST_FREE);
    EXPECT_EQ(At(41).state, ST_CHARGE);
    EXPECT_EQ(At(41).charge, 1);
    EXPECT_EQ(At(42).charge, 2);
    EXPECT_EQ(At(41).speed, side.chara == CHARA_PIBBON ? 12 : 6);
  }
}

// Pibbon, B for one frame: the charge runs on by itself to 10, fires one shot
// on charge frame 11, fires for 31 frames and is free on frame 41.
TEST_F(FighterActionsTest, PibbonChargeTappedFiresOneShot) {
  for (int p = 1; p <= 2; p++) {
    SCOPED_TRACE(p);
    int facing = p == 1 ? DIR_RIGHT : DIR_LEFT;
    NewMatch(CHARA_PIBBON, CHARA_PIBBON);
    snaps.clear();
    // Left or right held after the tap would turn it: hold A and up instead,
    // which a charge and a fire ignore (no movement).
    Run(p, 42, [](int frame) { return frame == 1 ? PAD_B : PAD_A | PAD_UP; });
    for (int frame = 1; frame <= 10; frame++) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(At(frame).state, ST_CHARGE);
      EXPECT_EQ(At(frame).charge, frame);
      EXPECT_EQ(At(frame).timer, 0);
      EXPECT_EQ(At(frame).image, PibFrame(6, facing));
      EXPECT_EQ(At(frame).spawned.total(), 0);
    }
    for (int frame = 11; frame <= 41; frame++) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(At(frame).state, frame <= 40 ? ST_FIRE : ST_FREE);
      EXPECT_EQ(At(frame).timer, frame <= 40 ? frame - 10 : 0);
      EXPECT_EQ(At(frame).charge, 0);
      EXPECT_EQ(At(frame).image, PibFrame(5, facing));
      EXPECT_EQ(At(frame).spawned.pibbonShots, frame == 11 ? 1 : 0);
      EXPECT_EQ(At(frame).x, p == 1 ? 100.0f : 440.0f);
      EXPECT_EQ(At(frame).speed, 12);
    }
    // Frame 42 is free again: A held starts an attack.
    EXPECT_EQ(At(42).state, ST_ATTACK);
  }
}

struct ChargeLengthCase {
  int held;   // frames of B from the first charge frame on
  int shots;
};

// The charge ends on the frame after B is let go (not before charge frame 11);
// Charge capped at 40 and divided by 10 gives the shots, which leave on fire
// frames 1, 6, 11 and 16.
TEST_F(FighterActionsTest, PibbonChargeLengthSetsTheShots) {
  const ChargeLengthCase cases[] = {{1, 1},  {9, 1},  {10, 1}, {19, 1}, {20, 2},
                                    {29, 2}, {30, 3}, {39, 3}, {40, 4}, {55, 4}};
  for (const ChargeLengthCase& c : cases) {
    SCOPED_TRACE(c.held);
    NewMatch(CHARA_PIBBON, CHARA_PIBBON);
    snaps.clear();
    int held = c.held;
    Run(1, 100, [held](int frame) { return frame <= held ? PAD_B : 0; });
    int fire1 = (held > 10 ? held : 10) + 1;
    for (int frame = 1; frame <= 100; frame++) {
      SCOPED_TRACE(frame);
      int k = frame - fire1;  // fire frame - 1
      bool shot = k >= 0 && k % 5 == 0 && k / 5 < c.shots;
      EXPECT_EQ(At(frame).spawned.pibbonShots, shot ? 1 : 0);
      int state = frame < fire1 ? ST_CHARGE : k <= 29 ? ST_FIRE : ST_FREE;
      EXPECT_EQ(At(frame).state, state);
    }
    EXPECT_EQ(At(fire1).charge, c.shots - 1);
    EXPECT_EQ(At(fire1 + 30).charge, 0);
  }
}

TEST_F(FighterActionsTest, PibbonWithAFullPoolStillCountsItsShotsDown) {
  for (int freeRecords = 0; freeRecords <= 2; freeRecords++) {
    SCOPED_TRACE(freeRecords);
    NewMatch(CHARA_PIBBON, CHARA_PIBBON);
    for (int r = 0; r < POOL_MAX - freeRecords; r++) {
      PibbonShot[r].Gauge = 1.0f;
      PibbonShot[r].X = 7.0f;
    }
    for (int frame = 1; frame <= 40; frame++) Control(1, PAD_B);
    Control(1, 0);  // fire frame 1: Charge 4, less one
    EXPECT_EQ(Fighter[1].Charge, 3);
    for (int frame = 2; frame <= 31; frame++) Control(1, 0);
    EXPECT_EQ(Fighter[1].Charge, 0);
    EXPECT_EQ(Fighter[1].State, ST_FREE);
    int fresh = 0;
    for (int r = 0; r < POOL_MAX; r++)
      if (PibbonShot[r].Gauge == 1.0f && PibbonShot[r].X != 7.0f) fresh++;
    EXPECT_EQ(fresh, freeRecords);
  }
}

TEST_F(FighterActionsTest, ChargeTurnsRightWhenLeftAndRightAreBothHeld) {
  for (int chara : {CHARA_PIBBON, CHARA_TEMBREL}) {
    SCOPED_TRACE(CharaName(chara));
    NewMatch(chara, chara);
    Control(2, PAD_B);  // fighter 2 faces left
    Control(2, PAD_B | PAD_LEFT | PAD_RIGHT);
    EXPECT_EQ(Fighter[2].X, 440.0f);
    if (chara == CHARA_PIBBON) {
      EXPECT_EQ(Fighter[2].Dir, DIR_RIGHT);
      EXPECT_EQ(Fighter[2].Image, PibFrame(6, DIR_RIGHT));
    } else {
      EXPECT_EQ(Fighter[2].AttackDir, DIR_RIGHT);
      EXPECT_EQ(Fighter[2].Dir, DIR_LEFT);
      EXPECT_EQ(Fighter[2].Image, TmbFrame(6, DIR_RIGHT));
    }
    Control(2, PAD_B | PAD_LEFT);
    EXPECT_EQ(chara == CHARA_PIBBON ? Fighter[2].Dir : Fighter[2].AttackDir, DIR_LEFT);
  }
}

// Tembrel's first charge held 25 frames: half speed from charge frame 1, a
// blast of power 25 on frame 26 (no move there: that call began charging),
// moving at half speed while firing with the picture facing the charge's way,
// full speed again on the first free frame.
TEST_F(FighterActionsTest, TembrelChargeAndBlastTimeline) {
  NewMatch(CHARA_TEMBREL, CHARA_TEMBREL);
  snaps.clear();
  // Fighter 1 faces right; it turns the charge left on frame 3, and holds
  // right while firing.
  Run(1, 58, [](int frame) {
    int pad = frame <= 25 ? PAD_B : 0;
    if (frame == 3) pad |= PAD_LEFT;
    if (frame >= 26 && frame <= 56) pad |= PAD_RIGHT;
    return pad;
  });
  for (int frame = 1; frame <= 25; frame++) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(At(frame).state, ST_CHARGE);
    EXPECT_EQ(At(frame).charge, frame);
    EXPECT_EQ(At(frame).speed, 6);
    EXPECT_EQ(At(frame).dir, DIR_RIGHT);
    EXPECT_EQ(At(frame).image, TmbFrame(6, frame < 3 ? DIR_RIGHT : DIR_LEFT));
    EXPECT_EQ(At(frame).x, 100.0f);
  }
  const Snap& fire1 = At(26);
  EXPECT_EQ(fire1.state, ST_FIRE);
  EXPECT_EQ(fire1.timer, 1);
  EXPECT_EQ(fire1.spawned.blasts, 1);
  EXPECT_EQ(fire1.spawned.blastPower, 25.0f);
  EXPECT_EQ(fire1.spawned.blastDir, DIR_LEFT);
  EXPECT_EQ(fire1.x, 100.0f);
  for (int frame = 27; frame <= 56; frame++) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(At(frame).state, frame < 56 ? ST_FIRE : ST_FREE);
    EXPECT_EQ(At(frame).x, 100.0f + 6 * (frame - 26));
    EXPECT_EQ(At(frame).dir, DIR_RIGHT);
    EXPECT_EQ(At(frame).image, TmbFrame(5, DIR_LEFT));
    EXPECT_EQ(At(frame).spawned.total(), 0);
    EXPECT_EQ(At(frame).speed, frame < 56 ? 6 : 12);
  }
  EXPECT_EQ(At(56).timer, 0);
  EXPECT_EQ(At(56).charge, 25);  // kept for the next charge
  // Free again: standing, facing its own Dir, which the charge never turned.
  EXPECT_EQ(At(57).state, ST_FREE);
  EXPECT_EQ(At(57).image, TmbFrame(0, DIR_RIGHT));
  EXPECT_EQ(At(57).speed, 12);
}

struct PowerCase {
  int held;
  float power;
};

// Tembrel's Charge carries from blast to blast: only the first charge needs
// 10 frames, later ones end on the first frame without B, and the power
// climbs to 40 and stays there.
TEST_F(FighterActionsTest, TembrelChargePowerCarriesFromBlastToBlast) {
  const PowerCase chain[] = {{25, 25.0f}, {5, 30.0f}, {20, 40.0f}, {1, 40.0f}};
  for (int p = 1; p <= 2; p++) {
    SCOPED_TRACE(p);
    NewMatch(CHARA_TEMBREL, CHARA_TEMBREL);
    for (const PowerCase& c : chain) {
      SCOPED_TRACE(c.held);
      for (int i = 0; i < c.held; i++) Control(p, PAD_B);
      EXPECT_EQ(Fighter[p].State, ST_CHARGE);
      TakeSpawns();
      Control(p, 0);  // the first frame without B
      EXPECT_EQ(Fighter[p].State, ST_FIRE);
      Spawns s = TakeSpawns();
      EXPECT_EQ(s.blasts, 1);
      EXPECT_EQ(s.blastPower, c.power);
      for (int i = 2; i <= 31; i++) Control(p, 0);
      EXPECT_EQ(Fighter[p].State, ST_FREE);
      EXPECT_EQ(Fighter[p].Speed, 12);
      EXPECT_EQ(Fighter[p].Charge, (int)c.power);
    }
  }
}

TEST_F(FighterActionsTest, TembrelFirstChargeTappedRunsOnToTen) {
  NewMatch(CHARA_TEMBREL, CHARA_TEMBREL);
  snaps.clear();
  Run(2, 11, [](int frame) { return frame == 1 ? PAD_B : 0; });
  EXPECT_EQ(At(10).state, ST_CHARGE);
  EXPECT_EQ(At(11).state, ST_FIRE);
  EXPECT_EQ(At(11).spawned.blastPower, 10.0f);
  EXPECT_EQ(At(11).spawned.blastDir, DIR_LEFT);
}

TEST_F(FighterActionsTest, ResetInTheMiddleOfAnActionRestoresTheTemplate) {
  NewMatch(CHARA_TEMBREL, CHARA_PIBBON);
  for (int i = 0; i < 15; i++) Control(1, PAD_B);
  for (int i = 0; i < 5; i++) Control(2, PAD_A);
  ASSERT_EQ(Fighter[1].Speed, 6);
  ASSERT_EQ(Fighter[2].Speed, 6);
  ResetBattle();
  for (int p = 1; p <= 2; p++) {
    EXPECT_EQ(Fighter[p].State, ST_FREE);
    EXPECT_EQ(Fighter[p].Speed, 12);
    EXPECT_EQ(Fighter[p].Charge, 0);
    EXPECT_EQ(Fighter[p].Timer, 0);
    EXPECT_EQ(Fighter[p].AttackDir, 0);
  }
}
