// effects.cpp -- shots, close strikes, the blast and the title decorations
#include "pictures.h"

static const Rgb White = {255, 255, 255};
static const Rgb IceWhite = {235, 252, 255};
static const Rgb Cyan = {110, 230, 255};
static const Rgb Blue = {40, 130, 255};
static const Rgb DeepBlue = {20, 60, 170};
static const Rgb Ink = {18, 30, 82};
static const Rgb Yellow = {255, 236, 110};
static const Rgb FlameRed = {220, 36, 20};
static const Rgb FlameOrange = {255, 138, 30};
static const Rgb FlameYellow = {255, 226, 90};
static const Rgb FlameWhite = {255, 252, 225};
static const Rgb Ember = {120, 20, 12};

static void Glow(Canvas* c, double x, double y, double rx, double ry, Rgb inner, Rgb outer,
                 double alpha) {
  Fill(c, Ellipse(x, y, rx, ry), Radial(inner, alpha, outer, 0, x, y, rx, ry));
}

// A tapered streak from (x0, y) thin and faint to (x1, y) full.
static void Streak(Canvas* c, double x0, double x1, double y, double r, Rgb col) {
  Paint p = Linear(col, col, x0, y, x1, y);
  p.a0 = 0.05;
  p.a1 = 1;
  Fill(c, Capsule(x0, y, x1, y, r * 0.3, r), p);
}

// A crescent bulging to the right: the part of one ellipse outside another.
static void Crescent(Canvas* c, double x, double y, double rx, double ry, double thick,
                     const Paint& p, double outline, Rgb outlineColor) {
  Shape inner = Ellipse(x - thick, y, rx, ry + 2.5);
  Shape outer = Ellipse(x, y, rx, ry);
  outer.cut = &inner;
  Part(c, outer, p, outline, outlineColor);
}

// A flame tongue pointing to the right, from a narrow base at x0 to its head
// at x1: the upper and lower edges flicker by fixed offsets.
static Shape FlameCone(double x0, double x1, double cy, double h0, double h1, int seed) {
  Shape s;
  const int n = 9;
  double headR = h1 * 0.95;
  for (int i = 0; i <= n; i++) {  // upper edge, left to right
    double t = (double)i / n;
    double x = x0 + (x1 - headR - x0) * t;
    double h = h0 + (h1 - h0) * Smooth(t * 1.2);
    double k = (i % 2) ? 0.72 + 0.2 * Hash01(seed, i) : 1.0 + 0.12 * Hash01(seed, i + 40);
    PolyAdd(&s, x, cy - h * k);
  }
  for (int i = 1; i < 8; i++) {   // the rounded head
    double a = -PI / 2 + PI * i / 8;
    PolyAdd(&s, x1 - headR + headR * Cos(a), cy + h1 * Sin(a));
  }
  for (int i = n; i >= 0; i--) {  // lower edge, right to left
    double t = (double)i / n;
    double x = x0 + (x1 - headR - x0) * t;
    double h = h0 + (h1 - h0) * Smooth(t * 1.2);
    double k = (i % 2) ? 1.0 + 0.12 * Hash01(seed, i + 80) : 0.72 + 0.2 * Hash01(seed, i + 120);
    PolyAdd(&s, x, cy + h * k);
  }
  return s;
}

// ---- Pibbon's --------------------------------------------------------------

void DrawPibbonShot(Canvas* c) {
  Glow(c, 16, 16, 15.5, 15.5, Cyan, Blue, 0.95);
  Fill(c, Star(16, 16, 4, 2.2, 15.5, PI / 4), Solid(IceWhite, 0.8));
  Part(c, Circle(16, 16, 8.5), Radial(White, 1, Cyan, 1, 14, 13.5, 10, 10), 1.5, Blue);
  Fill(c, Circle(13.5, 13, 2.6), Solid(White));
}

// The first strike: a swoosh bulging out ahead of the fist, with speed lines.
void DrawStrikeA(Canvas* c) {
  Streak(c, 2, 34, 8, 2.0, Cyan);
  Streak(c, 0, 40, 16, 2.6, IceWhite);
  Streak(c, 2, 34, 24, 2.0, Cyan);
  Glow(c, 40, 16, 20, 15, Cyan, Blue, 0.7);
  Paint p = Linear(Cyan, IceWhite, 24, 16, 56, 16);
  Crescent(c, 24, 16, 32, 13.5, 8, p, 1.4, Blue);
  Fill(c, Star(49, 16, 4, 2, 9, 0), Solid(White));
}

// The second strike: a double swoosh that ends in a burst.
void DrawStrikeB(Canvas* c) {
  Streak(c, 0, 30, 6, 1.8, Cyan);
  Streak(c, 2, 36, 26, 1.8, Cyan);
  Paint back = Linear(Blue, Cyan, 10, 16, 44, 16);
  Crescent(c, 12, 16, 31, 13, 7, back, 1.2, DeepBlue);
  Paint front = Linear(Cyan, IceWhite, 20, 16, 54, 16);
  Crescent(c, 22, 16, 32, 13.5, 8, front, 1.4, Blue);
  Glow(c, 62, 16, 15.5, 15.5, Yellow, Cyan, 0.9);
  Part(c, Star(62, 16, 8, 5.5, 13.5, 0.2), Linear(White, Yellow, 56, 10, 70, 24), 1.4, Blue);
  Fill(c, Star(62, 16, 8, 3, 8, 0.6), Solid(White));
}

// The kind of title decoration that is Pibbon's: a little star with a face.
void DrawPibbonDeco(Canvas* c) {
  Glow(c, 16, 17, 16, 15, Cyan, Blue, 0.6);
  Shape s = Star(16, 17.5, 5, 5.5, 12.5, -PI / 2);
  s.round = 1.2;
  Part(c, s, Shade(MakeRgb(70, 170, 255), MakeRgb(200, 245, 255), 12, 12, 16), 1.5, Ink);
  Fill(c, Ellipse(13.5, 17, 1.4, 2), Solid(Ink));
  Fill(c, Ellipse(19, 17, 1.4, 2), Solid(Ink));
  Fill(c, Ellipse(10.5, 20.5, 1.8, 1.1), Solid(MakeRgb(255, 140, 180), 0.8));
  Fill(c, Ellipse(22, 20.5, 1.8, 1.1), Solid(MakeRgb(255, 140, 180), 0.8));
}

// ---- Tembrel's -------------------------------------------------------------

// The blast: a cone of fire widening away from the hands, hottest at its core.
void DrawBlast(Canvas* c) {
  const double cy = 27.5;
  Glow(c, 52, cy, 36, 26.5, FlameOrange, FlameRed, 0.85);
  Part(c, FlameCone(3, 87.5, cy, 5, 23, 1), Linear(FlameRed, FlameOrange, 3, cy, 87.5, cy), 1.2,
       Ember);
  Fill(c, FlameCone(10, 83, cy, 3.5, 18, 2), Linear(FlameOrange, FlameYellow, 10, cy, 83, cy));
  Fill(c, FlameCone(18, 76, cy, 2.5, 11.5, 3), Linear(FlameYellow, FlameWhite, 18, cy, 76, cy));
  Fill(c, Ellipse(62, cy, 11, 6), Solid(FlameWhite));
  for (int i = 0; i < 6; i++) {  // sparks thrown off the edges
    double x = 22 + 11 * i + 4 * Hash01(5, i);
    double y = (i % 2) ? cy - 16 - 8 * Hash01(6, i) : cy + 16 + 8 * Hash01(7, i);
    if (y < 3) y = 3;
    if (y > 52) y = 52;
    Fill(c, Star(x, y, 4, 0.8, 2.6, 0.3 * i), Solid(FlameYellow));
  }
}

// Tembrel's long shot: a burning spear, point first.
void DrawTembrelShot(Canvas* c) {
  const double cy = 12.5;
  Glow(c, 36, cy, 34, 12.5, FlameOrange, FlameRed, 0.7);
  // The trail of fire behind the point.
  Shape tail = FlameCone(0, 50, cy, 1.5, 9, 9);
  Fill(c, tail, Linear(FlameRed, FlameOrange, 0, cy, 50, cy));
  Fill(c, FlameCone(10, 48, cy, 1, 6, 10), Linear(FlameOrange, FlameYellow, 10, cy, 48, cy));
  Part(c, Capsule(18, cy, 52, cy, 1.6, 3.2), Linear(FlameYellow, FlameWhite, 18, cy, 52, cy), 1,
       FlameRed);
  const double head[] = {44, 3.5, 67.5, cy, 44, 21.5, 50, cy};
  Part(c, Poly(head, 4), Linear(FlameWhite, FlameYellow, 48, cy, 67.5, cy), 1.4, FlameRed);
}

// The kind of title decoration that is Tembrel's: a small comet.
void DrawTembrelDeco(Canvas* c) {
  const double cy = 12.5;
  Streak(c, 0, 56, cy - 5, 2.2, FlameRed);
  Streak(c, 4, 56, cy + 5, 2.2, FlameRed);
  Streak(c, 0, 58, cy, 4, FlameOrange);
  Streak(c, 14, 58, cy, 2, FlameYellow);
  Glow(c, 57.5, cy, 11.5, 11.5, FlameYellow, FlameOrange, 0.9);
  Part(c, Circle(58, cy, 6.5), Radial(FlameWhite, 1, FlameYellow, 1, 57, cy - 1, 7, 7), 1.2,
       FlameRed);
  for (int i = 0; i < 4; i++)
    Fill(c, Circle(8 + 11 * i, cy + ((i % 2) ? 7.5 : -7.5) * Hash01(3, i), 1.1),
         Solid(FlameYellow));
}
