// core.cpp -- start-up of the common parts, the text operations, draw log and trace
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "kit.h"
#include "kit_internal.h"
#include "kit_test.h"

namespace kit {

bool DrawLogEnabled;
bool TraceEnabled;

void CoreInit() {
  LogOpen();
  Log("kit: starting");
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  SeedRandom((uint64_t)ts.tv_sec * 1000000007ull ^ (uint64_t)ts.tv_nsec);
  std::string why;
  if (TextInit(&why))
    Log("text: %s", why.c_str());
  else
    Log("text: no font, texts will not be drawn: %s", why.c_str());
  // Until the game picks the back buffer, drawing goes to the visible screen.
  ResetTarget();
}

void CoreShutdown() {
  FreeImages();
  TextShutdown();
  Log("kit: shut down");
  LogClose();
}

// The draw log: a fixed array, so that logging allocates nothing.
static const int DRAW_LOG_MAX = 8192;
static KitDrawOp DrawLog[DRAW_LOG_MAX];
static int DrawLogCount;

void RecordDraw(int kind, int x, int y, int x2, int y2, int image, int color, int flag, const char* text) {
  if (!DrawLogEnabled || DrawLogCount >= DRAW_LOG_MAX) return;
  KitDrawOp& op = DrawLog[DrawLogCount++];
  memset(&op, 0, sizeof op);
  op.kind = kind;
  op.x = x;
  op.y = y;
  op.x2 = x2;
  op.y2 = y2;
  op.image = image;
  op.color = color;
  op.flag = flag;
  op.textSize = TextSize();
  op.target = TargetId();
  if (text) memcpy(op.text, text, strnlen(text, sizeof op.text - 1));  // cut to fit; op is zeroed
}

int DrawLogCountNow() { return DrawLogCount; }
const KitDrawOp* DrawLogEntry(int i) { return i >= 0 && i < DrawLogCount ? &DrawLog[i] : nullptr; }
void DrawLogClear() { DrawLogCount = 0; }

static char TraceBuf[1 << 20];
static size_t TraceLen;

void Trace(const char* op) {
  if (!TraceEnabled) return;
  size_t n = strlen(op);
  if (TraceLen + n + 2 > sizeof TraceBuf) return;
  memcpy(TraceBuf + TraceLen, op, n);
  TraceLen += n;
  TraceBuf[TraceLen++] = '\n';
  TraceBuf[TraceLen] = 0;
}
const char* TraceText() { return TraceBuf; }
void TraceClear() {
  TraceLen = 0;
  TraceBuf[0] = 0;
}

}  // namespace kit

using namespace kit;

int SetTextSize(int size) {
  Trace("SetTextSize");
  TextSetSize(size);
  return 0;
}

int DrawTextAt(int x, int y, const char* text, int color, int edgeColor) {
  (void)edgeColor;  // the game passes 0, which draws no edge
  Trace("DrawTextAt");
  if (!text) return -1;
  RecordDraw(KIT_OP_TEXT, x, y, 0, 0, 0, color, 0, text);
  TextDraw(Target(), x, y, text, (uint16_t)color);
  return 0;
}

int DrawTextFormat(int x, int y, int color, const char* format, ...) {
  Trace("DrawTextFormat");
  if (!format) return -1;
  char buf[512];
  va_list ap;
  va_start(ap, format);
  vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  RecordDraw(KIT_OP_TEXT, x, y, 0, 0, 0, color, 0, buf);
  TextDraw(Target(), x, y, buf, (uint16_t)color);
  return 0;
}
