// fighter_move.cpp -- fighter movement, image frames, sinking, bounds, falling out
#include "game.h"
#include "fighter_move.h"

int FighterImage(const int* images, int frame, int facing) {
  return facing == DIR_RIGHT ? images[frame] : images[7 + frame];
}

void MoveFighter(int p, const int* images) {
  GameObject* f = &Fighter[p];
  int pad = Input[p];
  f->Image = FighterImage(images, 0, f->Dir);

  // Left and right held together cancel: no move, no turn.
  if (!((pad & PAD_LEFT) && (pad & PAD_RIGHT))) {
    if (pad & PAD_LEFT) {
      f->Dir = DIR_LEFT;
      f->X = f->X - f->Speed;
      f->Image = FighterImage(images, 1, DIR_LEFT);
    }
    if (pad & PAD_RIGHT) {
      f->Dir = DIR_RIGHT;
      f->X = f->X + f->Speed;
      f->Image = FighterImage(images, 1, DIR_RIGHT);
    }
  }
  // Up and down never turn the fighter; a diagonal shows the vertical frame.
  if (!((pad & PAD_UP) && (pad & PAD_DOWN))) {
    if (pad & PAD_UP) {
      f->Y = f->Y - f->Speed;
      f->Image = FighterImage(images, 1, f->Dir);
    }
    if (pad & PAD_DOWN) {
      f->Y = f->Y + f->Speed;
      f->Image = FighterImage(images, 2, f->Dir);
    }
  }
}

void SinkFighter(int p) {
  GameObject* f = &Fighter[p];
  if (FixedGravity == 1)
    f->Y = f->Y + 1.0f;
  else
    f->Y = f->Y + f->Gauge;
}

void BoundFighter(int p) {
  GameObject* f = &Fighter[p];
  float right = (float)(640 - f->Width);
  if (f->X < 0.0f) f->X = 0.0f;
  if (f->X > right) f->X = right;
  if (f->Y < 0.0f) f->Y = 0.0f;
}

void FallOutTest(int p) {
  GameObject* f = &Fighter[p];
  // A top edge at exactly 480.0 is still in play, and so is a gauge of exactly 12.0.
  if (f->Y > 480.0f || (FixedGravity == 1 && f->Gauge > 12.0f)) {
    Winner = p == 1 ? 2 : 1;
    Scene = SCENE_RESULT;
  }
}
