// pibbon.cpp -- Pibbon: a round, bouncy blue creature with big eyes and stubby arms
#include "pictures.h"

static const Rgb Ink = {18, 30, 82};          // outlines
static const Rgb BodyBase = {38, 138, 236};
static const Rgb BodyLight = {160, 226, 255};
static const Rgb Belly = {196, 238, 255};
static const Rgb EyeWhite = {252, 253, 255};
static const Rgb Pupil = {24, 34, 84};
static const Rgb Mouth = {120, 24, 60};
static const Rgb Tongue = {255, 120, 150};
static const Rgb Blush = {255, 130, 175};
static const Rgb Bobble = {255, 228, 80};
static const Rgb Streak = {170, 240, 255};
static const Rgb Flash = {255, 250, 200};

enum { EYES_OPEN, EYES_ANGRY, EYES_CLOSED, EYES_WIDE };
enum { MOUTH_SMILE, MOUTH_SHOUT, MOUTH_O, MOUTH_FLAT };

// One frame of Pibbon. Body-local points are given for a body of radii 29 x 27
// and follow the body as it squashes and leans.
struct PibPose {
  double bx, by, rx, ry, lean;    // body centre, radii, lean (radians, + forward)
  int eyes, mouth;
  double tipX, tipY;              // antenna tip, from the antenna's base
  double backX, backY, frontX, frontY;  // hands
  double fistR;                   // hand radius
  double footBX, footBY, footBRot, footFX, footFY, footFRot;
  int speedLines, fallLines, aura, flash;
};

static const PibPose Poses[7] = {
    // 00 standing
    {50, 57, 29, 27, 0, EYES_OPEN, MOUTH_SMILE, -6, -15, 19, 73, 83, 73, 6,
     38, 86, 0, 62, 87, 0, 0, 0, 0, 0},
    // 01 moving: leaning into the run, stretched, feet mid-stride
    {53, 55, 31, 25, 0.22, EYES_OPEN, MOUTH_SMILE, -17, -9, 17, 62, 86, 60, 6,
     27, 80, -0.5, 70, 86, 0.2, 1, 0, 0, 0},
    // 02 moving down: squashed into a crouch, arms up, antenna flopped
    {50, 66, 33, 21, 0, EYES_OPEN, MOUTH_O, -12, -6, 16, 46, 84, 46, 6,
     30, 89, 0, 70, 89, 0, 0, 1, 0, 0},
    // 03 attack A, wind-up: leaning back, far fist pulled back
    {47, 57, 29, 27, -0.18, EYES_ANGRY, MOUTH_FLAT, -10, -13, 13, 48, 77, 70, 8,
     33, 87, 0, 66, 87, 0, 0, 0, 0, 0},
    // 04 attack A, strike: lunging, near fist thrown out to the front
    {46, 57, 30, 26, 0.2, EYES_ANGRY, MOUTH_SHOUT, -14, -10, 20, 68, 88, 50, 8,
     24, 86, -0.3, 62, 88, 0, 0, 0, 0, 0},
    // 05 firing: upright with a little recoil, near hand out with the flash
    {45, 57, 29, 27, -0.08, EYES_WIDE, MOUTH_O, -8, -14, 18, 72, 84, 48, 6,
     34, 87, 0, 62, 87, 0, 0, 0, 0, 1},
    // 06 charging: glowing, arms raised, eyes shut in concentration
    {50, 57, 29, 27, 0, EYES_CLOSED, MOUTH_FLAT, 0, -16, 17, 38, 83, 38, 6,
     36, 87, 0, 64, 87, 0, 0, 0, 1, 0},
};

// A body-local point to the frame.
static void BodyPoint(const PibPose& p, double u, double v, double* x, double* y) {
  u *= p.rx / 29;
  v *= p.ry / 27;
  double c = Cos(p.lean), s = Sin(p.lean);
  *x = p.bx + u * c - v * s;
  *y = p.by + u * s + v * c;
}

static void Foot(Canvas* c, double x, double y, double rot) {
  Part(c, Ellipse(x, y, 10.5, 6, rot), Shade(BodyBase, BodyLight, x - 3, y - 4, 12), 2, Ink);
}

static void Arm(Canvas* c, const PibPose& p, double su, double sv, double hx, double hy) {
  double sx, sy;
  BodyPoint(p, su, sv, &sx, &sy);
  Part(c, Line(sx, sy, hx, hy, 4.2), Solid(BodyBase), 2, Ink);
  Part(c, Circle(hx, hy, p.fistR), Shade(BodyBase, BodyLight, hx - 2, hy - 3, p.fistR * 1.6), 2,
       Ink);
}

static void SpeedLine(Canvas* c, double x0, double x1, double y, double r) {
  Paint p = Linear(Streak, Streak, x0, y, x1, y);
  p.a0 = 0.1;
  p.a1 = 0.95;
  Fill(c, Capsule(x0, y, x1, y, r * 0.4, r), p);
}

static void Sparkle(Canvas* c, double x, double y, double r) {
  Fill(c, Star(x, y, 4, r * 0.28, r, -PI / 2), Solid(MakeRgb(230, 252, 255)));
}

static void Eye(Canvas* c, const PibPose& p, double u, double v, double rx, double ry, bool near) {
  double x, y;
  BodyPoint(p, u, v, &x, &y);
  if (p.eyes == EYES_CLOSED) {
    // Shut tight: a thick arch.
    Shape cut = Ellipse(x, y + 3.5, rx + 1, ry * 0.5, p.lean);
    Shape arch = Ellipse(x, y + 1, rx, ry * 0.55, p.lean);
    arch.cut = &cut;
    Fill(c, arch, Solid(Ink));
    return;
  }
  double h = p.eyes == EYES_WIDE ? ry * 1.1 : ry;
  Part(c, Ellipse(x, y, rx, h, p.lean), Solid(EyeWhite), 1.4, Ink);
  // Pupils look the way Pibbon faces.
  double pr = rx * (p.eyes == EYES_WIDE ? 0.45 : 0.58);
  double px = x + rx * 0.35, py = y + h * 0.12;
  Fill(c, Ellipse(px, py, pr, pr * 1.2, p.lean), Solid(Pupil));
  Fill(c, Circle(px - pr * 0.35, py - pr * 0.55, pr * 0.38), Solid(EyeWhite));
  if (p.eyes == EYES_ANGRY) {
    // Brows slope down toward the middle of the face.
    double inner = near ? -1 : 1;
    double bx0 = x + inner * rx * 0.9, by0 = y - h - 1;
    double bx1 = x - inner * rx * 0.9, by1 = y - h - 5;
    Fill(c, Capsule(bx0, by0, bx1, by1, 2.0, 1.5), Solid(Ink));
  }
}

static void Face(Canvas* c, const PibPose& p) {
  Eye(c, p, -1, -7, 6.5, 9, false);
  Eye(c, p, 13, -6, 8, 10.5, true);
  double mx, my;
  BodyPoint(p, 9, 9, &mx, &my);
  if (p.mouth == MOUTH_SMILE) {
    Shape cut = Ellipse(mx, my - 2.2, 6.2, 3.2, p.lean);
    Shape smile = Ellipse(mx, my, 5.2, 3.6, p.lean);
    smile.cut = &cut;
    Fill(c, smile, Solid(Mouth));
  } else if (p.mouth == MOUTH_SHOUT) {
    Part(c, Ellipse(mx + 1, my + 1, 5.5, 5, p.lean), Solid(Mouth), 1.2, Ink);
    Fill(c, Ellipse(mx + 1, my + 3.5, 3.5, 2, p.lean), Solid(Tongue));
  } else if (p.mouth == MOUTH_O) {
    Part(c, Ellipse(mx, my + 1, 3, 3.5, p.lean), Solid(Mouth), 1.2, Ink);
  } else {
    Fill(c, Capsule(mx - 4, my + 1, mx + 4, my, 1.3, 1.3), Solid(Mouth));
  }
  double bx, by;
  BodyPoint(p, 21, 4, &bx, &by);
  Fill(c, Ellipse(bx, by, 4, 2.4, p.lean), Solid(Blush, 0.7));
}

void DrawPibbon(Canvas* c, int frame) {
  const PibPose& p = Poses[frame];
  if (p.aura) {
    // Energy welling up around the body: a soft glow, then a bright rim.
    Fill(c, Circle(p.bx, p.by - 4, 45),
         Radial(MakeRgb(90, 230, 255), 1, MakeRgb(20, 120, 255), 0, p.bx, p.by - 4, 45, 45));
    Fill(c, Ellipse(p.bx, p.by, p.rx, p.ry, p.lean), Solid(MakeRgb(150, 250, 255), 0.8), 9);
    Fill(c, Ellipse(p.bx, p.by, p.rx, p.ry, p.lean), Solid(MakeRgb(235, 255, 255)), 5.5);
  }
  if (p.speedLines) {
    SpeedLine(c, 1, 20, 38, 2.2);
    SpeedLine(c, 1, 15, 52, 2.6);
    SpeedLine(c, 4, 18, 66, 2.0);
  }
  if (p.fallLines) {
    for (int i = 0; i < 3; i++) {
      double x = 30 + 20 * i, y0 = 4 + 3 * (i % 2), y1 = y0 + 18;
      Paint s = Linear(Streak, Streak, x, y0, x, y1);
      s.a0 = 0.15;
      s.a1 = 0.9;
      Fill(c, Capsule(x, y0, x, y1, 0.8, 2.2), s);
    }
  }

  // Far side first: back foot, back arm, antenna.
  Foot(c, p.footBX, p.footBY, p.footBRot);
  Arm(c, p, -25, 6, p.backX, p.backY);
  double ax, ay;
  BodyPoint(p, -3, -24, &ax, &ay);
  double tx = ax + p.tipX, ty = ay + p.tipY;
  Part(c, Capsule(ax, ay, tx, ty, 2.4, 1.3), Solid(BodyBase), 1.5, Ink);
  double glow = p.aura ? 11 : 7.5;
  Fill(c, Circle(tx, ty, glow), Radial(Bobble, 0.7, Bobble, 0, tx, ty, glow, glow));
  Part(c, Circle(tx, ty, 4.6), Shade(Bobble, MakeRgb(255, 255, 230), tx - 1.5, ty - 1.5, 6), 1.6,
       Ink);

  // The body: a lit ball with a pale belly.
  Part(c, Ellipse(p.bx, p.by, p.rx, p.ry, p.lean),
       Shade(BodyBase, BodyLight, p.bx - p.rx * 0.3, p.by - p.ry * 0.45, (p.rx + p.ry) * 1.05),
       2.4, Ink);
  double ux, uy;
  BodyPoint(p, 5, 11, &ux, &uy);
  Fill(c, Ellipse(ux, uy, 17 * p.rx / 29, 12 * p.ry / 27, p.lean),
       Radial(Belly, 1, Mix(Belly, BodyBase, 0.35), 1, ux, uy - 4, 20, 14));
  Face(c, p);

  // Near side: front foot and front arm over the body.
  Foot(c, p.footFX, p.footFY, p.footFRot);
  Arm(c, p, 24, 8, p.frontX, p.frontY);

  if (p.flash) {
    double fx = p.frontX + 5, fy = p.frontY;
    Fill(c, Circle(fx, fy, 10.5), Radial(Flash, 0.95, MakeRgb(120, 230, 255), 0, fx, fy, 10.5, 10.5));
    Fill(c, Star(fx, fy, 6, 3.5, 9.5, 0), Solid(MakeRgb(200, 250, 255)));
    Fill(c, Star(fx, fy, 6, 2.5, 7, PI / 6), Solid(MakeRgb(255, 255, 240)));
  }
  if (p.aura) {
    Sparkle(c, 12, 22, 6);
    Sparkle(c, 90, 28, 5);
    Sparkle(c, 86, 78, 4);
    Sparkle(c, 10, 74, 4.5);
    Sparkle(c, 52, 6, 4);
  }
}
