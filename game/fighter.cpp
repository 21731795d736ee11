// fighter.cpp -- the two fighters' controllers and their action states
//
// UpdatePibbon and UpdateTembrel are twins: one state machine (free, attack A,
// charge, fire) with each character's own spawns, facings and speeds. Their
// steps stand side by side below so the differences show.
#include "game.h"
#include "fighter_move.h"

// ---- free step: A starts attack A, else B starts a charge ----

static void PibbonFreeStep(int p) {
  GameObject* f = &Fighter[p];
  if (Input[p] & PAD_A) {
    f->State = ST_ATTACK;
    f->AttackDir = f->Dir;
    f->Speed = f->Speed / 2;
    f->Timer = 0;
  } else if (Input[p] & PAD_B) {
    f->State = ST_CHARGE;  // Timer is already 0 while free
  }
}

static void TembrelFreeStep(int p) {
  GameObject* f = &Fighter[p];
  if (Input[p] & PAD_A) {
    f->State = ST_ATTACK;
    f->AttackDir = f->Dir;
    f->Speed = f->Speed / 2;
    f->Timer = 0;
  } else if (Input[p] & PAD_B) {
    f->State = ST_CHARGE;  // Tembrel charges facing a latched way, at half speed
    f->AttackDir = f->Dir;
    f->Speed = f->Speed / 2;
    f->Timer = 0;
  }
}

// ---- attack A: frames 1-19 first phase, 20-39 second, then held A keeps it
// going (standing frame) until A is let go or frame 70 ----

static void PibbonAttackStep(int p) {
  GameObject* f = &Fighter[p];
  if (f->Timer < 70) f->Timer++;
  if (f->Timer < 20) {
    f->Image = FighterImage(ImgPib, 3, f->AttackDir);
    if (f->Timer == 1) SpawnStrikeA(p);
  }
  if (f->Timer >= 20) {
    f->Image = FighterImage(ImgPib, 4, f->AttackDir);
    if (f->Timer == 20) SpawnStrikeB(p);
  }
  if (f->Timer >= 40) {
    if ((Input[p] & PAD_A) && f->Timer < 70) {
      f->Image = FighterImage(ImgPib, 0, f->Dir);
    } else {
      f->Timer = 0;  // the ending frame keeps the second-phase picture
      f->Speed = f->Speed * 2;
      f->State = ST_FREE;
    }
  }
}

static void TembrelAttackStep(int p) {
  GameObject* f = &Fighter[p];
  if (f->Timer < 70) f->Timer++;
  if (f->Timer < 20) {
    f->Image = FighterImage(ImgTmb, 3, f->AttackDir);
    if (f->Timer == 1) SpawnTembrelShot(p);
  }
  if (f->Timer >= 20) {
    f->Image = FighterImage(ImgTmb, 4, f->AttackDir);
    if (f->Timer == 20) SpawnTembrelShot(p);
  }
  if (f->Timer >= 40) {
    if ((Input[p] & PAD_A) && f->Timer < 70) {
      f->Image = FighterImage(ImgTmb, 0, f->Dir);
    } else {
      f->Timer = 0;  // the ending frame keeps the second-phase picture
      f->Speed = f->Speed * 2;
      f->State = ST_FREE;
    }
  }
}

// ---- charge: counts while B is held, and on alone until 10; left and right
// turn the fighter (right wins a held pair) ----

static void PibbonChargeStep(int p) {
  GameObject* f = &Fighter[p];
  if ((Input[p] & PAD_B) || f->Charge < 10) {
    if (Input[p] & PAD_LEFT) f->Dir = DIR_LEFT;
    if (Input[p] & PAD_RIGHT) f->Dir = DIR_RIGHT;
    f->Image = FighterImage(ImgPib, 6, f->Dir);
    f->Charge++;
  } else {
    if (f->Charge > 40) f->Charge = 40;
    f->Charge = f->Charge / 10;  // now the number of shots to fire, 1 to 4
    f->State = ST_FIRE;
  }
}

static void TembrelChargeStep(int p) {
  GameObject* f = &Fighter[p];
  if ((Input[p] & PAD_B) || f->Charge < 10) {
    if (Input[p] & PAD_LEFT) f->AttackDir = DIR_LEFT;
    if (Input[p] & PAD_RIGHT) f->AttackDir = DIR_RIGHT;
    f->Image = FighterImage(ImgTmb, 6, f->AttackDir);
    f->Charge++;
  } else {
    // The capped charge is the blast's power; it stays for the next charge.
    if (f->Charge > 40) f->Charge = 40;
    f->State = ST_FIRE;
  }
}

// ---- fire: 31 frames, Timer 0 to 30 at the start of each step ----

static void PibbonFireStep(int p) {
  GameObject* f = &Fighter[p];
  f->Image = FighterImage(ImgPib, 5, f->Dir);
  // A shot every fifth frame while any are left; a full pool still uses one up.
  if (f->Timer % 5 == 0 && f->Charge != 0) {
    SpawnPibbonShot(p);
    f->Charge = f->Charge - 1;
  }
  f->Timer++;
  if (f->Timer > 30) {
    f->State = ST_FREE;
    f->Timer = 0;
  }
}

static void TembrelFireStep(int p) {
  GameObject* f = &Fighter[p];
  f->Image = FighterImage(ImgTmb, 5, f->AttackDir);
  if (f->Timer == 0) SpawnBlast(p);
  f->Timer++;
  if (f->Timer > 30) {
    f->Speed = f->Speed * 2;
    f->Timer = 0;
    f->State = ST_FREE;
  }
}

// ---- the controllers: one frame of fighter p ----
// Each step reads State as the steps before it in this call left it, so an
// action begun in the free step has its first frame in the same call.

void UpdatePibbon(int p) {
  GameObject* f = &Fighter[p];
  if (f->State == ST_FREE || f->State == ST_ATTACK) MoveFighter(p, ImgPib);
  if (f->State == ST_FREE) PibbonFreeStep(p);
  if (f->State == ST_ATTACK) PibbonAttackStep(p);
  if (f->State == ST_CHARGE) PibbonChargeStep(p);
  if (f->State == ST_FIRE) PibbonFireStep(p);
  SinkFighter(p);
  BoundFighter(p);
  FallOutTest(p);
}

void UpdateTembrel(int p) {
  GameObject* f = &Fighter[p];
  if (f->State == ST_FREE || f->State == ST_ATTACK || f->State == ST_FIRE) MoveFighter(p, ImgTmb);
  if (f->State == ST_FREE) TembrelFreeStep(p);
  if (f->State == ST_ATTACK) TembrelAttackStep(p);
  if (f->State == ST_CHARGE) TembrelChargeStep(p);
  if (f->State == ST_FIRE) TembrelFireStep(p);
  SinkFighter(p);
  BoundFighter(p);
  FallOutTest(p);
}
