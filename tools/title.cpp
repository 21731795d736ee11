// title.cpp -- the title picture and the stroke font its lettering is drawn in
#include "pictures.h"

// ---- the stroke font ----------------------------------------------------------
//
// Letters are drawn as round-ended strokes in a box 10 units tall: capitals
// from y 0 to the baseline at y 10, small letters from y 4. A glyph is a list
// of strokes: 'L' a segment (x0, y0, x1, y1); 'A' an arc (cx, cy, rx, ry, from,
// to), angles in degrees counter-clockwise from the right; 'D' a dot (x, y).

struct StrokeGlyph {
  char c;
  double advance;
  const char* ops;       // one letter per stroke
  double args[24];
};

static const StrokeGlyph Glyphs[] = {
    {'Q', 8, "AL", {4, 5, 4, 5, 0, 360, 5, 7.4, 8.2, 10.6}},
    {'A', 8, "LLL", {0, 10, 4, 0, 4, 0, 8, 10, 1.7, 6.6, 6.3, 6.6}},
    {'u', 5.5, "LAL", {0, 4, 0, 7.5, 2.75, 7.5, 2.75, 2.5, 180, 360, 5.5, 4, 5.5, 10}},
    {'o', 6, "A", {3, 7, 3, 3, 0, 360}},
    {'r', 4.6, "LA", {0, 4, 0, 10, 3.5, 7.5, 3.5, 3.5, 180, 72}},
    {'e', 6, "LA", {0.4, 7, 5.8, 7, 3, 7, 3, 3, 0, 318}},
    {'l', 1.2, "L", {0.6, 0, 0.6, 10}},
    {'c', 5.4, "A", {3, 7, 3, 3, 42, 318}},
    {'t', 4, "LAL", {1.2, 1.4, 1.2, 8.4, 3.2, 8.4, 2, 1.6, 180, 270, 0, 4, 3.8, 4}},
    {'i', 1.2, "LD", {0.6, 4, 0.6, 10, 0.6, 1.3}},
    {'n', 5.5, "LAL", {0, 4, 0, 10, 2.75, 6.5, 2.75, 2.5, 180, 0, 5.5, 6.5, 5.5, 10}},
};

static const double LetterGap = 2.2;
static const double SpaceWidth = 4.5;

static const StrokeGlyph* FindGlyph(char ch) {
  for (const StrokeGlyph& g : Glyphs)
    if (g.c == ch) return &g;
  return nullptr;
}

double TextWidth(const char* text, double size) {
  double k = size / 10, w = 0;
  for (const char* s = text; *s; s++) {
    const StrokeGlyph* g = FindGlyph(*s);
    w += g ? g->advance : SpaceWidth;
    if (s[1]) w += LetterGap;
  }
  return w * k;
}

void DrawStrokeText(Canvas* c, const char* text, double x, double y, double size, double radius,
                    const Paint& p, double grow) {
  double k = size / 10;
  double top = y - size;  // glyph unit y 0
  for (const char* s = text; *s; s++) {
    const StrokeGlyph* g = FindGlyph(*s);
    if (!g) {
      x += (SpaceWidth + LetterGap) * k;
      continue;
    }
    const double* a = g->args;
    for (const char* op = g->ops; *op; op++) {
      if (*op == 'L') {
        Fill(c, Line(x + a[0] * k, top + a[1] * k, x + a[2] * k, top + a[3] * k, radius), p, grow);
        a += 4;
      } else if (*op == 'D') {
        Fill(c, Circle(x + a[0] * k, top + a[1] * k, radius * 1.15), p, grow);
        a += 2;
      } else if (*op == 'A') {
        // An arc as a chain of short strokes, about one per 12 degrees.
        double from = Deg(a[4]), to = Deg(a[5]);
        int n = (int)((to > from ? to - from : from - to) / Deg(12)) + 1;
        double px = 0, py = 0;
        for (int i = 0; i <= n; i++) {
          double t = from + (to - from) * i / n;
          double qx = x + (a[0] + a[2] * Cos(t)) * k, qy = top + (a[1] - a[3] * Sin(t)) * k;
          if (i > 0) Fill(c, Line(px, py, qx, qy, radius), p, grow);
          px = qx;
          py = qy;
        }
        a += 6;
      }
    }
    x += (g->advance + LetterGap) * k;
  }
}

// ---- the title picture ----------------------------------------------------------

static void Word(Canvas* c, const char* text, double cx, double baseline, double size,
                 Rgb top, Rgb bottom, Rgb edge) {
  double x = cx - TextWidth(text, size) / 2;
  double r = size * 0.085;
  DrawStrokeText(c, text, x + 4, baseline + 4, size, r, Solid(MakeRgb(30, 10, 40), 0.6), 3.5);
  DrawStrokeText(c, text, x, baseline, size, r, Solid(edge), 3.2);
  DrawStrokeText(c, text, x, baseline, size, r, Linear(top, bottom, 0, baseline - size, 0, baseline),
                 0);
  // A thin shine along the upper strokes.
  DrawStrokeText(c, text, x - 0.8, baseline - 1.2, size, r * 0.3, Solid(MakeRgb(255, 255, 255), 0.55),
                 0);
}

void DrawTitle(Canvas* c) {
  // A dusk sky with a burst of light behind the lettering.
  const double screen[] = {0, 0, 320, 0, 320, 240, 0, 240};
  Fill(c, Poly(screen, 4), Linear(MakeRgb(22, 26, 92), MakeRgb(250, 130, 80), 0, 0, 0, 240));
  for (int i = 0; i < 16; i++) {
    double a0 = Deg(22.5 * i), a1 = Deg(22.5 * i + 9);
    const double ray[] = {160, 96, 160 + 400 * Cos(a0), 96 + 400 * Sin(a0),
                          160 + 400 * Cos(a1), 96 + 400 * Sin(a1)};
    Fill(c, Poly(ray, 3), Solid(MakeRgb(255, 230, 170), 0.12));
  }
  Fill(c, Circle(160, 96, 110), Radial(MakeRgb(255, 240, 200), 0.55, MakeRgb(255, 200, 150), 0,
                                       160, 96, 110, 110));
  // Hills along the bottom.
  Shape hills;
  PolyAdd(&hills, 0, 240);
  for (int i = 0; i <= 16; i++) {
    double x = 20.0 * i;
    PolyAdd(&hills, x, 206 - 10 * Sin(x / 38) - 6 * Sin(x / 13 + 1));
  }
  PolyAdd(&hills, 320, 240);
  Fill(c, hills, Linear(MakeRgb(70, 36, 96), MakeRgb(34, 18, 56), 0, 190, 0, 240));

  Word(c, "Quorrel", 160, 60, 44, MakeRgb(240, 252, 255), MakeRgb(90, 200, 255), MakeRgb(16, 30, 90));
  Word(c, "Action", 160, 114, 44, MakeRgb(255, 246, 150), MakeRgb(255, 120, 30), MakeRgb(90, 14, 20));

  // The two fighters face off below it.
  CanvasView(c, 4, 122, 1.16, false, 100);
  DrawPibbon(c, 4);
  CanvasView(c, 192, 118, 1.2, true, 100);
  DrawTembrel(c, 5);
  CanvasView(c, 0, 0, 1, false, 0);
}
