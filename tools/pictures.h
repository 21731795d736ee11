// pictures.h -- what the picture tool's parts share: canvas, shapes, paints, files
//
// Every picture is drawn from shapes given as signed distance functions,
// sampled on a fine grid and averaged down (supersampling). All arithmetic is
// plain IEEE double with our own sine and cosine, so the output is the same
// bytes on every run and with every compiler that keeps to IEEE rules.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// ---- colours ---------------------------------------------------------------

struct Rgb {
  double r, g, b;  // 0..255
};

inline Rgb MakeRgb(double r, double g, double b) { return Rgb{r, g, b}; }
Rgb Mix(Rgb a, Rgb b, double t);            // a at t = 0, b at t = 1
Rgb Scale(Rgb a, double k);                 // each component times k

// ---- maths -----------------------------------------------------------------

constexpr double PI = 3.14159265358979323846;
double Sin(double x);                       // our own, so results never depend on libm
double Cos(double x);
double Deg(double degrees);                 // degrees to radians
double Clamp01(double t);
double Smooth(double t);                    // smoothstep on 0..1
double Hash01(int a, int b);                // a fixed pseudo-random value in 0..1

// ---- shapes ----------------------------------------------------------------

enum ShapeKind {
  SHAPE_ELLIPSE = 1,  // centre (cx, cy), radii (rx, ry), turned by rot radians
  SHAPE_CAPSULE,      // segment (x0, y0)-(x1, y1), radius r0 at the start, r1 at the end
  SHAPE_POLY,         // n points, corners rounded by `round`
};

constexpr int MAX_POLY = 64;

struct Shape {
  int kind = 0;
  double cx = 0, cy = 0, rx = 0, ry = 0, rot = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r0 = 0, r1 = 0;
  int n = 0;
  double px[MAX_POLY] = {}, py[MAX_POLY] = {};
  double round = 0;
  const Shape* cut = nullptr;  // when set, this shape minus the cut shape
};

Shape Ellipse(double cx, double cy, double rx, double ry, double rot = 0);
Shape Circle(double cx, double cy, double r);
Shape Capsule(double x0, double y0, double x1, double y1, double r0, double r1);
Shape Line(double x0, double y0, double x1, double y1, double r);
Shape Poly(const double* xy, int n, double round = 0);  // xy: x0, y0, x1, y1, ...
void PolyAdd(Shape* s, double x, double y);
// A star or burst: n points between radii inner and outer, first point at angle a0.
Shape Star(double cx, double cy, int n, double inner, double outer, double a0);
double ShapeDistance(const Shape& s, double x, double y);

// ---- paints ----------------------------------------------------------------

enum PaintKind {
  PAINT_SOLID = 1,  // c0 at alpha a0
  PAINT_LINEAR,     // c0/a0 at (x0, y0) to c1/a1 at (x1, y1)
  PAINT_RADIAL,     // c0/a0 at the centre (x0, y0) to c1/a1 at radius (rx, ry)
  PAINT_SHADE,      // a lit body: light c1 at (x0, y0), base c0 at half of rx, c0 darker at rx
};

struct Paint {
  int kind = PAINT_SOLID;
  Rgb c0{}, c1{};
  double a0 = 1, a1 = 1;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, rx = 1, ry = 1;
};

Paint Solid(Rgb c, double alpha = 1);
Paint Linear(Rgb c0, Rgb c1, double x0, double y0, double x1, double y1);
Paint Radial(Rgb c0, double a0, Rgb c1, double a1, double cx, double cy, double rx, double ry);
Paint Shade(Rgb base, Rgb light, double lx, double ly, double r);

// ---- canvas ----------------------------------------------------------------

// A picture being drawn: premultiplied colour and coverage per sample.
// Shapes are given in local units; the view maps them onto the canvas
// (scale, offset, and a mirror about local x = flipW when flip is set).
struct Canvas {
  int w = 0, h = 0;   // in output pixels
  int ss = 4;         // samples per pixel side
  std::vector<double> r, g, b, a;
  double ox = 0, oy = 0, scale = 1;
  bool flip = false;
  double flipW = 0;
};

void CanvasInit(Canvas* c, int w, int h, int ss = 4);
void CanvasView(Canvas* c, double ox, double oy, double scale, bool flip, double flipW);
// Narrows the current view so that what follows is drawn k times as large,
// about the local point (cx, cy).
void CanvasZoom(Canvas* c, double k, double cx, double cy);
// Paints every sample whose distance to the shape is below grow (0: the
// shape itself; a positive grow fattens it, for outlines).
void Fill(Canvas* c, const Shape& s, const Paint& p, double grow = 0);
// A shape with an outline of the given width around it.
void Part(Canvas* c, const Shape& s, const Paint& p, double outline, Rgb outlineColor);

// ---- finished pictures -------------------------------------------------------

// 8-bit RGB, top row first. For a sprite (0, 0, 0) is the transparent colour.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
};

// Averages the samples onto black. A pixel that would turn black in the
// 16-bit screen format (and so vanish as transparent) is cut to black when it
// is mostly empty, or lifted to the darkest visible colour when it is solid.
Picture Resolve(const Canvas& c);
// Averages the samples over an opaque backdrop (for the title picture).
Picture ResolveOpaque(const Canvas& c);
Picture Mirror(const Picture& p);
bool VanishesIn565(int r, int g, int b);    // true when the 16-bit screen shows it as black

// ---- files -----------------------------------------------------------------

bool WriteBmp(const std::string& path, const Picture& p);
bool WriteJpeg(const std::string& path, const Picture& p, int quality);
bool WritePng(const std::string& path, const Picture& p);
// Every picture, enlarged, on black and on grey, labelled by name.
bool WriteContactSheet(const std::string& path, const std::vector<std::string>& names,
                       const std::vector<Picture>& pics);

// ---- the pictures --------------------------------------------------------------

// Pibbon and Tembrel, frame 0..6 facing right, in a 100 x 100 local frame
// placed by the canvas view.
void DrawPibbon(Canvas* c, int frame);
void DrawTembrel(Canvas* c, int frame);

// Shots, effects and decorations, each facing right in its own frame.
void DrawPibbonShot(Canvas* c);     // 32 x 32
void DrawStrikeA(Canvas* c);        // 60 x 32
void DrawStrikeB(Canvas* c);        // 79 x 32
void DrawPibbonDeco(Canvas* c);     // 32 x 32
void DrawBlast(Canvas* c);          // 90 x 55
void DrawTembrelShot(Canvas* c);    // 70 x 25
void DrawTembrelDeco(Canvas* c);    // 70 x 25

void DrawTitle(Canvas* c);          // 320 x 240, opaque

// The lettering of the title: a stroke font of our own.
// Draws text with its baseline at y, left edge at x, letters `size` units tall.
double TextWidth(const char* text, double size);
void DrawStrokeText(Canvas* c, const char* text, double x, double y, double size, double radius,
                    const Paint& p, double grow);
