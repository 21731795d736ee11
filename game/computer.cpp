// computer.cpp -- the computer opponent: pad bits for fighter 2 in the one-player mode
#include "game.h"

// The computer decides at random, keeps its output for a random number of
// frames and decides again. Sunk low, it climbs back in a weaving pattern
// (up, up-left, up-right) until it is high again. It sees only the two
// positions, its own gauge and character, and the gravity option.
//
// Every draw below is made whenever its step is reached, also where a later
// test throws the result away, so the stream of random numbers is always
// consumed the same way.

// Fighter 1 to the right of fighter 2: right; otherwise (equal X too) left.
static int TowardBit(void) { return Fighter[1].X > Fighter[2].X ? PAD_RIGHT : PAD_LEFT; }

// Fighter 1 strictly lower on the screen than fighter 2.
static int TargetBelow(void) { return Fighter[1].Y > Fighter[2].Y; }

// Recovery phases: 1 up, 2 up-left, 3 up-right. Each phase may hand over to
// the next in the same call; the change from 3 back to 1 shows next call.
static void Recover(float ownY) {
  ComHold = 1;
  if (ComRecover == 1) {
    ComPad = PAD_UP;
    if (GetRandom(40) == 0) ComRecover = 2;
  }
  if (ComRecover == 2) {
    ComPad = PAD_UP + PAD_LEFT;
    if (GetRandom(20) == 0) ComRecover = 3;
  }
  if (ComRecover == 3) {
    ComPad = PAD_UP + PAD_RIGHT;
    if (GetRandom(20) == 0) ComRecover = 1;
  }
  if (ownY < 100.0f) {  // high again: decide afresh in this same call
    ComHold = 0;
    ComRecover = 0;
  }
}

static void Decide(float ownY, float ownGauge) {
  ComPad = 0;
  ComCharging = 0;

  // Movement. Without the gravity option the fighter sinks by its gauge, so
  // the computer mostly presses up; up and down together cancel out.
  if (FixedGravity == 0) {
    if (GetRandom(2) == 0) ComPad += TowardBit();
    if (GetRandom(4) != 0) ComPad += PAD_UP;
    if (TargetBelow() && ownGauge < 6.0f) ComPad += PAD_DOWN;
  } else {
    if (GetRandom(1) == 0) ComPad += TowardBit();
    if (GetRandom(1) == 0) ComPad += TargetBelow() ? PAD_DOWN : PAD_UP;
  }

  ComHold = GetRandom(10) + 7;

  // High enough on the screen, an attack replaces the movement (keeping the
  // hold); a charge replaces both.
  if (Fighter[2].Kind == CHARA_PIBBON && ownY < 150.0f) {
    if (GetRandom(2) == 0)
      ComPad = PAD_A + TowardBit() + (TargetBelow() && ownGauge < 6.0f ? PAD_DOWN : PAD_UP);
    if (GetRandom(3) == 0 && ownGauge < 7.0f) {
      ComPad = PAD_B + PAD_UP;
      ComCharging = 1;
      ComHold = (int)((7.0f - ownGauge) * 5.0f + 10.0f);
    }
  }
  if (Fighter[2].Kind == CHARA_TEMBREL && ownY < 200.0f) {
    if (GetRandom(1) == 0)
      ComPad = PAD_A + TowardBit() + (TargetBelow() && ownGauge < 8.0f ? PAD_DOWN : PAD_UP);
    if (GetRandom(3) == 0) {
      ComPad = PAD_B + PAD_UP;
      ComCharging = 1;
      int r = GetRandom(3);
      // Past gauge 14 this can be 0 or less: B is then pressed for one frame.
      ComHold = (int)((float)r * (11.0f - ownGauge) + 10.0f);
    }
  }
}

// Pad bits for the computer's fighter; only fighter 2 is ever the computer's,
// so its own fighter is Fighter[2] and its target Fighter[1].
int ComputerInput(int p) {
  (void)p;
  float ownY = Fighter[2].Y;
  float ownGauge = Fighter[2].Gauge;

  // Sunk: climb at once, then recover from phase 1.
  if (ownY >= 350.0f) {
    ComPad = PAD_UP;
    ComRecover = 1;
    return ComPad;
  }

  if (ComRecover > 0) Recover(ownY);

  // Holding: repeat the output. A charge holds B toward fighter 1 and lets
  // go of B on the hold's last frame.
  if (ComHold >= 1) {
    ComHold = ComHold - 1;
    if (ComCharging == 1) {
      ComPad = PAD_B + TowardBit();
      if (ComHold == 0) ComPad = PAD_UP;
    }
    return ComPad;
  }

  Decide(ownY, ownGauge);
  return ComPad;
}
