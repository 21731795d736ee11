// hits.cpp -- the overlap test of two hit boxes and the frame's hit pass
#include "game.h"

// Edges of a record's hit box, centred in its sprite. Each margin is halved
// in ints before it is added, so an odd difference loses its half pixel
// first; the float sum then truncates toward zero (-0.5 lies at 0).
static void HitBox(const GameObject* o, int* left, int* right, int* top, int* bottom) {
  *left = (int)(o->X + (o->Width - o->HitWidth) / 2);
  *right = (int)(o->X + (o->Width + o->HitWidth) / 2);
  *top = (int)(o->Y + (o->Height - o->HitHeight) / 2);
  *bottom = (int)(o->Y + (o->Height + o->HitHeight) / 2);
}

// 1 when the two hit boxes overlap; boxes that only share an edge line do not.
int HitTest(GameObject a, GameObject b) {
  int aLeft, aRight, aTop, aBottom;
  int bLeft, bRight, bTop, bBottom;
  HitBox(&a, &aLeft, &aRight, &aTop, &aBottom);
  HitBox(&b, &bLeft, &bRight, &bTop, &bBottom);
  if (!(aLeft < bRight)) return 0;
  if (!(bLeft < aRight)) return 0;
  if (!(aTop < bBottom)) return 0;
  if (!(bTop < aBottom)) return 0;
  return 1;
}

// A live record of another fighter's making that overlaps fighter f.
static int HitsFighter(int f, const GameObject* rec) {
  return rec->Gauge > 0.0f && HitTest(Fighter[f], *rec) == 1 && rec->Owner != f;
}

// Adds the damage in double precision and stores the nearest float; nothing caps it.
static void Damage(int f, double amount) { Fighter[f].Gauge = (float)(Fighter[f].Gauge + amount); }

// Runs last in the battle frame, after all drawing, on the positions drawn in
// it: the raised gauges act from the next frame. A shot is used up by its hit;
// an effect hits again in every frame of its life in which it overlaps.
void ResolveHits(void) {
  for (int f = 1; f <= 2; f++) {
    for (int i = 0; i < POOL_MAX; i++) {
      if (HitsFighter(f, &PibbonShot[i])) {
        Damage(f, 0.45);
        PibbonShot[i].Gauge = 0.0f;
      }
      if (HitsFighter(f, &StrikeA[i])) Damage(f, 0.12);
      if (HitsFighter(f, &StrikeB[i])) Damage(f, 0.08);
      if (HitsFighter(f, &TembrelShot[i])) {
        Damage(f, 0.25);
        TembrelShot[i].Gauge = 0.0f;
      }
      if (HitsFighter(f, &Blast[i])) Damage(f, 0.005 * Blast[i].Power);
    }
  }
}
