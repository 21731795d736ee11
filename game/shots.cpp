// shots.cpp -- the five pools of shots and attack effects: spawns and passes
//
// Shots take the first free record of their character's pool and fly level
// until they leave the screen or hit. Effects use the record of their maker's
// fighter index, sit beside it for ten drawn frames, and follow it as it moves.
#include "game.h"

// ---- shot spawns: the first record whose Gauge is exactly 0.0; none free, no shot ----

void SpawnPibbonShot(int p) {
  GameObject* f = &Fighter[p];
  for (int r = 0; r < POOL_MAX; r++) {
    GameObject* s = &PibbonShot[r];
    if (s->Gauge != 0.0f) continue;
    s->Gauge = 1.0f;
    s->Owner = f->Owner;
    s->Y = f->Y + s->Height;
    if (f->Dir == DIR_RIGHT) {  // right edges line up
      s->X = f->X + f->Width - s->Width;
      s->Dir = DIR_RIGHT;
    } else {  // left edges line up
      s->X = f->X;
      s->Dir = DIR_LEFT;
    }
    return;  // Image is the same shot picture both ways, set at start-up
  }
}

void SpawnTembrelShot(int p) {
  GameObject* f = &Fighter[p];
  for (int r = 0; r < POOL_MAX; r++) {
    GameObject* s = &TembrelShot[r];
    if (s->Gauge != 0.0f) continue;
    s->Gauge = 1.0f;
    s->Owner = f->Owner;
    s->Y = f->Y + s->Height;
    if (f->AttackDir == DIR_RIGHT) {  // the way the attack began, not the facing now
      s->X = f->X + f->Width - s->Width;
      s->Dir = DIR_RIGHT;
      s->Image = ImgTmx[2];
    } else {
      s->X = f->X;
      s->Dir = DIR_LEFT;
      s->Image = ImgTmx[3];
    }
    return;
  }
}

// ---- shot passes: move, free when wholly off the screen, draw ----
// A shot freed here is still drawn (off the screen) but cannot hit this frame.

void UpdatePibbonShots(void) {
  for (int i = 0; i < POOL_MAX; i++) {
    GameObject* s = &PibbonShot[i];
    if (s->Gauge != 1.0f) continue;
    if (s->Dir == DIR_RIGHT)
      s->X = s->X + s->Speed;
    else
      s->X = s->X - s->Speed;
    if (s->X < -s->Width)
      s->Gauge = 0.0f;
    else if (s->X > 640.0f)
      s->Gauge = 0.0f;
    DrawImage((int)s->X, (int)s->Y, s->Image, 1);
  }
}

void UpdateTembrelShots(void) {
  for (int i = 0; i < POOL_MAX; i++) {
    GameObject* s = &TembrelShot[i];
    if (s->Gauge != 1.0f) continue;
    if (s->Dir == DIR_RIGHT)
      s->X = s->X + s->Speed;
    else
      s->X = s->X - s->Speed;
    if (s->X < -s->Width)
      s->Gauge = 0.0f;
    else if (s->X > 640.0f)
      s->Gauge = 0.0f;
    DrawImage((int)s->X, (int)s->Y, s->Image, 1);
  }
}

// ---- effect spawns: record p, ten frames of life ----
// A record still live simply starts again.

void SpawnStrikeA(int p) {
  StrikeA[p].Gauge = 10.0f;
  StrikeA[p].Owner = p;
  StrikeA[p].Dir = Fighter[p].Dir;  // the attack's direction, latched this frame
}

void SpawnStrikeB(int p) {
  // Its side comes from the same attack's StrikeA record.
  StrikeB[p].Gauge = 10.0f;
  StrikeB[p].Owner = p;
}

void SpawnBlast(int p) {
  Blast[p].Gauge = 10.0f;
  Blast[p].Owner = p;
  Blast[p].Dir = Fighter[p].AttackDir;
  Blast[p].Power = (float)Fighter[p].Charge;
}

// ---- effect passes: place beside the owner, draw, age one frame ----
// Only records 1 and 2 ever live. The side stays the one fixed at the spawn,
// whichever way the owner faces now; the two sides are not mirror images.

void UpdateStrikeA(void) {
  for (int i = 0; i <= 2; i++) {
    if (!(StrikeA[i].Gauge > 0.0f)) continue;
    int o = StrikeA[i].Owner;
    GameObject* e = &StrikeA[o];
    float fx = Fighter[o].X, fy = Fighter[o].Y;
    if (StrikeA[o].Dir == DIR_RIGHT) {
      e->X = fx + 75;
      e->Y = fy + 30;
      e->Image = ImgPbx[3];
    } else {
      e->X = fx - e->Width + 10;
      e->Y = fy + 25;
      e->Image = ImgPbx[4];
    }
    DrawImage((int)e->X, (int)e->Y, e->Image, 1);
    e->Gauge = e->Gauge - 1.0f;
  }
}

void UpdateStrikeB(void) {
  for (int i = 0; i <= 2; i++) {
    if (!(StrikeB[i].Gauge > 0.0f)) continue;
    int o = StrikeA[i].Owner;  // the StrikeA of the same attack knows its maker and side
    GameObject* e = &StrikeB[o];
    float fx = Fighter[o].X, fy = Fighter[o].Y;
    if (StrikeA[o].Dir == DIR_RIGHT) {
      e->X = fx + 90;
      e->Y = fy + 25;
      e->Image = ImgPbx[1];
    } else {
      e->X = fx - e->Width + 35;
      e->Y = fy + 30;
      e->Image = ImgPbx[2];
    }
    DrawImage((int)e->X, (int)e->Y, e->Image, 1);
    e->Gauge = e->Gauge - 1.0f;
  }
}

void UpdateBlasts(void) {
  for (int i = 0; i <= 2; i++) {
    if (!(Blast[i].Gauge > 0.0f)) continue;
    int o = Blast[i].Owner;
    GameObject* e = &Blast[o];
    float fx = Fighter[o].X, fy = Fighter[o].Y;
    if (Blast[o].Dir == DIR_RIGHT) {
      e->X = fx + 60;
      e->Y = fy + 15;
      e->Image = ImgTmx[0];
    } else {
      e->X = fx - e->Width + 40;
      e->Y = fy + 15;
      e->Image = ImgTmx[1];
    }
    DrawImage((int)e->X, (int)e->Y, e->Image, 1);
    e->Gauge = e->Gauge - 1.0f;
  }
}
