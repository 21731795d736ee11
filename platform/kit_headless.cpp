// kit_headless.cpp -- the kit without a window, for tests
//
// InitKit always succeeds (unless a test says otherwise), FlipScreen presents
// at once and counts the frame, and input comes from the seams in kit_test.h.
#include <string.h>

#include "kit.h"
#include "kit_internal.h"
#include "kit_test.h"

using namespace kit;

// Replaces window, input and presentation with plain static state: the test seams lower down write
// it and the kit operations read it back. ProcessMessage runs the message hook, which can change
// keys or close the window before the game reads its input, and FlipScreen then presents the frame
// and runs the flip hook. Images, text, drawing logs and random numbers live in the common parts,
// so their seams mostly forward. The state outlasts EndKit, so tests need KitTestReset between
// them.
static bool KeyHeld[256];
static int JoypadBits;
static bool WindowClosed;
static bool FailInit;
static KitMessageHook MessageHook;
static KitFlipHook FlipHook;
static int MessageCalls;
static int FramesPresented;
static int InitCalls;
static int EndCalls;
static bool SeedFixed;
static unsigned long long FixedSeed;

int ChangeWindowMode(int windowed) {
  Trace("ChangeWindowMode");
  (void)windowed;
  return 0;
}

int SetWindowTitle(const char* title) {
  Trace("SetWindowTitle");
  (void)title;
  return 0;
}

int InitKit(void) {
  Trace("InitKit");
  InitCalls++;
  if (FailInit) {
    // CoreInit has not run on this path, so the log is opened here just to leave the reason in
    // AppLog.txt.
    LogOpen();
    Log("kit: initialisation failed (test)");
    LogClose();
    return -1;
  }
  CoreInit();
  // Must follow CoreInit, which seeds from the clock and would overwrite the fixed seed.
  if (SeedFixed) SeedRandom(FixedSeed);  // before the game's first draw
  return 0;
}

int EndKit(void) {
  Trace("EndKit");
  EndCalls++;
  CoreShutdown();
  return 0;
}

int ProcessMessage(void) {
  Trace("ProcessMessage");
  MessageCalls++;
  // Runs before the closed check, so a hook that closes the window on call 3 makes call 3 itself
  // return -1.
  if (MessageHook) MessageHook(MessageCalls);
  return WindowClosed ? -1 : 0;
}

int IsKeyDown(int scanCode) {
  Trace("IsKeyDown");
  return scanCode >= 0 && scanCode < 256 && KeyHeld[scanCode] ? 1 : 0;
}

// Scan codes behind each pad bit: arrows (extended codes) and the numeric keypad.
static int KeyboardPadBits() {
  int bits = 0;
  if (KeyHeld[0xD0] || KeyHeld[0x50]) bits |= 0x01;  // Down, numpad 2
  if (KeyHeld[0xCB] || KeyHeld[0x4B]) bits |= 0x02;  // Left, numpad 4
  if (KeyHeld[0xCD] || KeyHeld[0x4D]) bits |= 0x04;  // Right, numpad 6
  if (KeyHeld[0xC8] || KeyHeld[0x48]) bits |= 0x08;  // Up, numpad 8
  if (KeyHeld[KEY_Z]) bits |= 0x10;
  if (KeyHeld[KEY_X]) bits |= 0x20;
  return bits;
}

// The keyboard flag may be combined with a joypad number; only the first
// joypad exists here, so any other number reads as no device.
int GetPadBits(int device) {
  Trace("GetPadBits");
  int bits = 0;
  if (device & DEVICE_KEYBOARD) bits |= KeyboardPadBits();
  // 0x1001 leaves 1 once the keyboard flag is masked off, so both sources are merged; 0x1002
  // leaves 2 and yields the keyboard bits alone.
  if ((device & ~DEVICE_KEYBOARD) == DEVICE_JOYPAD1) bits |= JoypadBits;
  return bits;
}

int FlipScreen(void) {
  Trace("FlipScreen");
  CopyBackToScreen();
  FramesPresented++;
  if (FlipHook) FlipHook(FramesPresented);
  DrawLogClear();
  return 0;
}

// ---- seams ----

void KitTestReset(void) {
  memset(KeyHeld, 0, sizeof KeyHeld);
  JoypadBits = 0;
  WindowClosed = false;
  FailInit = false;
  MessageHook = nullptr;
  FlipHook = nullptr;
  MessageCalls = FramesPresented = InitCalls = EndCalls = 0;
  // FixedSeed may keep its old value, since InitKit reads it only while this flag is set.
  SeedFixed = false;
  RandomResetTestState();
  FreeImages();
  ResetScreen();
  TextSetSize(16);
  // Draw logging is on after a reset, whereas the call trace stays off until KitTestTrace enables
  // it.
  DrawLogEnabled = true;
  DrawLogClear();
  TraceEnabled = false;
  TraceClear();
  LogClose();
}

void KitTestSetKey(int scanCode, int held) {
  if (scanCode >= 0 && scanCode < 256) KeyHeld[scanCode] = held != 0;
}
void KitTestSetJoypad(int padBits) { JoypadBits = padBits; }
void KitTestCloseWindow(void) { WindowClosed = true; }
void KitTestFailInit(int fail) { FailInit = fail != 0; }
void KitTestSetMessageHook(KitMessageHook hook) { MessageHook = hook; }
int KitTestMessageCalls(void) { return MessageCalls; }
void KitTestSetFlipHook(KitFlipHook hook) { FlipHook = hook; }

void KitTestQueueRandom(int value) { RandomQueuePush(value); }
int KitTestQueuedRandoms(void) { return RandomQueueSize(); }
int KitTestRandomCalls(void) { return RandomCallCount(); }
int KitTestRandomMax(int i) { return RandomMaxAt(i); }
void KitTestSetSeed(unsigned long long seed) {
  // A separate flag lets 0 serve as a seed too.
  SeedFixed = true;
  FixedSeed = seed;
}

int KitTestPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= SCREEN_W || y >= SCREEN_H) return -1;
  // Rows are stored one after another, so (3, 2) is element 2 * 640 + 3 = 1283. Pixels are
  // unsigned 16-bit values, so none can be mistaken for -1.
  return BackBuffer[y * SCREEN_W + x];
}
int KitTestFrontPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= SCREEN_W || y >= SCREEN_H) return -1;
  return ScreenBuffer[y * SCREEN_W + x];
}
int KitTestFramesPresented(void) { return FramesPresented; }
int KitTestImageSize(int image, int* width, int* height) {
  const Image* img = FindImage(image);
  if (!img) return -1;
  // Either pointer may be null when the caller wants just one dimension.
  if (width) *width = img->width;
  if (height) *height = img->height;
  return 0;
}
int KitTestInitCalls(void) { return InitCalls; }
int KitTestEndCalls(void) { return EndCalls; }

int KitTestDrawCount(void) { return DrawLogCountNow(); }
KitDrawOp KitTestDrawAt(int i) {
  KitDrawOp op;
  // An index without an entry thus gives kind 0, which matches no KitDrawKind, as those start at
  // 1.
  memset(&op, 0, sizeof op);
  if (const KitDrawOp* e = DrawLogEntry(i)) op = *e;
  return op;
}
void KitTestClearLog(void) { DrawLogClear(); }
void KitTestTrace(int enabled) { TraceEnabled = enabled != 0; }
const char* KitTestTraceText(void) { return TraceText(); }
