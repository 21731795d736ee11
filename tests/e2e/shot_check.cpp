// shot_check.cpp -- checks a screenshot of the live game against what the screen must show
//
//   shot_check SHOT.ppm @NAME ITEM... [@NAME ITEM...]...
//
// Each @NAME starts one expectation; the first that holds is printed and the
// exit status is 0. When none holds, each prints why and the status is 1.
// SHOT is the whole X screen (binary PPM); the game's 640x480 picture sits in
// it scaled by the largest whole factor that fits, centred.
//
// An expectation draws its items, in order and in screen pixels, with the
// headless kit (the same drawing, pictures and font the live kit uses) and
// compares every pixel that the items fix: a pixel counts as fixed when it
// comes out the same over a black and over a white background, so that
// antialiased edges and whatever the items leave uncovered are not compared.
//   box X1 Y1 X2 Y2 R,G,B          a filled box, right and bottom edges exclusive
//   image X Y FILE                 a picture, opaque
//   timage X Y FILE                a picture, black transparent
//   text X Y SIZE R,G,B TEXT       a text (UTF-8 here, Shift-JIS to the kit), top-left at (X, Y)
//   only X1 Y1 X2 Y2               only pixels of this box (and of other "only" boxes) are compared
//   bar P [GAUGE]                  fighter P's damage bar: with GAUGE, exactly that gauge's height
//                                  and colour; without, a height and colour that belong together
//
// The picture is 16-bit (RGB565) before SDL widens it, so a wanted colour is
// first narrowed to 565 and a channel may then differ from the exact widening
// by 2 (SDL and the GPU round the low bits differently).
#include <ctype.h>
#include <iconv.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "kit.h"
#include "kit_internal.h"

using kit::BackBuffer;
using kit::SCREEN_H;
using kit::SCREEN_W;

namespace {

const int TOLERANCE = 2;

struct Shot {
  int w = 0, h = 0;
  int scale = 1, ox = 0, oy = 0;   // where the game's picture lies in the shot
  std::vector<unsigned char> rgb;
};

bool ReadPpm(const char* path, Shot* s) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  int maxval = 0;
  bool ok = fscanf(f, "P6 %d %d %d", &s->w, &s->h, &maxval) == 3 && maxval == 255 && fgetc(f) != EOF;
  if (ok && s->w >= SCREEN_W && s->h >= SCREEN_H && s->w <= 8192 && s->h <= 8192) {
    s->rgb.resize((size_t)s->w * s->h * 3);
    ok = fread(s->rgb.data(), 1, s->rgb.size(), f) == s->rgb.size();
  } else {
    ok = false;
  }
  fclose(f);
  if (!ok) return false;
  s->scale = s->w / SCREEN_W < s->h / SCREEN_H ? s->w / SCREEN_W : s->h / SCREEN_H;
  s->ox = (s->w - SCREEN_W * s->scale) / 2;
  s->oy = (s->h - SCREEN_H * s->scale) / 2;
  return true;
}

// The top-left shot pixel of game pixel (x, y).
const unsigned char* ShotAt(const Shot& s, int x, int y) {
  return &s.rgb[((size_t)(s.oy + y * s.scale) * s.w + s.ox + x * s.scale) * 3];
}

// True when every shot pixel of game pixel (x, y) shows the 565 colour c.
bool Shows(const Shot& s, int x, int y, uint16_t c, int got[3]) {
  double want[3] = {(c >> 11) * 255.0 / 31, ((c >> 5) & 63) * 255.0 / 63, (c & 31) * 255.0 / 31};
  for (int dy = 0; dy < s.scale; dy++)
    for (int dx = 0; dx < s.scale; dx++) {
      const unsigned char* p = ShotAt(s, x, y) + ((size_t)dy * s.w + dx) * 3;
      for (int k = 0; k < 3; k++) {
        if (fabs(p[k] - want[k]) > TOLERANCE) {
          for (int j = 0; j < 3; j++) got[j] = p[j];
          return false;
        }
      }
    }
  return true;
}

void Widen(uint16_t c, int out[3]) {
  out[0] = (int)((c >> 11) * 255 / 31);
  out[1] = (int)(((c >> 5) & 63) * 255 / 63);
  out[2] = (int)((c & 31) * 255 / 31);
}

bool ParseColour(const char* s, int* r, int* g, int* b) {
  return sscanf(s, "%d,%d,%d", r, g, b) == 3;
}

std::string ToSjis(const char* utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == (iconv_t)-1) return utf8;
  std::string in = utf8, out(in.size() * 2 + 4, '\0');
  char* ip = &in[0];
  char* op = &out[0];
  size_t il = in.size(), ol = out.size();
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == (size_t)-1) return utf8;
  out.resize(out.size() - ol);
  return out;
}

struct Box {
  int x1, y1, x2, y2;
  bool Has(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

// One expectation: its name, its items (words of the command line) and what
// checking it found.
struct Expect {
  std::string name;
  std::vector<const char*> words;
  std::vector<std::string> why;
  std::vector<std::string> notes;  // what was measured, shown when it holds
};

int Int(const char* s) { return atoi(s); }

// Draws the items over a background; collects the "only" boxes and the bar
// checks on the way. False on a malformed item.
bool DrawItems(Expect* e, uint16_t background, std::vector<Box>* onlys, std::vector<std::string>* bars) {
  for (int i = 0; i < SCREEN_W * SCREEN_H; i++) BackBuffer[i] = background;
  const std::vector<const char*>& w = e->words;
  size_t i = 0;
  auto need = [&](size_t n) {
    if (i + n > w.size()) {
      e->why.push_back(std::string("too few words for ") + w[i]);
      return false;
    }
    return true;
  };
  while (i < w.size()) {
    std::string op = w[i];
    int r, g, b;
    if (op == "box") {
      if (!need(6) || !ParseColour(w[i + 5], &r, &g, &b)) return false;
      DrawRect(Int(w[i + 1]), Int(w[i + 2]), Int(w[i + 3]), Int(w[i + 4]), MakeColor(r, g, b), 1);
      i += 6;
    } else if (op == "image" || op == "timage") {
      if (!need(4)) return false;
      int handle = LoadImageFile(w[i + 3]);
      if (handle <= 0) {
        e->why.push_back(std::string("cannot load ") + w[i + 3]);
        return false;
      }
      DrawImage(Int(w[i + 1]), Int(w[i + 2]), handle, op == "timage");
      i += 4;
    } else if (op == "text") {
      if (!need(6) || !ParseColour(w[i + 4], &r, &g, &b)) return false;
      SetTextSize(Int(w[i + 3]));
      DrawTextAt(Int(w[i + 1]), Int(w[i + 2]), ToSjis(w[i + 5]).c_str(), MakeColor(r, g, b), 0);
      i += 6;
    } else if (op == "only") {
      if (!need(5)) return false;
      onlys->push_back(Box{Int(w[i + 1]), Int(w[i + 2]), Int(w[i + 3]), Int(w[i + 4])});
      i += 5;
    } else if (op == "bar") {
      if (!need(2)) return false;
      std::string bar = w[i + 1];
      i += 2;
      if (i < w.size() && isdigit((unsigned char)w[i][0])) bar += std::string(" ") + w[i++];
      bars->push_back(bar);
    } else {
      e->why.push_back("unknown item " + op);
      return false;
    }
  }
  return true;
}

// The damage bar of fighter p: columns 5..14 or 625..634, growing up from
// row 459 by 36 rows per unit of gauge g, coloured (255, c, c) or (c, c, 255)
// with c = 17 g (low 8 bits). Measured: the rows from 459 up in which all ten
// columns show the colour of row 459.
void CheckBar(const Shot& s, const std::string& spec, Expect* e) {
  int p = 0;
  double gauge = -1;
  char what[160];
  if (sscanf(spec.c_str(), "%d %lf", &p, &gauge) < 1 || (p != 1 && p != 2)) {
    e->why.push_back("bad bar: " + spec);
    return;
  }
  int x1 = p == 1 ? 5 : 625;
  const unsigned char* base = ShotAt(s, x1, 459);
  int colour[3] = {base[0], base[1], base[2]};
  auto rowIs = [&](int y) {
    for (int x = x1; x < x1 + 10; x++) {
      const unsigned char* q = ShotAt(s, x, y);
      if (q[0] != colour[0] || q[1] != colour[1] || q[2] != colour[2]) return false;
    }
    return true;
  };
  int top = 459;
  if (!rowIs(459)) {
    snprintf(what, sizeof what, "bar %d: row 459 is not one colour", p);
    e->why.push_back(what);
    return;
  }
  while (top > 0 && rowIs(top - 1)) top--;
  // Every gauge whose bar has this top row: 460 - 36 g truncated is top.
  double lo = (459.0 - top) / 36.0, hi = (460.0 - top) / 36.0;
  if (gauge >= 0) lo = hi = gauge;
  bool fits = false;
  for (int c = (int)(17.0 * lo); c <= (int)(17.0 * hi) && !fits; c++) {
    int cc = c & 255;
    uint16_t want = p == 1 ? kit::Pack565(255, cc, cc) : kit::Pack565(cc, cc, 255);
    int wide[3];
    Widen(want, wide);
    fits = true;
    for (int k = 0; k < 3; k++)
      if (abs(colour[k] - wide[k]) > TOLERANCE) fits = false;
    if (gauge >= 0 && (int)(460.0 - 36.0 * gauge) != top) fits = false;
  }
  snprintf(what, sizeof what, "bar %d: rows %d..459 in (%d, %d, %d)%s", p, top, colour[0], colour[1], colour[2],
           fits ? "" : gauge >= 0 ? ", not the bar of that gauge" : ", a colour that does not go with that height");
  (fits ? e->notes : e->why).push_back(what);
}

bool Check(const Shot& s, Expect* e) {
  static uint16_t onBlack[SCREEN_W * SCREEN_H];
  std::vector<Box> onlys, unused;
  std::vector<std::string> bars, unusedBars;
  if (!DrawItems(e, 0x0000, &onlys, &bars)) return false;
  memcpy(onBlack, BackBuffer, sizeof onBlack);
  if (!DrawItems(e, 0xFFFF, &unused, &unusedBars)) return false;
  long compared = 0, bad = 0;
  for (int y = 0; y < SCREEN_H; y++) {
    for (int x = 0; x < SCREEN_W; x++) {
      int i = y * SCREEN_W + x;
      if (onBlack[i] != BackBuffer[i]) continue;
      bool in = onlys.empty();
      for (const Box& b : onlys) in = in || b.Has(x, y);
      if (!in) continue;
      compared++;
      int got[3];
      if (!Shows(s, x, y, onBlack[i], got)) {
        if (bad < 4) {
          int want[3];
          Widen(onBlack[i], want);
          char line[160];
          snprintf(line, sizeof line, "at (%d, %d): (%d, %d, %d), want (%d, %d, %d)", x, y, got[0], got[1], got[2],
                   want[0], want[1], want[2]);
          e->why.push_back(line);
        }
        bad++;
      }
    }
  }
  if (bad) {
    char line[96];
    snprintf(line, sizeof line, "%ld of %ld pixels differ", bad, compared);
    e->why.push_back(line);
  }
  for (const std::string& bar : bars) CheckBar(s, bar, e);
  return e->why.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argv[2][0] != '@') {
    fprintf(stderr, "usage: shot_check SHOT.ppm @NAME ITEM... [@NAME ITEM...]...\n");
    return 2;
  }
  Shot shot;
  if (!ReadPpm(argv[1], &shot)) {
    printf("cannot read %s as a P6 PPM of at least 640x480\n", argv[1]);
    return 1;
  }
  std::vector<Expect> expects;
  for (int i = 2; i < argc; i++) {
    if (argv[i][0] == '@') {
      expects.push_back(Expect());
      expects.back().name = argv[i] + 1;
    } else {
      expects.back().words.push_back(argv[i]);
    }
  }
  if (InitKit() != 0) {
    printf("the headless kit does not start\n");
    return 1;
  }
  SetDrawTarget(TARGET_BACK);
  int status = 1;
  for (Expect& e : expects) {
    if (Check(shot, &e)) {
      printf("%s\n", e.name.c_str());
      for (const std::string& n : e.notes) printf("  %s\n", n.c_str());
      status = 0;
      break;
    }
  }
  if (status != 0)
    for (const Expect& e : expects) {
      printf("not %s:\n", e.name.c_str());
      for (const std::string& w : e.why) printf("  %s\n", w.c_str());
    }
  EndKit();
  return status;
}
