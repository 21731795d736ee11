// canvas.cpp -- the picture tool's drawing: maths, shapes, paints, sampling
#include <math.h>

#include "pictures.h"

// ---- colours and maths -------------------------------------------------------

Rgb Mix(Rgb a, Rgb b, double t) {
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb a, double k) { return Rgb{a.r * k, a.g * k, a.b * k}; }

// Sine by a Taylor series on [-pi/2, pi/2] after folding; only +, -, * and
// floor, so every machine and compiler gets the same bits.
double Sin(double x) {
  // The nearest whole number of turns. For x = 7 it is floor(1.61) = 1, which leaves about 0.717.
  double turns = floor(x / (2 * PI) + 0.5);
  x -= turns * 2 * PI;               // now in [-pi, pi]
  // Sine is symmetric about pi/2, so the fold keeps the value: 2.5 becomes about 0.642. The series
  // needs few terms on this short range.
  if (x > PI / 2) x = PI - x;
  if (x < -PI / 2) x = -PI - x;      // now in [-pi/2, pi/2]
  double x2 = x * x, term = x, sum = x;
  for (int k = 1; k <= 9; k++) {
    // Each term comes from the one before, so no factorial is computed: k = 1 gives -x^3/6, and
    // the last, k = 9, is the x^19 term.
    term = -term * x2 / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

// Goes through Sin rather than the library's cosine, to keep the same repeatable bits.
double Cos(double x) { return Sin(x + PI / 2); }
double Deg(double degrees) { return degrees * (PI / 180); }
double Clamp01(double t) { return t < 0 ? 0 : t > 1 ? 1 : t; }

double Smooth(double t) {
  t = Clamp01(t);
  // The curve is flat at both ends, so blends start and stop without a visible edge: 0.25 gives
  // 0.15625, 0.5 gives 0.5.
  return t * t * (3 - 2 * t);
}

double Hash01(int a, int b) {
  // Unsigned arithmetic wraps by definition, negative arguments included, so a pair gives the same
  // value on every machine.
  uint32_t h = (uint32_t)a * 0x9E3779B1u ^ ((uint32_t)b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Dividing by 2^32 keeps the result at or above 0 and below 1.
  return (double)h / 4294967296.0;
}

// ---- shapes ----------------------------------------------------------------

Shape Ellipse(double cx, double cy, double rx, double ry, double rot) {
  Shape s;
  s.kind = SHAPE_ELLIPSE;
  s.cx = cx;
  s.cy = cy;
  s.rx = rx;
  s.ry = ry;
  s.rot = rot;
  // x0/y0 hold the turn's cosine and sine, worked out once.
  s.x0 = Cos(rot);
  s.y0 = Sin(rot);
  return s;
}

Shape Circle(double cx, double cy, double r) { return Ellipse(cx, cy, r, r, 0); }

Shape Capsule(double x0, double y0, double x1, double y1, double r0, double r1) {
  Shape s;
  s.kind = SHAPE_CAPSULE;
  s.x0 = x0;
  s.y0 = y0;
  s.x1 = x1;
  s.y1 = y1;
  s.r0 = r0;
  s.r1 = r1;
  return s;
}

Shape Line(double x0, double y0, double x1, double y1, double r) {
  return Capsule(x0, y0, x1, y1, r, r);
}

Shape Poly(const double* xy, int n, double round) {
  Shape s;
  s.kind = SHAPE_POLY;
  s.round = round;
  for (int i = 0; i < n; i++) PolyAdd(&s, xy[2 * i], xy[2 * i + 1]);
  return s;
}

void PolyAdd(Shape* s, double x, double y) {
  s->kind = SHAPE_POLY;
  // Corners past MAX_POLY are dropped without notice, and the outline then closes from the last
  // one kept.
  if (s->n >= MAX_POLY) return;
  s->px[s->n] = x;
  s->py[s->n] = y;
  s->n++;
}

Shape Star(double cx, double cy, int n, double inner, double outer, double a0) {
  Shape s;
  s.kind = SHAPE_POLY;
  // Corners alternate outer and inner, starting with an outer one at angle a0. With n = 5 there
  // are ten, 36 degrees apart.
  for (int i = 0; i < 2 * n; i++) {
    double a = a0 + PI * i / n;
    double r = (i % 2 == 0) ? outer : inner;
    PolyAdd(&s, cx + r * Cos(a), cy + r * Sin(a));
  }
  return s;
}

static double Min(double a, double b) { return a < b ? a : b; }
static double Max(double a, double b) { return a > b ? a : b; }

double ShapeDistance(const Shape& s, double x, double y) {
  // The result is signed, in local units: negative inside, positive outside. A polygon with fewer
  // than three corners keeps this huge value and so counts as far away from everything.
  double d = 1e9;
  if (s.kind == SHAPE_ELLIPSE) {
    // A close estimate of the distance to an ellipse: exact on the axes,
    // near enough elsewhere for outlines of even width.
    double dx = x - s.cx, dy = y - s.cy;
    // Turns the offset back by rot, so that the rest can work along the ellipse's own axes.
    double ex = dx * s.x0 + dy * s.y0;
    double ey = -dx * s.y0 + dy * s.x0;
    // k0 is 1 on the edge, and k1 scales the error to a length. With radii 10 and 5 and the point
    // (12, 0), k0 is 1.2 and k1 is 0.12, so d is 1.2 * 0.2 / 0.12 = 2.
    double k0 = sqrt((ex / s.rx) * (ex / s.rx) + (ey / s.ry) * (ey / s.ry));
    double k1 = sqrt((ex / (s.rx * s.rx)) * (ex / (s.rx * s.rx)) +
                     (ey / (s.ry * s.ry)) * (ey / (s.ry * s.ry)));
    // At the exact centre k1 is 0 and the formula would divide zero by zero.
    d = k1 == 0 ? -Min(s.rx, s.ry) : k0 * (k0 - 1) / k1;
  } else if (s.kind == SHAPE_CAPSULE) {
    double pax = x - s.x0, pay = y - s.y0;
    double bax = s.x1 - s.x0, bay = s.y1 - s.y0;
    double bb = bax * bax + bay * bay;
    // How far along the axis the nearest point lies, from 0 to 1. When both ends coincide, h stays
    // 0 and the shape is a disc of radius r0.
    double h = bb == 0 ? 0 : Clamp01((pax * bax + pay * bay) / bb);
    double qx = pax - bax * h, qy = pay - bay * h;
    // The radius runs evenly between the ends: with r0 = 4 and r1 = 2, halfway along it is 3.
    d = sqrt(qx * qx + qy * qy) - (s.r0 + (s.r1 - s.r0) * h);
  } else if (s.kind == SHAPE_POLY && s.n >= 3) {
    // Nearest edge for the size, crossings for inside or out.
    double best = 1e18;
    double sign = 1;
    for (int i = 0, j = s.n - 1; i < s.n; j = i, i++) {
      double ex = s.px[j] - s.px[i], ey = s.py[j] - s.py[i];
      double wx = x - s.px[i], wy = y - s.py[i];
      double ee = ex * ex + ey * ey;
      double h = ee == 0 ? 0 : Clamp01((wx * ex + wy * ey) / ee);
      double bx = wx - ex * h, by = wy - ey * h;
      // Squared distances are enough to find the nearest edge, so one square root after the loop
      // will do.
      best = Min(best, bx * bx + by * by);
      // One end of the edge counts and the other does not, so a corner shared by two edges is not
      // crossed twice. Each crossing flips the sign, and an odd number leaves it negative, meaning
      // inside.
      bool c1 = y >= s.py[i], c2 = y < s.py[j], c3 = ex * wy > ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    d = sign * sqrt(best) - s.round;
  }
  // Negating the cut's distance makes its inside positive, so Max keeps only points within s and
  // outside the cut. The call recurses, so a chain of cuts must end. ShapeBounds can ignore cuts,
  // as they only take area away.
  if (s.cut) d = Max(d, -ShapeDistance(*s.cut, x, y));
  return d;
}

// A box in local units sure to hold the shape.
static void ShapeBounds(const Shape& s, double* x0, double* y0, double* x1, double* y1) {
  if (s.kind == SHAPE_ELLIPSE) {
    // The longer radius on both axes covers the ellipse at any rotation.
    double r = Max(s.rx, s.ry);
    *x0 = s.cx - r;
    *x1 = s.cx + r;
    *y0 = s.cy - r;
    *y1 = s.cy + r;
  } else if (s.kind == SHAPE_CAPSULE) {
    double r = Max(s.r0, s.r1);
    *x0 = Min(s.x0, s.x1) - r;
    *x1 = Max(s.x0, s.x1) + r;
    *y0 = Min(s.y0, s.y1) - r;
    *y1 = Max(s.y0, s.y1) + r;
  } else {
    *x0 = *y0 = 1e9;
    *x1 = *y1 = -1e9;
    for (int i = 0; i < s.n; i++) {
      *x0 = Min(*x0, s.px[i]);
      *x1 = Max(*x1, s.px[i]);
      *y0 = Min(*y0, s.py[i]);
      *y1 = Max(*y1, s.py[i]);
    }
    *x0 -= s.round;
    *y0 -= s.round;
    *x1 += s.round;
    *y1 += s.round;
  }
}

// ---- paints ----------------------------------------------------------------

Paint Solid(Rgb c, double alpha) {
  Paint p;
  p.kind = PAINT_SOLID;
  p.c0 = c;
  p.a0 = alpha;
  return p;
}

Paint Linear(Rgb c0, Rgb c1, double x0, double y0, double x1, double y1) {
  Paint p;
  p.kind = PAINT_LINEAR;
  p.c0 = c0;
  p.c1 = c1;
  p.x0 = x0;
  p.y0 = y0;
  p.x1 = x1;
  p.y1 = y1;
  return p;
}

Paint Radial(Rgb c0, double a0, Rgb c1, double a1, double cx, double cy, double rx, double ry) {
  Paint p;
  p.kind = PAINT_RADIAL;
  p.c0 = c0;
  p.a0 = a0;
  p.c1 = c1;
  p.a1 = a1;
  p.x0 = cx;
  p.y0 = cy;
  p.rx = rx;
  p.ry = ry;
  return p;
}

Paint Shade(Rgb base, Rgb light, double lx, double ly, double r) {
  Paint p;
  p.kind = PAINT_SHADE;
  p.c0 = base;
  p.c1 = light;
  p.x0 = lx;
  p.y0 = ly;
  p.rx = r;
  return p;
}

static void PaintAt(const Paint& p, double x, double y, Rgb* c, double* alpha) {
  if (p.kind == PAINT_LINEAR) {
    double dx = p.x1 - p.x0, dy = p.y1 - p.y0;
    double dd = dx * dx + dy * dy;
    // Projects the point onto the line from start to end; beyond either end the colour stays that
    // end's. If both points coincide, t is 0 and c0 is used throughout.
    double t = dd == 0 ? 0 : Clamp01(((x - p.x0) * dx + (y - p.y0) * dy) / dd);
    *c = Mix(p.c0, p.c1, t);
    *alpha = p.a0 + (p.a1 - p.a0) * t;
  } else if (p.kind == PAINT_RADIAL) {
    double u = (x - p.x0) / p.rx, v = (y - p.y0) / p.ry;
    double t = Clamp01(sqrt(u * u + v * v));
    *c = Mix(p.c0, p.c1, t);
    *alpha = p.a0 + (p.a1 - p.a0) * t;
  } else if (p.kind == PAINT_SHADE) {
    double u = x - p.x0, v = y - p.y0;
    double t = sqrt(u * u + v * v) / p.rx;
    // Runs from the light colour at the centre to the base at half the radius, then to 0.68 of the
    // base at the full radius and beyond. At t = 0.25 it is an even mix of light and base; at t =
    // 0.75 it is 0.84 of the base.
    if (t < 0.5)
      *c = Mix(p.c1, p.c0, Smooth(t / 0.5));
    else
      *c = Mix(p.c0, Scale(p.c0, 0.68), Clamp01((t - 0.5) / 0.5));
    *alpha = 1;
  } else {
    *c = p.c0;
    *alpha = p.a0;
  }
}

// ---- canvas ----------------------------------------------------------------

void CanvasInit(Canvas* c, int w, int h, int ss) {
  c->w = w;
  c->h = h;
  c->ss = ss;
  // Every pixel has ss * ss samples. The cast comes first so that the product is worked out in
  // size_t, not int.
  size_t n = (size_t)w * ss * h * ss;
  c->r.assign(n, 0);
  c->g.assign(n, 0);
  c->b.assign(n, 0);
  c->a.assign(n, 0);
  CanvasView(c, 0, 0, 1, false, 0);
}

void CanvasView(Canvas* c, double ox, double oy, double scale, bool flip, double flipW) {
  c->ox = ox;
  c->oy = oy;
  c->scale = scale;
  c->flip = flip;
  c->flipW = flipW;
}

void CanvasZoom(Canvas* c, double k, double cx, double cy) {
  // The point (cx, cy) must stay where it is on the canvas. Unflipped at scale 1 with ox = 0, k =
  // 2 and cx = 10 make ox -10, and local 10 still lands on -10 + 2 * 10 = 10. A flipped view
  // measures x back from flipW, so flipW is moved instead of ox.
  if (c->flip)
    c->flipW = (c->flipW - cx * (1 - k)) / k;
  else
    c->ox += c->scale * cx * (1 - k);
  c->oy += c->scale * cy * (1 - k);
  // Must come last, because the shifts above need the old scale.
  c->scale *= k;
}

void Fill(Canvas* c, const Shape& s, const Paint& p, double grow) {
  double bx0, by0, bx1, by1;
  ShapeBounds(s, &bx0, &by0, &bx1, &by1);
  // The box must also hold the outline that grow adds; the extra unit is a margin.
  bx0 -= grow + 1;
  by0 -= grow + 1;
  bx1 += grow + 1;
  by1 += grow + 1;
  if (c->flip) {
    // Flipping swaps left and right, so the new left edge is worked out from bx1 before bx1 is
    // overwritten.
    double t = c->flipW - bx1;
    bx1 = c->flipW - bx0;
    bx0 = t;
  }
  int sw = c->w * c->ss, sh = c->h * c->ss;
  int i0 = (int)floor((c->ox + c->scale * bx0) * c->ss);
  int i1 = (int)ceil((c->ox + c->scale * bx1) * c->ss);
  int j0 = (int)floor((c->oy + c->scale * by0) * c->ss);
  int j1 = (int)ceil((c->oy + c->scale * by1) * c->ss);
  if (i0 < 0) i0 = 0;
  if (j0 < 0) j0 = 0;
  if (i1 > sw) i1 = sw;
  if (j1 > sh) j1 = sh;
  for (int j = j0; j < j1; j++) {
    // The view in reverse, from the sample's centre back to local units, where the shape and paint
    // are defined.
    double ly = ((j + 0.5) / c->ss - c->oy) / c->scale;
    for (int i = i0; i < i1; i++) {
      double lx = ((i + 0.5) / c->ss - c->ox) / c->scale;
      if (c->flip) lx = c->flipW - lx;
      if (ShapeDistance(s, lx, ly) >= grow) continue;
      Rgb col;
      double al;
      PaintAt(p, lx, ly, &col, &al);
      al = Clamp01(al);
      size_t k = (size_t)j * sw + i;
      // The stored colours are already multiplied by their coverage. Half-opaque paint of red 200
      // on an empty canvas stores 100 with alpha 0.5.
      c->r[k] = col.r * al + c->r[k] * (1 - al);
      c->g[k] = col.g * al + c->g[k] * (1 - al);
      c->b[k] = col.b * al + c->b[k] * (1 - al);
      c->a[k] = al + c->a[k] * (1 - al);
    }
  }
}

void Part(Canvas* c, const Shape& s, const Paint& p, double outline, Rgb outlineColor) {
  // The outline is a full, grown copy of the shape drawn first; the paint then covers all but its
  // rim. A see-through paint lets the outline colour show through.
  if (outline > 0) Fill(c, s, Solid(outlineColor), outline);
  Fill(c, s, p, 0);
}

// ---- finished pictures -------------------------------------------------------

bool VanishesIn565(int r, int g, int b) { return (r >> 3) == 0 && (g >> 2) == 0 && (b >> 3) == 0; }

static int Byte(double v) {
  int i = (int)floor(v + 0.5);
  return i < 0 ? 0 : i > 255 ? 255 : i;
}

static Picture Average(const Canvas& c, bool sprite) {
  Picture out;
  out.w = c.w;
  out.h = c.h;
  out.rgb.assign((size_t)c.w * c.h * 3, 0);
  int sw = c.w * c.ss;
  // Dividing by every sample, empty ones included, leaves edge pixels blended with black.
  double n = (double)c.ss * c.ss;
  for (int y = 0; y < c.h; y++) {
    for (int x = 0; x < c.w; x++) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < c.ss; j++) {
        size_t k = (size_t)(y * c.ss + j) * sw + (size_t)x * c.ss;
        for (int i = 0; i < c.ss; i++, k++) {
          r += c.r[k];
          g += c.g[k];
          b += c.b[k];
          a += c.a[k];
        }
      }
      int R = Byte(r / n), G = Byte(g / n), B = Byte(b / n);
      if (sprite && VanishesIn565(R, G, B)) {
        // Black is the transparent colour, so a pixel that would turn black on a 16-bit screen
        // must be settled here: mostly uncovered ones become exact black.
        if (a / n < 0.5) {
          R = G = B = 0;   // a faint fringe: let it go
        } else {
          // 10 >> 3 is 1, 10 >> 2 is 2 and 14 >> 3 is 1, so no channel drops to zero.
          R = 10;          // meant to show: the darkest colour that still does
          G = 10;
          B = 14;
        }
      }
      uint8_t* o = &out.rgb[((size_t)y * c.w + x) * 3];
      o[0] = (uint8_t)R;
      o[1] = (uint8_t)G;
      o[2] = (uint8_t)B;
    }
  }
  return out;
}

Picture Resolve(const Canvas& c) { return Average(c, true); }
Picture ResolveOpaque(const Canvas& c) { return Average(c, false); }

Picture Mirror(const Picture& p) {
  // The copy supplies the size and buffer; pixels are read from p, so none is overwritten before
  // it is used.
  Picture m = p;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++)
      for (int k = 0; k < 3; k++)
        m.rgb[((size_t)y * p.w + x) * 3 + k] = p.rgb[((size_t)y * p.w + (p.w - 1 - x)) * 3 + k];
  return m;
}
