// computer_test.cpp -- the computer opponent's output and its random draws
#include <vector>

#include "fixture.h"

namespace {

// One random draw the computer is expected to make: the max it passes and the
// value the test hands back.
struct Draw {
  int max;
  int value;
};

// Queues the values, makes one call for fighter 2 and checks that exactly these
// draws were made, with these maxes, in this order.
int RunCom(const std::vector<Draw>& draws) {
  int base = KitTestRandomCalls();
  for (const Draw& d : draws) KitTestQueueRandom(d.value);
  int pad = ComputerInput(2);
  EXPECT_EQ(KitTestRandomCalls() - base, (int)draws.size()) << "number of draws";
  for (size_t i = 0; i < draws.size(); i++)
    EXPECT_EQ(KitTestRandomMax(base + (int)i), draws[i].max) << "max of draw " << i;
  EXPECT_EQ(KitTestQueuedRandoms(), 0) << "queued values left";
  return pad;
}

}  // namespace

// The fixture leaves fighter 1 at (100, 200) and fighter 2, the computer's, at
// (440, 200), both Pibbon at gauge 1.0, all four computer variables 0.
class Computer : public GameTest {};

// ---- sunk ----

TEST_F(Computer, SunkFromY350ClimbsWithoutADrawAndEntersPhase1) {
  const float ys[] = {350.0f, 351.0f, 470.0f};
  const int phases[] = {0, 1, 2, 3};
  for (float y : ys) {
    for (int phase : phases) {
      SCOPED_TRACE(::testing::Message() << "Y " << y << " phase " << phase);
      Fighter[2].Y = y;
      ComRecover = phase;
      ComHold = 5;
      ComCharging = 1;
      ComPad = PAD_B + PAD_LEFT;
      EXPECT_EQ(RunCom({}), PAD_UP);
      EXPECT_EQ(ComPad, PAD_UP);
      EXPECT_EQ(ComRecover, 1);
      EXPECT_EQ(ComHold, 5);       // kept
      EXPECT_EQ(ComCharging, 1);   // kept
    }
  }
}

TEST_F(Computer, JustAbove350IsNotSunk) {
  Fighter[2].Y = 349.9f;
  Fighter[1].Y = 100.0f;  // above: no down
  EXPECT_EQ(RunCom({{2, 1}, {4, 1}, {10, 0}}), PAD_UP);
  EXPECT_EQ(ComRecover, 0);
}

// ---- recovering ----

namespace {

struct RecoverCase {
  const char* what;
  int phase;         // ComRecover before the call
  int charging;      // ComCharging before the call
  float ownY;
  std::vector<Draw> draws;
  int pad;
  int phaseAfter;
};

const RecoverCase kRecover[] = {
    {"phase 1 stays", 1, 0, 300.0f, {{40, 5}}, PAD_UP, 1},
    {"phase 1 to 2", 1, 0, 300.0f, {{40, 0}, {20, 3}}, PAD_UP + PAD_LEFT, 2},
    {"phase 1 to 2 to 3 in one call", 1, 0, 300.0f, {{40, 0}, {20, 0}, {20, 4}}, PAD_UP + PAD_RIGHT, 3},
    {"phase 3 back to 1 shows next call", 1, 0, 300.0f, {{40, 0}, {20, 0}, {20, 0}}, PAD_UP + PAD_RIGHT, 1},
    {"phase 2 stays", 2, 0, 300.0f, {{20, 1}}, PAD_UP + PAD_LEFT, 2},
    {"phase 2 to 3", 2, 0, 300.0f, {{20, 0}, {20, 9}}, PAD_UP + PAD_RIGHT, 3},
    {"phase 3 stays", 3, 0, 300.0f, {{20, 2}}, PAD_UP + PAD_RIGHT, 3},
    {"phase 3 to 1", 3, 0, 300.0f, {{20, 0}}, PAD_UP + PAD_RIGHT, 1},
    {"Y exactly 100 keeps recovering", 1, 0, 100.0f, {{40, 1}}, PAD_UP, 1},
    {"Y exactly 100 keeps recovering in phase 3", 3, 0, 100.0f, {{20, 1}}, PAD_UP + PAD_RIGHT, 3},
    // A charge cut short by sinking: the phases run, the output is up alone.
    {"charging, phase 1", 1, 1, 300.0f, {{40, 1}}, PAD_UP, 1},
    {"charging, phase 1 to 2", 1, 1, 300.0f, {{40, 0}, {20, 1}}, PAD_UP, 2},
    {"charging, phase 2", 2, 1, 300.0f, {{20, 1}}, PAD_UP, 2},
    {"charging, phase 3 to 1", 3, 1, 300.0f, {{20, 0}}, PAD_UP, 1},
};

}  // namespace

TEST_F(Computer, RecoveryPhasesChainWithinOneCall) {
  for (const RecoverCase& c : kRecover) {
    SCOPED_TRACE(c.what);
    Fighter[2].Y = c.ownY;
    ComRecover = c.phase;
    ComCharging = c.charging;
    ComHold = 9;  // whatever the hold was, a recovery frame uses it up
    ComPad = 0;
    EXPECT_EQ(RunCom(c.draws), c.pad);
    EXPECT_EQ(ComRecover, c.phaseAfter);
    EXPECT_EQ(ComHold, 0);
    EXPECT_EQ(ComCharging, c.charging);
  }
}

TEST_F(Computer, RecoveryEndsBelowY100WithAFreshDecisionInTheSameCall) {
  Fighter[2].Y = 99.5f;
  Fighter[1].Y = 300.0f;  // below
  ComRecover = 2;
  ComCharging = 1;
  // The phase's draw, then a whole decision: Pibbon above y 150 also weighs
  // an attack and a charge.
  int pad = RunCom({{20, 5}, {2, 0}, {4, 1}, {10, 3}, {2, 1}, {3, 1}});
  EXPECT_EQ(pad, PAD_LEFT + PAD_UP + PAD_DOWN);
  EXPECT_EQ(ComRecover, 0);
  EXPECT_EQ(ComHold, 10);
  EXPECT_EQ(ComCharging, 0);
}

TEST_F(Computer, RecoveryFromPhase1CanEndInAChargeDecision) {
  Fighter[2].Y = 50.0f;
  Fighter[1].Y = 10.0f;
  ComRecover = 1;
  int pad = RunCom({{40, 0}, {20, 0}, {20, 0}, {2, 0}, {4, 0}, {10, 0}, {2, 0}, {3, 0}});
  EXPECT_EQ(pad, PAD_B + PAD_UP);
  EXPECT_EQ(ComRecover, 0);
  EXPECT_EQ(ComCharging, 1);
  EXPECT_EQ(ComHold, 40);  // (7 - 1) * 5 + 10
}

TEST_F(Computer, SinkingBackDuringPhase2Or3ReturnsToPhase1) {
  for (int phase = 2; phase <= 3; phase++) {
    Fighter[2].Y = 300.0f;
    ComRecover = phase;
    RunCom({{20, 1}});
    Fighter[2].Y = 360.0f;
    EXPECT_EQ(RunCom({}), PAD_UP);
    EXPECT_EQ(ComRecover, 1);
    Fighter[2].Y = 348.0f;
    EXPECT_EQ(RunCom({{40, 1}}), PAD_UP);
  }
}

// ---- holding ----

TEST_F(Computer, APlainHoldRepeatsTheOutputWithoutDrawing) {
  ComPad = PAD_A + PAD_RIGHT + PAD_UP;
  ComHold = 3;
  for (int left = 2; left >= 0; left--) {
    EXPECT_EQ(RunCom({}), PAD_A + PAD_RIGHT + PAD_UP);
    EXPECT_EQ(ComHold, left);
  }
  // Hold used up: the next call decides.
  Fighter[1].Y = 100.0f;
  EXPECT_EQ(RunCom({{2, 1}, {4, 0}, {10, 0}}), 0);
  EXPECT_EQ(ComHold, 7);
}

TEST_F(Computer, AChargeHoldsBTowardFighter1AndReleasesOnItsLastFrame) {
  ComPad = PAD_B + PAD_UP;
  ComCharging = 1;
  ComHold = 4;
  EXPECT_EQ(RunCom({}), PAD_B + PAD_LEFT);   // fighter 1 to the left
  Fighter[1].X = 600.0f;
  EXPECT_EQ(RunCom({}), PAD_B + PAD_RIGHT);  // follows fighter 1 every frame
  Fighter[1].X = Fighter[2].X;
  EXPECT_EQ(RunCom({}), PAD_B + PAD_LEFT);   // equal X counts as left
  EXPECT_EQ(ComHold, 1);
  EXPECT_EQ(RunCom({}), PAD_UP);             // B let go
  EXPECT_EQ(ComHold, 0);
  EXPECT_EQ(ComCharging, 1);                 // until the next decision
  Fighter[1].Y = 100.0f;
  RunCom({{2, 1}, {4, 1}, {10, 0}});
  EXPECT_EQ(ComCharging, 0);
}

// ---- deciding ----

namespace {

struct DecideCase {
  const char* what;
  int gravity;
  int kind;
  float ownY, gauge;
  float targetX, targetY;  // fighter 1; fighter 2 stands at X 440
  std::vector<Draw> draws;
  int pad, hold, charging;
};

const int L = PAD_LEFT, R = PAD_RIGHT, U = PAD_UP, D = PAD_DOWN, A = PAD_A, B = PAD_B;
const int P = CHARA_PIBBON, T = CHARA_TEMBREL;

const DecideCase kDecide[] = {
    // Movement without the gravity option: toward 1 in 3, up 4 in 5, down
    // toward a lower target while the gauge is below 6. No attacks this low.
    {"toward and up", 0, P, 200.0f, 1.0f, 100.0f, 100.0f, {{2, 0}, {4, 1}, {10, 0}}, L + U, 7, 0},
    {"down alone", 0, P, 200.0f, 1.0f, 100.0f, 300.0f, {{2, 1}, {4, 0}, {10, 10}}, D, 17, 0},
    {"up and down together", 0, P, 200.0f, 1.0f, 100.0f, 300.0f, {{2, 2}, {4, 2}, {10, 5}}, U + D, 12, 0},
    {"right, up and down", 0, P, 200.0f, 1.0f, 600.0f, 300.0f, {{2, 0}, {4, 4}, {10, 5}}, R + U + D, 12, 0},
    {"gauge 6 no longer presses down", 0, P, 200.0f, 6.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 0}}, L + U, 7, 0},
    {"gauge just below 6 does", 0, P, 200.0f, 5.99f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 0}}, L + U + D, 7, 0},
    {"equal Y is not below", 0, P, 200.0f, 1.0f, 100.0f, 200.0f, {{2, 1}, {4, 0}, {10, 0}}, 0, 7, 0},
    {"equal X is left", 0, P, 200.0f, 1.0f, 440.0f, 200.0f, {{2, 0}, {4, 0}, {10, 0}}, L, 7, 0},

    // Movement with the gravity option: toward 1 in 2, then one vertical bit
    // 1 in 2, down toward a lower target at any gauge, else up.
    {"gravity: toward and down", 1, P, 200.0f, 1.0f, 100.0f, 300.0f, {{1, 0}, {1, 0}, {10, 0}}, L + D, 7, 0},
    {"gravity: toward and up", 1, P, 200.0f, 1.0f, 600.0f, 100.0f, {{1, 0}, {1, 0}, {10, 3}}, R + U, 10, 0},
    {"gravity: nothing", 1, P, 200.0f, 1.0f, 100.0f, 300.0f, {{1, 1}, {1, 1}, {10, 0}}, 0, 7, 0},
    {"gravity: equal Y goes up", 1, P, 200.0f, 1.0f, 100.0f, 200.0f, {{1, 1}, {1, 0}, {10, 0}}, U, 7, 0},
    {"gravity: down at a high gauge", 1, P, 200.0f, 10.0f, 100.0f, 300.0f, {{1, 1}, {1, 0}, {10, 0}}, D, 7, 0},

    // Pibbon above y 150: attack A 1 in 3, then a charge 1 in 4 below gauge 7.
    {"Pibbon at Y 150 does not attack", 0, P, 150.0f, 1.0f, 100.0f, 100.0f, {{2, 0}, {4, 1}, {10, 0}}, L + U, 7, 0},
    {"Pibbon attack, target above", 0, P, 149.9f, 1.0f, 100.0f, 100.0f, {{2, 1}, {4, 0}, {10, 4}, {2, 0}, {3, 1}}, A + L + U, 11, 0},
    {"Pibbon attack, target below", 0, P, 149.9f, 1.0f, 600.0f, 300.0f, {{2, 1}, {4, 0}, {10, 4}, {2, 0}, {3, 1}}, A + R + D, 11, 0},
    {"Pibbon attack, target level", 0, P, 100.0f, 1.0f, 100.0f, 100.0f, {{2, 1}, {4, 0}, {10, 0}, {2, 0}, {3, 2}}, A + L + U, 7, 0},
    {"Pibbon attack at gauge 6 presses up", 0, P, 100.0f, 6.0f, 100.0f, 300.0f, {{2, 1}, {4, 0}, {10, 0}, {2, 0}, {3, 2}}, A + L + U, 7, 0},
    {"Pibbon no attack keeps the movement", 0, P, 100.0f, 1.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 0}, {2, 2}, {3, 3}}, L + U + D, 7, 0},
    {"Pibbon charge at gauge 1", 0, P, 100.0f, 1.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 9}, {2, 1}, {3, 0}}, B + U, 40, 1},
    {"Pibbon charge beats attack", 0, P, 100.0f, 1.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 9}, {2, 0}, {3, 0}}, B + U, 40, 1},
    {"Pibbon charge at gauge 3", 0, P, 100.0f, 3.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 9}, {2, 1}, {3, 0}}, B + U, 30, 1},
    {"Pibbon charge at gauge 5", 0, P, 100.0f, 5.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 9}, {2, 1}, {3, 0}}, B + U, 20, 1},
    {"Pibbon charge just below gauge 7", 0, P, 100.0f, 6.99f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 9}, {2, 1}, {3, 0}}, B + U, 10, 1},
    {"Pibbon no charge at gauge 7, draw still made", 0, P, 100.0f, 7.0f, 100.0f, 100.0f, {{2, 0}, {4, 1}, {10, 2}, {2, 1}, {3, 0}}, L + U, 9, 0},
    {"Pibbon attack under gravity", 1, P, 100.0f, 1.0f, 100.0f, 300.0f, {{1, 1}, {1, 1}, {10, 0}, {2, 0}, {3, 1}}, A + L + D, 7, 0},
    {"Pibbon at Y 160 does not attack", 0, P, 160.0f, 1.0f, 100.0f, 100.0f, {{2, 0}, {4, 1}, {10, 0}}, L + U, 7, 0},

    // Tembrel above y 200: attack A 1 in 2, then a charge 1 in 4 at any gauge
    // with a third draw for its length.
    {"Tembrel at Y 200 does not attack", 0, T, 200.0f, 1.0f, 100.0f, 100.0f, {{2, 0}, {4, 1}, {10, 0}}, L + U, 7, 0},
    {"Tembrel at Y 160 attacks", 0, T, 160.0f, 1.0f, 100.0f, 100.0f, {{2, 1}, {4, 0}, {10, 0}, {1, 0}, {3, 1}}, A + L + U, 7, 0},
    {"Tembrel attack below gauge 8 presses down", 0, T, 199.9f, 7.9f, 100.0f, 300.0f, {{2, 1}, {4, 0}, {10, 1}, {1, 0}, {3, 1}}, A + L + D, 8, 0},
    {"Tembrel attack at gauge 8 presses up", 0, T, 199.9f, 8.0f, 100.0f, 300.0f, {{2, 1}, {4, 0}, {10, 1}, {1, 0}, {3, 1}}, A + L + U, 8, 0},
    {"Tembrel no attack keeps the movement", 0, T, 100.0f, 1.0f, 600.0f, 300.0f, {{2, 0}, {4, 0}, {10, 0}, {1, 1}, {3, 1}}, R + D, 7, 0},
    {"Tembrel charge r 0", 0, T, 100.0f, 1.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 5}, {1, 1}, {3, 0}, {3, 0}}, B + U, 10, 1},
    {"Tembrel charge r 1", 0, T, 100.0f, 1.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 5}, {1, 1}, {3, 0}, {3, 1}}, B + U, 20, 1},
    {"Tembrel charge r 2", 0, T, 100.0f, 1.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 5}, {1, 0}, {3, 0}, {3, 2}}, B + U, 30, 1},
    {"Tembrel charge r 3", 0, T, 100.0f, 1.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 5}, {1, 1}, {3, 0}, {3, 3}}, B + U, 40, 1},
    {"Tembrel charge at gauge 11", 0, T, 100.0f, 11.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 5}, {1, 1}, {3, 0}, {3, 3}}, B + U, 10, 1},
    {"Tembrel charge at gauge 14", 0, T, 100.0f, 14.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 5}, {1, 1}, {3, 0}, {3, 3}}, B + U, 1, 1},
    {"Tembrel charge at gauge 14.5 truncates toward 0", 0, T, 100.0f, 14.5f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 5}, {1, 1}, {3, 0}, {3, 3}}, B + U, 0, 1},
    {"Tembrel charge at gauge 15", 0, T, 100.0f, 15.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 5}, {1, 1}, {3, 0}, {3, 3}}, B + U, -2, 1},
    {"Tembrel charge at gauge 20, r 0", 0, T, 100.0f, 20.0f, 100.0f, 300.0f, {{2, 0}, {4, 1}, {10, 5}, {1, 1}, {3, 0}, {3, 0}}, B + U, 10, 1},
    {"Tembrel charge under gravity", 1, T, 100.0f, 1.0f, 100.0f, 300.0f, {{1, 0}, {1, 0}, {10, 5}, {1, 1}, {3, 0}, {3, 2}}, B + U, 30, 1},
};

}  // namespace

TEST_F(Computer, DecisionsDrawInOrderAndBuildTheirBits) {
  for (const DecideCase& c : kDecide) {
    SCOPED_TRACE(c.what);
    FixedGravity = c.gravity;
    Fighter[2].Kind = c.kind;
    Fighter[2].Y = c.ownY;
    Fighter[2].Gauge = c.gauge;
    Fighter[1].X = c.targetX;
    Fighter[1].Y = c.targetY;
    ComHold = 0;
    ComPad = PAD_A + PAD_B;      // a new decision starts from nothing
    ComCharging = 1;
    EXPECT_EQ(RunCom(c.draws), c.pad);
    EXPECT_EQ(ComPad, c.pad);
    EXPECT_EQ(ComHold, c.hold);
    EXPECT_EQ(ComCharging, c.charging);
    EXPECT_EQ(ComRecover, 0);
  }
}

TEST_F(Computer, ANegativeHoldAlsoMeansDecide) {
  ComHold = -2;  // left by a short Tembrel charge
  Fighter[1].Y = 100.0f;
  EXPECT_EQ(RunCom({{2, 1}, {4, 1}, {10, 0}}), PAD_UP);
}

// ---- whole decisions over several calls ----

TEST_F(Computer, APibbonChargeAtGauge1HoldsB40FramesThenLetsGo) {
  Fighter[2].Y = 120.0f;
  Fighter[1].Y = 100.0f;
  EXPECT_EQ(RunCom({{2, 1}, {4, 0}, {10, 0}, {2, 1}, {3, 0}}), PAD_B + PAD_UP);
  int framesWithB = 1;
  for (int i = 0; i < 39; i++) {
    int pad = RunCom({});
    EXPECT_EQ(pad, PAD_B + PAD_LEFT) << "hold frame " << i + 1;
    if (pad & PAD_B) framesWithB++;
  }
  EXPECT_EQ(framesWithB, 40);
  EXPECT_EQ(RunCom({}), PAD_UP);
  EXPECT_EQ(RunCom({{2, 1}, {4, 0}, {10, 0}, {2, 1}, {3, 1}}), 0);  // decides anew
}

TEST_F(Computer, ADecisionLastsItsHoldPlusOneFrames) {
  const int holdDraws[] = {0, 10};
  Fighter[1].Y = 100.0f;
  for (int h : holdDraws) {
    SCOPED_TRACE(h);
    ComHold = 0;
    EXPECT_EQ(RunCom({{2, 0}, {4, 1}, {10, h}}), PAD_LEFT + PAD_UP);
    for (int i = 0; i < h + 7; i++) EXPECT_EQ(RunCom({}), PAD_LEFT + PAD_UP);
    // Frame h + 9: a new decision.
    EXPECT_EQ(RunCom({{2, 1}, {4, 0}, {10, 0}}), 0);
  }
}

TEST_F(Computer, ATembrelChargeWithNoHoldPressesBOnOneFrameOnly) {
  Fighter[2].Kind = CHARA_TEMBREL;
  Fighter[2].Y = 100.0f;
  Fighter[2].Gauge = 15.0f;  // 3 * (11 - 15) + 10 = -2
  Fighter[1].Y = 50.0f;
  EXPECT_EQ(RunCom({{2, 1}, {4, 0}, {10, 0}, {1, 1}, {3, 0}, {3, 3}}), PAD_B + PAD_UP);
  EXPECT_EQ(RunCom({{2, 1}, {4, 0}, {10, 0}, {1, 1}, {3, 1}}), 0);
  EXPECT_EQ(ComCharging, 0);

  // Gauge 14: a hold of 1, so the next frame already lets go of B.
  Fighter[2].Gauge = 14.0f;
  ComHold = 0;
  EXPECT_EQ(RunCom({{2, 1}, {4, 0}, {10, 0}, {1, 1}, {3, 0}, {3, 3}}), PAD_B + PAD_UP);
  EXPECT_EQ(RunCom({}), PAD_UP);
  EXPECT_EQ(RunCom({{2, 1}, {4, 0}, {10, 0}, {1, 1}, {3, 1}}), 0);
}

TEST_F(Computer, SinkingDuringAChargeLetsGoOfBAndRecoversWithUpAlone) {
  ComPad = PAD_B + PAD_LEFT;
  ComCharging = 1;
  ComHold = 20;
  Fighter[2].Y = 355.0f;
  EXPECT_EQ(RunCom({}), PAD_UP);
  Fighter[2].Y = 300.0f;
  EXPECT_EQ(RunCom({{40, 0}, {20, 7}}), PAD_UP);  // phase 2, which alone is up-left
  EXPECT_EQ(ComRecover, 2);
  EXPECT_EQ(RunCom({{20, 0}, {20, 7}}), PAD_UP);  // phase 3, alone up-right
  EXPECT_EQ(ComRecover, 3);
  // High again: the decision clears the charge.
  Fighter[2].Y = 90.0f;
  Fighter[1].Y = 50.0f;
  EXPECT_EQ(RunCom({{20, 3}, {2, 0}, {4, 1}, {10, 0}, {2, 1}, {3, 1}}), PAD_LEFT + PAD_UP);
  EXPECT_EQ(ComCharging, 0);
  EXPECT_EQ(ComRecover, 0);
}

// ---- the battle frame's use of it ----

TEST_F(Computer, OnePlayerBattleFrameFeedsItsOutputToFighter2) {
  Fighter[2].Y = 400.0f;  // sunk: output up, no draw
  BattleFrame();
  EXPECT_EQ(Input[2], PAD_UP);
  EXPECT_EQ(ComRecover, 1);
}

TEST_F(Computer, TwoPlayerBattleNeverChangesTheComputersState) {
  TwoPlayer = 1;
  ComPad = PAD_A + PAD_RIGHT;
  ComHold = 4;
  ComRecover = 2;
  ComCharging = 1;
  Fighter[2].Y = 400.0f;
  KitTestSetJoypad(PAD_LEFT);
  int draws = KitTestRandomCalls();
  for (int i = 0; i < 3; i++) BattleFrame();
  EXPECT_EQ(Input[2], PAD_LEFT);
  EXPECT_EQ(ComPad, PAD_A + PAD_RIGHT);
  EXPECT_EQ(ComHold, 4);
  EXPECT_EQ(ComRecover, 2);
  EXPECT_EQ(ComCharging, 1);
  EXPECT_EQ(KitTestRandomCalls(), draws);
}
