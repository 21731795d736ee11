// kit_test.h -- seams of the headless backend, for tests only
//
// Link kit_headless to get them. Nothing here exists in the live kit.
#pragma once
#include "kit.h"

// The kit as in a fresh process: keys up, no joypad, window open, no queued
// randoms, images freed, counters, hooks and logs empty, target the screen.
void KitTestReset(void);

void KitTestSetKey(int scanCode, int held); // a keyboard key, as IsKeyDown and GetPadBits(DEVICE_KEYBOARD) see it
void KitTestSetJoypad(int padBits);         // what GetPadBits(DEVICE_JOYPAD1) returns; 0 is no joypad
void KitTestCloseWindow(void);              // from now on ProcessMessage returns -1
void KitTestFailInit(int fail);             // InitKit returns -1 while set

// Called at the start of each ProcessMessage with its number (1, 2, ...)
// since the reset, so a test can script input frame by frame through WinMain.
typedef void (*KitMessageHook)(int call);
void KitTestSetMessageHook(KitMessageHook hook);
int KitTestMessageCalls(void);

// Called by FlipScreen with the frame number (1, 2, ...) after the back buffer
// has been presented and before the draw log is emptied.
typedef void (*KitFlipHook)(int frame);
void KitTestSetFlipHook(KitFlipHook hook);

// Randoms: a queued value is what the next GetRandom returns (one outside
// 0..max aborts the test run loudly). Every draw is counted with its max.
void KitTestQueueRandom(int value);
int KitTestQueuedRandoms(void);             // queued values not yet drawn
int KitTestRandomCalls(void);               // draws since the reset
int KitTestRandomMax(int i);                // the max passed to draw i (0-based); -1 if none
// From the next InitKit on, the generator starts from this seed instead of the
// clock, so that a whole run, start-up included, draws the same numbers.
void KitTestSetSeed(unsigned long long seed);

int KitTestPixel(int x, int y);             // back buffer, as a colour value; -1 off the screen
int KitTestFrontPixel(int x, int y);        // last presented frame (or the visible screen)
int KitTestFramesPresented(void);
int KitTestImageSize(int image, int* width, int* height); // 0 and the size, or -1 for a bad handle
int KitTestInitCalls(void);                 // InitKit calls since the reset
int KitTestEndCalls(void);                  // EndKit calls since the reset

// The draw log: every drawing call since the last FlipScreen or KitTestClearLog.
enum KitDrawKind {
  KIT_OP_CLEAR = 1, // ClearScreen
  KIT_OP_IMAGE,     // DrawImage: x, y, image, flag
  KIT_OP_RECT,      // DrawRect: x, y, x2, y2, color, flag (fill)
  KIT_OP_TEXT,      // DrawTextAt / DrawTextFormat: x, y, color, textSize, text (after formatting)
};
struct KitDrawOp {
  int kind;
  int x, y, x2, y2;
  int image;
  int color;
  int flag;
  int textSize;
  int target;       // the draw target at the call
  char text[128];   // Shift-JIS bytes, cut to fit, NUL-terminated
};
int KitTestDrawCount(void);
KitDrawOp KitTestDrawAt(int i);             // a copy; all zero when i is out of range
void KitTestClearLog(void);

// The call trace: names of kit operations, one per line, while enabled.
// Kept in a fixed buffer; calls past its end are dropped.
void KitTestTrace(int enabled);
const char* KitTestTraceText(void);
