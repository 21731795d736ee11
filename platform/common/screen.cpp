// screen.cpp -- the frame buffers and the drawing operations on them
#include <string.h>

#include "kit.h"
#include "kit_internal.h"
#include "kit_test.h"

namespace kit {

uint16_t BackBuffer[SCREEN_W * SCREEN_H];
uint16_t ScreenBuffer[SCREEN_W * SCREEN_H];
static int CurrentTarget = TARGET_SCREEN;

uint16_t* Target() { return CurrentTarget == TARGET_BACK ? BackBuffer : ScreenBuffer; }
int TargetId() { return CurrentTarget; }

void CopyBackToScreen() { memcpy(ScreenBuffer, BackBuffer, sizeof BackBuffer); }

void ResetTarget() { CurrentTarget = TARGET_SCREEN; }

void ResetScreen() {
  memset(BackBuffer, 0, sizeof BackBuffer);
  memset(ScreenBuffer, 0, sizeof ScreenBuffer);
  ResetTarget();
}

// Clips [a, b) to [0, limit); false when nothing is left. Works in 64 bits so
// that any pair of ints is safe.
static bool ClipSpan(int64_t* a, int64_t* b, int64_t limit) {
  if (*a < 0) *a = 0;
  if (*b > limit) *b = limit;
  return *a < *b;
}

static void FillBox(uint16_t* buf, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t c) {
  if (!ClipSpan(&x1, &x2, SCREEN_W) || !ClipSpan(&y1, &y2, SCREEN_H)) return;
  for (int64_t y = y1; y < y2; y++) {
    uint16_t* row = buf + y * SCREEN_W;
    for (int64_t x = x1; x < x2; x++) row[x] = c;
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
  memset(Target(), 0, sizeof BackBuffer);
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
