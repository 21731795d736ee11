// tembrel.cpp -- Tembrel: a tall, angular, horned fire fighter in a crimson cape
#include <math.h>

#include "pictures.h"

static const Rgb Ink = {40, 12, 8};
static const Rgb Skin = {236, 108, 32};
static const Rgb SkinLight = {255, 196, 110};
static const Rgb Limb = {178, 56, 24};
static const Rgb LimbLight = {236, 118, 52};
static const Rgb FarLimb = {132, 38, 20};
static const Rgb Gauntlet = {120, 26, 30};
static const Rgb Gold = {248, 196, 64};
static const Rgb Horn = {244, 228, 186};
static const Rgb HornShade = {190, 160, 120};
static const Rgb EyeGlow = {255, 250, 150};
static const Rgb CapeTop = {168, 20, 44};
static const Rgb CapeHem = {96, 12, 36};
static const Rgb Claw = {250, 240, 210};
static const Rgb FlameRed = {230, 40, 20};
static const Rgb FlameOrange = {255, 140, 30};
static const Rgb FlameYellow = {255, 230, 90};
static const Rgb FlameWhite = {255, 252, 220};

enum { FX_NONE, FX_RUN, FX_FALL, FX_EMBER, FX_THRUST, FX_BLAST, FX_AURA };

// One frame of Tembrel. The pelvis carries the upper body, which leans about
// it; elbows, hands, knees and feet are placed in the frame directly.
struct TemPose {
  double px, py, lean, headTilt;
  double bElbowX, bElbowY, bHandX, bHandY;   // far arm
  double fElbowX, fElbowY, fHandX, fHandY;   // near arm
  double bKneeX, bKneeY, bFootX, bFootY;     // far leg
  double fKneeX, fKneeY, fFootX, fFootY;     // near leg
  double capeDX, capeDY, capeLen;            // where the cape flows
  int openHand;                              // near hand's claws spread
  int fx;
};

static const TemPose Poses[7] = {
    // 00 standing
    {51, 60, 0, 0, 40, 48, 39, 62, 65, 47, 67, 61, 46, 77, 44, 92, 57, 77, 59, 92,
     -0.3, 1, 52, 0, FX_NONE},
    // 01 moving: leaning forward in a long stride, cape streaming behind
    {50, 61, 0.2, 0.05, 58, 48, 70, 54, 46, 50, 36, 59, 40, 76, 30, 89, 63, 74, 70, 92,
     -1, 0.5, 40, 0, FX_RUN},
    // 02 moving down: knees bent deep, cape thrown up behind
    {50, 71, 0.12, 0.1, 38, 62, 40, 75, 68, 62, 71, 74, 37, 81, 36, 92, 64, 79, 63, 92,
     -0.8, -0.45, 40, 0, FX_FALL},
    // 03 attack A, wind-up: leaning back, an ember drawn back in the near hand
    {48, 60, -0.12, -0.06, 56, 50, 70, 52, 46, 46, 31, 41, 40, 77, 34, 92, 60, 76, 66, 92,
     -0.45, 0.95, 48, 1, FX_EMBER},
    // 04 attack A, strike: lunging, the near arm thrust straight out
    {50, 60, 0.2, 0.08, 36, 45, 26, 53, 75, 37, 89, 37, 38, 78, 26, 91, 64, 74, 69, 92,
     -0.9, 0.55, 44, 1, FX_THRUST},
    // 05 firing: braced, both hands pushed out behind the flash
    {46, 60, -0.1, -0.05, 66, 45, 79, 46, 73, 39, 84, 40, 37, 77, 28, 92, 58, 76, 64, 92,
     -0.9, 0.55, 36, 1, FX_BLAST},
    // 06 charging: fists down, elbows out, wreathed in flame
    {51, 60, 0, -0.1, 34, 47, 42, 59, 70, 47, 61, 59, 45, 77, 42, 92, 58, 77, 61, 92,
     -0.55, 0.8, 50, 0, FX_AURA},
};

// A point on the upper body, given upright relative to the pelvis.
static void Upper(const TemPose& p, double u, double v, double* x, double* y) {
  double c = Cos(p.lean), s = Sin(p.lean);
  *x = p.px + u * c - v * s;
  *y = p.py + u * s + v * c;
}

// A point on the head, given relative to its centre.
static void HeadPoint(const TemPose& p, double u, double v, double* x, double* y) {
  double hx, hy;
  Upper(p, 3, -39, &hx, &hy);
  double a = p.lean + p.headTilt;
  double c = Cos(a), s = Sin(a);
  u *= 1.1;
  v *= 1.1;
  *x = hx + u * c - v * s;
  *y = hy + u * s + v * c;
}

static Shape UpperPoly(const TemPose& p, const double* uv, int n) {
  Shape s;
  for (int i = 0; i < n; i++) {
    double x, y;
    Upper(p, uv[2 * i], uv[2 * i + 1], &x, &y);
    PolyAdd(&s, x, y);
  }
  return s;
}

static Shape HeadPoly(const TemPose& p, const double* uv, int n) {
  Shape s;
  for (int i = 0; i < n; i++) {
    double x, y;
    HeadPoint(p, uv[2 * i], uv[2 * i + 1], &x, &y);
    PolyAdd(&s, x, y);
  }
  return s;
}

static void Leg(Canvas* c, double hx, double hy, double kx, double ky, double fx, double fy,
                bool near) {
  Rgb base = near ? Limb : FarLimb;
  Rgb light = near ? LimbLight : Limb;
  Part(c, Capsule(hx, hy, kx, ky, 5.2, 4.2), Linear(light, base, hx - 4, hy, hx + 4, hy), 1.8, Ink);
  Part(c, Capsule(kx, ky, fx, fy - 2, 4.2, 3.2), Linear(light, base, kx - 4, ky, kx + 4, ky), 1.8,
       Ink);
  const double boot[] = {fx - 4.5, fy - 4, fx + 3, fy - 5, fx + 11, fy + 1.5,
                         fx + 10, fy + 4, fx - 4.5, fy + 4};
  Part(c, Poly(boot, 5), Solid(near ? Gauntlet : Scale(Gauntlet, 0.8)), 1.6, Ink);
}

static void Arm(Canvas* c, double sx, double sy, double ex, double ey, double hx, double hy,
                bool near, bool open) {
  Rgb base = near ? Limb : FarLimb;
  Part(c, Capsule(sx, sy, ex, ey, 4.4, 3.6), Solid(base), 1.7, Ink);
  Part(c, Capsule(ex, ey, hx, hy, 3.4, 4.8), Solid(near ? Gauntlet : Scale(Gauntlet, 0.8)), 1.7,
       Ink);
  Part(c, Circle(hx, hy, 4.4), Solid(near ? Gauntlet : Scale(Gauntlet, 0.8)), 1.6, Ink);
  // Three claws point on along the forearm, spread when the hand is open.
  double dx = hx - ex, dy = hy - ey;
  double len = sqrt(dx * dx + dy * dy);
  dx /= len;
  dy /= len;
  double spread = open ? 0.6 : 0.4;
  for (int k = -1; k <= 1; k++) {
    double a = k * spread, ca = Cos(a), sa = Sin(a);
    double cx = dx * ca - dy * sa, cy = dx * sa + dy * ca;
    double l = open ? 10 : 8;
    Part(c, Capsule(hx + cx * 3, hy + cy * 3, hx + cx * l, hy + cy * l, 1.6, 0.4), Solid(Claw), 1.1,
         Ink);
  }
}

static void Cape(Canvas* c, const TemPose& p) {
  double bx, by, nx, ny;
  Upper(p, -11, -27, &bx, &by);  // behind the far shoulder
  Upper(p, 10, -28, &nx, &ny);   // collar at the near shoulder
  double dl = sqrt(p.capeDX * p.capeDX + p.capeDY * p.capeDY);
  double dx = p.capeDX / dl, dy = p.capeDY / dl;
  double ox = dy, oy = -dx;      // the cape's outer side, away from the body
  if (ox > 0) {
    ox = -ox;
    oy = -oy;
  }
  Shape s;
  PolyAdd(&s, nx, ny);
  const int steps = 6;
  for (int i = 0; i <= steps; i++) {
    double t = (double)i / steps;
    double w = 3 + 13 * t + 1.5 * Sin(t * 7);
    PolyAdd(&s, bx + dx * p.capeLen * t + ox * w, by + dy * p.capeLen * t + oy * w);
  }
  // A ragged hem of three points between the outer and inner edges.
  double ex = bx + dx * p.capeLen, ey = by + dy * p.capeLen;
  for (int k = 1; k <= 5; k++) {
    double side = 16 - 5.5 * k;   // outer to inner
    double back = (k % 2) ? -7 : 0;
    PolyAdd(&s, ex + ox * side + dx * back, ey + oy * side + dy * back);
  }
  for (int i = steps; i >= 0; i--) {
    double t = (double)i / steps;
    double w = 10 + 2 * t;
    PolyAdd(&s, bx + dx * p.capeLen * t * 0.9 - ox * w, by + dy * p.capeLen * t * 0.9 - oy * w);
  }
  Part(c, s, Linear(CapeTop, CapeHem, bx, by, ex, ey), 1.8, Ink);
}

// A burst of fire: a ragged star of red, then orange, yellow and white.
static void FireBurst(Canvas* c, double x, double y, double r, int seed) {
  Fill(c, Circle(x, y, r * 1.4), Radial(FlameOrange, 0.8, FlameRed, 0, x, y, r * 1.4, r * 1.4));
  const Rgb layers[4] = {FlameRed, FlameOrange, FlameYellow, FlameWhite};
  for (int l = 0; l < 4; l++) {
    double rl = r * (1 - 0.22 * l);
    Shape s;
    int n = 14;
    for (int i = 0; i < 2 * n; i++) {
      double a = PI * i / n + l * 0.4;
      double k = (i % 2 == 0) ? 1 - 0.3 * Hash01(seed + l, i) : 0.55;
      PolyAdd(&s, x + rl * k * Cos(a), y + rl * k * Sin(a));
    }
    Fill(c, s, Solid(layers[l]));
  }
}

// One tongue of flame rising from (x, y), `h` tall, leaning by `lean`.
static void Tongue(Canvas* c, double x, double y, double w, double h, double lean, Rgb outer,
                   Rgb inner, double alpha) {
  const double pts[] = {x - w, y, x - w * 0.7, y - h * 0.45, x + lean, y - h,
                        x + w * 0.7, y - h * 0.45, x + w, y};
  Shape s = Poly(pts, 5, 0.5);
  Paint p = Linear(inner, outer, x, y, x + lean, y - h);
  p.a0 = alpha;
  p.a1 = alpha * 0.5;
  Fill(c, s, p);
}

static void SpeedLine(Canvas* c, double x0, double x1, double y, double r) {
  Paint p = Linear(FlameOrange, FlameYellow, x0, y, x1, y);
  p.a0 = 0.1;
  p.a1 = 0.95;
  Fill(c, Capsule(x0, y, x1, y, r * 0.4, r), p);
}

void DrawTembrel(Canvas* c, int frame) {
  // The table's figure stands two pixels lower in the frame, so the horns clear the top.
  TemPose p = Poses[frame];
  p.py += 2;
  p.bElbowY += 2;
  p.bHandY += 2;
  p.fElbowY += 2;
  p.fHandY += 2;
  p.bKneeY += 2;
  p.bFootY += 2;
  p.fKneeY += 2;
  p.fFootY += 2;
  // Drawn a little smaller than the table, so nothing of it touches the frame's edges.
  double ox = c->ox, oy = c->oy, scale = c->scale, flipW = c->flipW;
  CanvasZoom(c, 0.92, 50, 90);

  if (p.fx == FX_AURA) {
    // A ring of flame tongues around the whole figure.
    Fill(c, Ellipse(50, 55, 46, 50), Radial(FlameOrange, 0.9, FlameRed, 0, 50, 58, 46, 50));
    for (int i = 0; i < 9; i++) {
      double x = 12 + i * 9.5;
      double h = 40 + 30 * Hash01(7, i) - 12 * ((i - 4) * (i - 4)) / 16.0;
      Tongue(c, x, 96, 7, h + 20, (i - 4) * 1.5, FlameRed, FlameYellow, 0.9);
    }
    Fill(c, Ellipse(50, 52, 26, 44), Radial(FlameYellow, 0.9, FlameOrange, 0, 50, 52, 26, 44));
  }
  if (p.fx == FX_RUN) {
    SpeedLine(c, 0, 16, 30, 2.2);
    SpeedLine(c, 2, 14, 44, 2.4);
    SpeedLine(c, 0, 18, 70, 2.2);
  }
  if (p.fx == FX_FALL) {
    for (int i = 0; i < 3; i++) {
      double x = 28 + 22 * i, y0 = 2 + 4 * (i % 2), y1 = y0 + 16;
      Paint s = Linear(FlameOrange, FlameYellow, x, y0, x, y1);
      s.a0 = 0.15;
      s.a1 = 0.9;
      Fill(c, Capsule(x, y0, x, y1, 0.8, 2.2), s);
    }
  }

  Cape(c, p);

  // Far arm and far leg behind the body.
  double sx, sy, hx, hy;
  Upper(p, -9, -25, &sx, &sy);
  Arm(c, sx, sy, p.bElbowX, p.bElbowY, p.bHandX, p.bHandY, false, p.fx == FX_BLAST);
  Upper(p, -4, -1, &hx, &hy);
  Leg(c, hx, hy, p.bKneeX, p.bKneeY, p.bFootX, p.bFootY, false);

  // Horns: the far one first, behind the head.
  // A high pointed collar stands up behind the head.
  const double collar[] = {-15, -26, -21, -44, -13, -36, -9, -41, -4, -31, 2, -29};
  double clx, cly;
  Upper(p, -10, -30, &clx, &cly);
  Part(c, UpperPoly(p, collar, 6), Linear(CapeTop, CapeHem, clx, cly, clx - 6, cly - 12), 1.7, Ink);

  // Horns sweep up and back; the far one first, behind the head.
  const double nearHorn[] = {2, -8, 8, -10, 9, -16, 7, -21, 2, -25, 3, -20,
                             2, -15, -1, -11};
  const double farHorn[] = {-9, -3, -4, -8, -8, -11, -13, -13, -21, -14, -16, -10,
                            -12, -7};
  double fx0, fy0, fx1, fy1;
  HeadPoint(p, -6, -6, &fx0, &fy0);
  HeadPoint(p, -21, -14, &fx1, &fy1);
  Part(c, HeadPoly(p, farHorn, 7), Linear(HornShade, MakeRgb(100, 74, 58), fx0, fy0, fx1, fy1), 1.6,
       Ink);

  // The near leg, then the torso over the hips.
  Upper(p, 4, -1, &hx, &hy);
  Leg(c, hx, hy, p.fKneeX, p.fKneeY, p.fFootX, p.fFootY, true);
  double nx0, ny0, nx1, ny1;
  Upper(p, 2, -27, &nx0, &ny0);
  Upper(p, 3, -33, &nx1, &ny1);
  Part(c, Line(nx0, ny0, nx1, ny1, 3.6), Solid(Limb), 1.6, Ink);
  const double torso[] = {-13, -28, -2, -31, 13, -29, 17, -20, 9, -5,
                          8, 2, -7, 2, -8, -5, -12, -17};
  double lx, ly;
  Upper(p, -4, -26, &lx, &ly);
  Part(c, UpperPoly(p, torso, 9), Shade(Skin, SkinLight, lx, ly, 34), 2, Ink);
  const double belt[] = {-8, -5, 9, -5, 8, 1, -7, 1};
  Part(c, UpperPoly(p, belt, 4), Solid(Gold), 1, Ink);
  const double gem[] = {3, -20, 6, -15, 3, -10, 0, -15};
  Part(c, UpperPoly(p, gem, 4), Solid(MakeRgb(255, 60, 40)), 1, Ink);

  // The head: an angular mask with a pointed chin and a glowing slit eye.
  const double head[] = {-9, -8, 3, -10, 10, -6, 12, -1, 15, 3, 10, 5,
                         7, 12, 0, 11, -7, 7, -10, 0};
  double hlx, hly;
  HeadPoint(p, 0, -5, &hlx, &hly);
  Part(c, HeadPoly(p, head, 10), Shade(Skin, SkinLight, hlx, hly, 18), 2, Ink);
  const double brow[] = {0, -4, 11, -3, 10, -1, 1, -1};
  Fill(c, HeadPoly(p, brow, 4), Solid(Scale(Skin, 0.6)));
  const double jaw[] = {2, 6, 11, 4, 9, 6, 3, 8};
  Fill(c, HeadPoly(p, jaw, 4), Solid(Ink));
  double ex, ey;
  HeadPoint(p, 6, 0, &ex, &ey);
  double glow = p.fx == FX_AURA ? 7 : 4.5;
  Fill(c, Circle(ex, ey, glow), Radial(EyeGlow, 0.9, FlameOrange, 0, ex, ey, glow, glow));
  const double eye[] = {2, -1, 10, -2, 9, 1, 3, 1};
  Fill(c, HeadPoly(p, eye, 4), Solid(EyeGlow));
  double tx0, ty0, tx1, ty1;
  HeadPoint(p, 4, -9, &tx0, &ty0);
  HeadPoint(p, 2, -25, &tx1, &ty1);
  Part(c, HeadPoly(p, nearHorn, 8), Linear(Horn, MakeRgb(120, 90, 70), tx0, ty0, tx1, ty1), 1.6,
       Ink);

  // Near arm with its shoulder plate, over everything else.
  Upper(p, 10, -25, &sx, &sy);
  if (p.fx == FX_EMBER) FireBurst(c, p.fHandX - 4, p.fHandY - 3, 9, 3);
  Arm(c, sx, sy, p.fElbowX, p.fElbowY, p.fHandX, p.fHandY, true, p.openHand != 0);
  const double plate[] = {1, -28, 9, -31, 18, -35, 15, -27, 16, -21, 6, -19};
  double plx, ply;
  Upper(p, 6, -30, &plx, &ply);
  Part(c, UpperPoly(p, plate, 6), Shade(Gold, MakeRgb(255, 245, 190), plx, ply, 14), 1.6, Ink);

  if (p.fx == FX_THRUST) {
    FireBurst(c, p.fHandX + 3, p.fHandY, 5, 11);
  }
  if (p.fx == FX_BLAST) {
    FireBurst(c, 87, p.fHandY + 1, 10, 5);
  }
  CanvasView(c, ox, oy, scale, c->flip, flipW);
}
