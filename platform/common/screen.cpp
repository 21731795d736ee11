// screen.cpp -- the frame buffers and the drawing operations on them
#include <string.h>

#include "kit.h"
#include "kit_internal.h"
#include "kit_test.h"

namespace kit {

// Aligned so that each 32-pixel tile below is one 64-byte cache line.
alignas(64) uint16_t BackBuffer[SCREEN_W * SCREEN_H];
alignas(64) uint16_t ScreenBuffer[SCREEN_W * SCREEN_H];
static int CurrentTarget = TARGET_SCREEN;

uint16_t* Target() { return CurrentTarget == TARGET_BACK ? BackBuffer : ScreenBuffer; }
int TargetId() { return CurrentTarget; }

// Which tiles of 32 pixels in each row may hold anything but black, one bit
// per tile: a pixel outside the marked tiles is always 0. A frame of the game
// draws over a part of the screen only, so clearing and presenting touch
// just the tiles drawn since.
static const int TILE_SHIFT = 5;
static const int TILES = SCREEN_W >> TILE_SHIFT;  // 20 tiles, a 32-bit mask per row
static_assert(SCREEN_W % 32 == 0 && SCREEN_W / 32 < 32, "a row's tiles fit one mask");
static const uint32_t ALL_TILES = (1u << TILES) - 1;
static uint32_t BackDrawn[SCREEN_H];
static uint32_t ScreenDrawn[SCREEN_H];

static uint32_t* DrawnRows(const uint16_t* buf) {
  if (buf == BackBuffer) return BackDrawn;
  if (buf == ScreenBuffer) return ScreenDrawn;
  return nullptr;
}

void MarkDrawn(const uint16_t* buf, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  uint32_t* rows = DrawnRows(buf);
  if (!rows || x1 >= x2 || y1 >= y2) return;
  const int first = (int)(x1 >> TILE_SHIFT), last = (int)((x2 - 1) >> TILE_SHIFT);
  const uint32_t bits = ((2u << last) - 1) & ~((1u << first) - 1);
  for (int64_t y = y1; y < y2; y++) rows[y] |= bits;
}

// Black over the marked tiles; runs of wholly marked rows in one go.
static void ClearDrawn(uint16_t* buf) {
  uint32_t* rows = DrawnRows(buf);
  for (int y = 0; y < SCREEN_H;) {
    if (rows[y] == ALL_TILES) {
      int y2 = y + 1;
      while (y2 < SCREEN_H && rows[y2] == ALL_TILES) y2++;
      memset(buf + y * SCREEN_W, 0, (size_t)(y2 - y) * SCREEN_W * sizeof(uint16_t));
      memset(rows + y, 0, (size_t)(y2 - y) * sizeof rows[0]);
      y = y2;
      continue;
    }
    uint16_t* row = buf + y * SCREEN_W;
    for (uint32_t m = rows[y]; m; m &= m - 1) memset(row + (__builtin_ctz(m) << TILE_SHIFT), 0, 64);
    rows[y] = 0;
    y++;
  }
}

// The screen becomes the back buffer: tiles black in both are left alone.
void CopyBackToScreen() {
  for (int y = 0; y < SCREEN_H; y++) {
    const uint16_t* from = BackBuffer + y * SCREEN_W;
    uint16_t* to = ScreenBuffer + y * SCREEN_W;
    uint32_t m = BackDrawn[y] | ScreenDrawn[y];
    if (m == ALL_TILES)
      memcpy(to, from, SCREEN_W * sizeof(uint16_t));
    else
      for (; m; m &= m - 1) {
        int x = __builtin_ctz(m) << TILE_SHIFT;
        memcpy(to + x, from + x, 64);
      }
    ScreenDrawn[y] = BackDrawn[y];
  }
}

void ResetTarget() { CurrentTarget = TARGET_SCREEN; }

void ResetScreen() {
  memset(BackBuffer, 0, sizeof BackBuffer);
  memset(ScreenBuffer, 0, sizeof ScreenBuffer);
  memset(BackDrawn, 0, sizeof BackDrawn);
  memset(ScreenDrawn, 0, sizeof ScreenDrawn);
  ResetTarget();
}

// Clips [a, b) to [0, limit); false when nothing is left. Works in 64 bits so
// that any pair of ints is safe.
static bool ClipSpan(int64_t* a, int64_t* b, int64_t limit) {
  if (*a < 0) *a = 0;
  if (*b > limit) *b = limit;
  return *a < *b;
}

// n pixels of colour c from p: 64-bit stores, then what is left.
static void FillRun(uint16_t* p, int64_t n, uint16_t c) {
  const uint64_t four = (uint64_t)c * 0x0001000100010001ull;
  int64_t i = 0;
  for (; i + 4 <= n; i += 4) memcpy(p + i, &four, sizeof four);
  for (; i < n; i++) p[i] = c;
}

// Row by row: a wide box fills its first row and copies it to the others.
static void FillBox(uint16_t* buf, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t c) {
  if (!ClipSpan(&x1, &x2, SCREEN_W) || !ClipSpan(&y1, &y2, SCREEN_H)) return;
  MarkDrawn(buf, x1, y1, x2, y2);
  const int64_t n = x2 - x1;
  uint16_t* first = buf + y1 * SCREEN_W + x1;
  FillRun(first, n, c);
  for (int64_t y = y1 + 1; y < y2; y++) {
    if (n <= 16)
      FillRun(buf + y * SCREEN_W + x1, n, c);
    else
      memcpy(buf + y * SCREEN_W + x1, first, (size_t)n * sizeof(uint16_t));
  }
}

// A run of a sprite's row, in 16-, 8-, 4- or 2-byte moves: the last move of a
// run overlaps the one before it rather than going pixel by pixel. Most runs
// of the game's sprites are short, where this beats a call to memcpy.
static inline void CopyRun(uint16_t* dst, const uint16_t* src, int64_t n) {
  if (n >= 8) {
    uint8_t v[16];
    int64_t i = 0;
    for (; i + 8 < n; i += 8) {
      memcpy(v, src + i, 16);
      memcpy(dst + i, v, 16);
    }
    memcpy(v, src + n - 8, 16);
    memcpy(dst + n - 8, v, 16);
  } else if (n >= 4) {
    uint64_t a, b;
    memcpy(&a, src, 8);
    memcpy(&b, src + n - 4, 8);
    memcpy(dst, &a, 8);
    memcpy(dst + n - 4, &b, 8);
  } else if (n >= 2) {
    uint32_t a, b;
    memcpy(&a, src, 4);
    memcpy(&b, src + n - 2, 4);
    memcpy(dst, &a, 4);
    memcpy(dst + n - 2, &b, 4);
  } else if (n == 1) {
    dst[0] = src[0];
  }
}

// Draws rows y1..y2 of the screen (already clipped) from img placed at (x, y),
// columns x1..x2 of the screen, copying only the runs that are not black.
static void DrawSpans(uint16_t* buf, const Image* img, int64_t x, int64_t y, int64_t x1, int64_t y1,
                      int64_t x2, int64_t y2) {
  const int64_t c1 = x1 - x, c2 = x2 - x;  // visible columns of the image
  const bool whole = c1 == 0 && c2 == img->width;
  for (int64_t sy = y1; sy < y2; sy++) {
    const int64_t r = sy - y;
    const uint16_t* src = img->pixels.data() + r * img->width;
    uint16_t* row = buf + sy * SCREEN_W;
    const ImageSpan* s = img->spans.data() + img->rowSpans[(size_t)r];
    const ImageSpan* e = img->spans.data() + img->rowSpans[(size_t)r + 1];
    if (whole) {  // then x >= 0
      uint16_t* dst = row + x;
      for (; s < e; s++) CopyRun(dst + s->x, src + s->x, s->length);
      continue;
    }
    for (; s < e; s++) {
      int64_t a = s->x, b = a + s->length;
      if (a >= c2) break;
      if (a < c1) a = c1;
      if (b > c2) b = c2;
      if (a < b) CopyRun(row + (x + a), src + a, b - a);
    }
  }
}

}  // namespace kit

using namespace kit;

int MakeColor(int red, int green, int blue) {
  Trace("MakeColor");
  return Pack565((unsigned)red & 0xFF, (unsigned)green & 0xFF, (unsigned)blue & 0xFF);
}

int SetDrawTarget(int target) {
  Trace("SetDrawTarget");
  if (target != TARGET_BACK && target != TARGET_SCREEN) return -1;
  CurrentTarget = target;
  return 0;
}

int ClearScreen(void) {
  Trace("ClearScreen");
  RecordDraw(KIT_OP_CLEAR, 0, 0, SCREEN_W, SCREEN_H, 0, 0, 0, nullptr);
  ClearDrawn(Target());
  return 0;
}

int DrawRect(int x1, int y1, int x2, int y2, int color, int fill) {
  Trace("DrawRect");
  RecordDraw(KIT_OP_RECT, x1, y1, x2, y2, 0, color, fill, nullptr);
  uint16_t c = (uint16_t)color;
  uint16_t* buf = Target();
  if (fill) {
    FillBox(buf, x1, y1, x2, y2, c);
  } else {
    int64_t a = x1, b = y1, r = x2, d = y2;
    if (a >= r || b >= d) return 0;
    FillBox(buf, a, b, r, b + 1, c);
    FillBox(buf, a, d - 1, r, d, c);
    FillBox(buf, a, b, a + 1, d, c);
    FillBox(buf, r - 1, b, r, d, c);
  }
  return 0;
}

int DrawImage(int x, int y, int image, int transparent) {
  Trace("DrawImage");
  RecordDraw(KIT_OP_IMAGE, x, y, 0, 0, image, 0, transparent, nullptr);
  const Image* img = FindImage(image);
  if (!img) return -1;
  int64_t x1 = x, y1 = y, x2 = (int64_t)x + img->width, y2 = (int64_t)y + img->height;
  if (!ClipSpan(&x1, &x2, SCREEN_W) || !ClipSpan(&y1, &y2, SCREEN_H)) return 0;
  uint16_t* buf = Target();
  MarkDrawn(buf, x1, y1, x2, y2);
  if (transparent && img->rowSpans.size() == (size_t)img->height + 1) {
    DrawSpans(buf, img, x, y, x1, y1, x2, y2);
    return 0;
  }
  for (int64_t sy = y1; sy < y2; sy++) {
    const uint16_t* src = img->pixels.data() + (sy - y) * img->width + (x1 - x);
    uint16_t* dst = buf + sy * SCREEN_W + x1;
    int64_t n = x2 - x1;
    if (transparent) {
      for (int64_t i = 0; i < n; i++)
        if (src[i]) dst[i] = src[i];
    } else {
      memcpy(dst, src, (size_t)n * sizeof(uint16_t));
    }
  }
  return 0;
}
