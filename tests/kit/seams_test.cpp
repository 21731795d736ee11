// seams_test.cpp -- the headless backend's test seams: input, window, hooks, draw log, reset
#include <limits.h>
#include <string.h>

#include <string>
#include <vector>

#include "kit_fixture.h"

namespace {

// Drives the headless kit through its KitTest calls and checks what the game's calls then report:
// keys and joypad through GetPadBits, a closed window through ProcessMessage, drawing through a
// log that FlipScreen empties. Hooks are plain function pointers, so RecordCall and RecordFlip
// leave what they saw in globals, whose counters and lists the cases clear before installing them.
// The fixture has already run KitTestReset and one InitKit when a case begins, so the call counts
// include that start.
class Seams : public KitTest {};

// --- keyboard and joypad ---

struct PadKey {
  const char* what;
  int scanCode;
  // What GetPadBits returns while only this key is held: 0x01 down, 0x02 left, 0x04 right, 0x08
  // up, 0x10 Z, 0x20 X.
  int bits;
};

// Each arrow shares its bit with a numpad key, so ten keys give six different bits.
const PadKey kPadKeys[] = {
    {"Up", 0xC8, 0x08},       {"Down", 0xD0, 0x01},     {"Left", 0xCB, 0x02},
    {"Right", 0xCD, 0x04},    {"numpad 8", 0x48, 0x08}, {"numpad 2", 0x50, 0x01},
    {"numpad 4", 0x4B, 0x02}, {"numpad 6", 0x4D, 0x04}, {"Z", 0x2C, 0x10},
    {"X", 0x2D, 0x20},
};

TEST_F(Seams, EachPadKeyGivesItsBitOnTheKeyboardOnly) {
  for (const PadKey& k : kPadKeys) {
    SCOPED_TRACE(k.what);
    KitTestSetKey(k.scanCode, 1);
    EXPECT_EQ(GetPadBits(DEVICE_KEYBOARD), k.bits);
    EXPECT_EQ(IsKeyDown(k.scanCode), 1);
    EXPECT_EQ(GetPadBits(DEVICE_JOYPAD1), 0);
    // Released before the next row, because a key left down would add its bit to the next key's
    // value.
    KitTestSetKey(k.scanCode, 0);
    EXPECT_EQ(GetPadBits(DEVICE_KEYBOARD), 0);
    EXPECT_EQ(IsKeyDown(k.scanCode), 0);
  }
}

TEST_F(Seams, HeldPadKeysCombine) {
  KitTestSetKey(0xC8, 1);  // Up
  KitTestSetKey(0x4D, 1);  // numpad 6
  KitTestSetKey(0x2C, 1);  // Z
  EXPECT_EQ(GetPadBits(DEVICE_KEYBOARD), 0x08 | 0x04 | 0x10);
  KitTestSetKey(0x48, 1);  // numpad 8 with Up: still just the up bit
  EXPECT_EQ(GetPadBits(DEVICE_KEYBOARD), 0x08 | 0x04 | 0x10);
  KitTestSetKey(0xC8, 0);
  EXPECT_EQ(GetPadBits(DEVICE_KEYBOARD), 0x08 | 0x04 | 0x10);  // numpad 8 still held
}

TEST_F(Seams, OtherKeysGiveNoPadBits) {
  // 0x47 and 0x49 lie on either side of numpad 8 (0x48), and 0xC7 just below Up (0xC8), so a table
  // that is off by one would show here.
  const int others[] = {KEY_ESCAPE, 0x1E, 0x1C, 0x39, 0x47, 0x49, 0xC7};
  for (int code : others) {
    KitTestSetKey(code, 1);
    EXPECT_EQ(IsKeyDown(code), 1) << code;
  }
  EXPECT_EQ(GetPadBits(DEVICE_KEYBOARD), 0);
}

TEST_F(Seams, ScanCodesOutsideTheTableAreNeverHeld) {
  const int codes[] = {-1, 256, 1000, INT_MAX, INT_MIN};
  for (int code : codes) {
    KitTestSetKey(code, 1);  // ignored, and writes nowhere
    EXPECT_EQ(IsKeyDown(code), 0) << code;
  }
  EXPECT_EQ(GetPadBits(DEVICE_KEYBOARD), 0);
  // Codes cut down to eight bits would land on the table's ends: 256 becomes 0 and -1 becomes 255.
  // Both must still be up.
  EXPECT_EQ(IsKeyDown(0), 0);
  EXPECT_EQ(IsKeyDown(255), 0);
}

TEST_F(Seams, JoypadBitsAreWhatTheTestSetAndOnlyOnTheJoypad) {
  EXPECT_EQ(GetPadBits(DEVICE_JOYPAD1), 0);  // no joypad
  KitTestSetJoypad(0x01 | 0x20);
  EXPECT_EQ(GetPadBits(DEVICE_JOYPAD1), 0x21);
  EXPECT_EQ(GetPadBits(DEVICE_KEYBOARD), 0);
  KitTestSetJoypad(0x3F);
  EXPECT_EQ(GetPadBits(DEVICE_JOYPAD1), 0x3F);
  KitTestSetJoypad(0);
  EXPECT_EQ(GetPadBits(DEVICE_JOYPAD1), 0);
}

TEST_F(Seams, KeyboardFlagWithTheJoypadReadsBoth) {
  KitTestSetKey(0x2D, 1);   // X
  KitTestSetJoypad(0x02);
  EXPECT_EQ(GetPadBits(DEVICE_KEYBOARD | DEVICE_JOYPAD1), 0x22);
}

TEST_F(Seams, DevicesThatDoNotExistGiveZero) {
  // Both devices hold something, so a zero below means the device number was refused, not that the
  // input was idle.
  KitTestSetKey(0x2C, 1);
  KitTestSetJoypad(0x3F);
  const int devices[] = {0, 2, 3, 4, 0x0FFF, -1 & ~DEVICE_KEYBOARD};
  for (int d : devices) EXPECT_EQ(GetPadBits(d), 0) << "device " << d;
}

// --- the window and the message pump ---

std::vector<int> gHookCalls;
// Number of the ProcessMessage call in which RecordCall closes the window; calls count from 1, so
// 0 means never.
int gCloseAt;
void RecordCall(int call) {
  gHookCalls.push_back(call);
  if (call == gCloseAt) KitTestCloseWindow();
}

TEST_F(Seams, MessageHookSeesEachCallNumberedFromOne) {
  gHookCalls.clear();
  gCloseAt = 0;
  KitTestSetMessageHook(RecordCall);
  for (int i = 0; i < 3; i++) EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(gHookCalls, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(KitTestMessageCalls(), 3);
  // Removing the hook stops the recording but not the counting: the fourth call is counted, yet
  // gHookCalls stays at three.
  KitTestSetMessageHook(nullptr);
  ProcessMessage();
  EXPECT_EQ(gHookCalls.size(), 3u);
  EXPECT_EQ(KitTestMessageCalls(), 4);
}

TEST_F(Seams, HookThatClosesTheWindowEndsThatVeryCall) {
  gHookCalls.clear();
  gCloseAt = 2;
  KitTestSetMessageHook(RecordCall);
  EXPECT_EQ(ProcessMessage(), 0);
  // The window state is read after the hook has run, so closing it during call 2 already makes
  // call 2 return -1.
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(Seams, ClosedWindowStaysClosedUntilReset) {
  EXPECT_EQ(ProcessMessage(), 0);
  KitTestCloseWindow();
  for (int i = 0; i < 10; i++) EXPECT_EQ(ProcessMessage(), -1);
  KitTestReset();
  EXPECT_EQ(ProcessMessage(), 0);
}

TEST_F(Seams, FailInitMakesInitKitFailWhileSet) {
  EndKit();
  KitTestFailInit(1);
  EXPECT_EQ(InitKit(), -1);
  EXPECT_EQ(InitKit(), -1);
  KitTestFailInit(0);
  EXPECT_EQ(InitKit(), 0);
  EXPECT_EQ(KitTestInitCalls(), 4);  // the fixture's, then three here
  EXPECT_EQ(KitTestEndCalls(), 1);
}

// --- the draw log ---

TEST_F(Seams, DrawLogRecordsEveryFieldOfEachKind) {
  SetTextSize(20);
  ClearScreen();  // target still the visible screen
  SetDrawTarget(TARGET_BACK);
  DrawImage(-3, 7, 42, 1);
  DrawRect(1, 2, 30, 40, 0x1234, 1);
  DrawTextAt(5, 6, "\x83\x76\x83\x8c\x83\x43", 0xF800, 0);  // Shift-JIS bytes pass as they are
  // The log keeps the size in force when each text was drawn: the entry above stays at 20, the
  // next one gets 60.
  SetTextSize(60);
  DrawTextFormat(100, 200, 0x07E0, "P%d WIN %s", 1, "!");

  // SetTextSize and SetDrawTarget add no entries, so the five drawing calls give five.
  ASSERT_EQ(KitTestDrawCount(), 5);
  KitDrawOp op = KitTestDrawAt(0);
  EXPECT_EQ(op.kind, KIT_OP_CLEAR);
  EXPECT_EQ(op.target, TARGET_SCREEN);

  op = KitTestDrawAt(1);
  EXPECT_EQ(op.kind, KIT_OP_IMAGE);
  EXPECT_EQ(op.x, -3);
  EXPECT_EQ(op.y, 7);
  EXPECT_EQ(op.image, 42);  // logged even though no such image exists
  EXPECT_EQ(op.flag, 1);
  EXPECT_EQ(op.target, TARGET_BACK);

  op = KitTestDrawAt(2);
  EXPECT_EQ(op.kind, KIT_OP_RECT);
  EXPECT_EQ(op.x, 1);
  EXPECT_EQ(op.y, 2);
  EXPECT_EQ(op.x2, 30);
  EXPECT_EQ(op.y2, 40);
  EXPECT_EQ(op.color, 0x1234);
  EXPECT_EQ(op.flag, 1);

  op = KitTestDrawAt(3);
  EXPECT_EQ(op.kind, KIT_OP_TEXT);
  EXPECT_EQ(op.x, 5);
  EXPECT_EQ(op.y, 6);
  EXPECT_EQ(op.color, 0xF800);
  EXPECT_EQ(op.textSize, 20);
  EXPECT_STREQ(op.text, "\x83\x76\x83\x8c\x83\x43");

  op = KitTestDrawAt(4);
  EXPECT_EQ(op.kind, KIT_OP_TEXT);
  EXPECT_EQ(op.x, 100);
  EXPECT_EQ(op.y, 200);
  EXPECT_EQ(op.color, 0x07E0);
  EXPECT_EQ(op.textSize, 60);
  EXPECT_STREQ(op.text, "P1 WIN !");  // after formatting
}

TEST_F(Seams, DrawLogCutsLongTextsToFit) {
  std::string longText(300, 'a');
  DrawTextAt(0, 0, longText.c_str(), 1, 0);
  DrawTextFormat(0, 0, 1, "%s", longText.c_str());
  ASSERT_EQ(KitTestDrawCount(), 2);
  for (int i = 0; i < 2; i++) {
    KitDrawOp op = KitTestDrawAt(i);
    // A cut text fills the array up to its last byte, which holds the terminating zero that strlen
    // relies on.
    EXPECT_EQ(strlen(op.text), sizeof op.text - 1);
  }
}

TEST_F(Seams, DrawLogReadOutOfRangeIsAllZero) {
  DrawRect(0, 0, 1, 1, 1, 1);
  KitDrawOp zero;
  // memcmp also compares padding bytes, so the reference is cleared as a whole rather than field
  // by field.
  memset(&zero, 0, sizeof zero);
  const int indices[] = {-1, 1, 1000, INT_MIN};
  for (int i : indices) {
    KitDrawOp op = KitTestDrawAt(i);
    EXPECT_EQ(memcmp(&op, &zero, sizeof op), 0) << i;
  }
}

int gFlipFrames[4];
int gLogAtFlip[4];
int gFlips;
void RecordFlip(int frame) {
  // gFlips counts on past the four slots, so extra flips show in the count without writing beyond
  // the arrays.
  if (gFlips < 4) {
    gFlipFrames[gFlips] = frame;
    gLogAtFlip[gFlips] = KitTestDrawCount();
  }
  gFlips++;
}

TEST_F(Seams, FlipEmptiesTheDrawLogAfterItsHookHasSeenIt) {
  gFlips = 0;
  KitTestSetFlipHook(RecordFlip);
  SetDrawTarget(TARGET_BACK);
  ClearScreen();
  DrawRect(0, 0, 5, 5, 1, 1);
  FlipScreen();
  EXPECT_EQ(KitTestDrawCount(), 0);
  ClearScreen();
  FlipScreen();
  ASSERT_EQ(gFlips, 2);
  EXPECT_EQ(gFlipFrames[0], 1);
  EXPECT_EQ(gFlipFrames[1], 2);
  EXPECT_EQ(gLogAtFlip[0], 2);
  EXPECT_EQ(gLogAtFlip[1], 1);
}

TEST_F(Seams, ClearLogEmptiesTheDrawLog) {
  ClearScreen();
  DrawRect(0, 0, 5, 5, 1, 1);
  KitTestClearLog();
  EXPECT_EQ(KitTestDrawCount(), 0);
  // A different colour tells this new entry at index 0 from the old rectangle, which had colour 1.
  DrawRect(0, 0, 5, 5, 2, 1);
  ASSERT_EQ(KitTestDrawCount(), 1);
  EXPECT_EQ(KitTestDrawAt(0).color, 2);
}

// --- the trace ---

TEST_F(Seams, TraceListsTheGamesCallsOnlyWhileEnabled) {
  MakeColor(1, 2, 3);
  KitTestTrace(1);
  // Restarting the kit neither stops the trace nor empties it, so both calls appear in the text.
  EndKit();
  InitKit();
  SetDrawTarget(TARGET_BACK);
  GetRandom(3);
  FlipScreen();
  KitTestTrace(0);
  ClearScreen();
  // InitKit's own set-up does not show as calls of the game's.
  EXPECT_STREQ(KitTestTraceText(), "EndKit\nInitKit\nSetDrawTarget\nGetRandom\nFlipScreen\n");
}

// --- reset ---

void NoteCall(int) {}
void NoteFlip(int) {}

TEST_F(Seams, ResetReturnsTheKitToItsFreshState) {
  KitTestSetKey(0xC8, 1);
  KitTestSetKey(KEY_ESCAPE, 1);
  KitTestSetJoypad(0x10);
  KitTestCloseWindow();
  KitTestFailInit(1);
  KitTestSetMessageHook(NoteCall);
  KitTestSetFlipHook(NoteFlip);
  KitTestTrace(1);
  ProcessMessage();
  SetDrawTarget(TARGET_BACK);
  DrawRect(0, 0, 640, 480, 0xFFFF, 1);
  FlipScreen();
  // Drawn after the flip, so the log holds an entry for the reset to clear.
  DrawRect(0, 0, 1, 1, 1, 1);

  // InitKit is not called again until the last line, so the message, flip and drawing checks run
  // on what the reset alone leaves.
  KitTestReset();
  EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 0);
  EXPECT_EQ(GetPadBits(DEVICE_KEYBOARD), 0);
  EXPECT_EQ(GetPadBits(DEVICE_JOYPAD1), 0);
  EXPECT_EQ(KitTestMessageCalls(), 0);
  EXPECT_EQ(KitTestFramesPresented(), 0);
  EXPECT_EQ(KitTestInitCalls(), 0);
  EXPECT_EQ(KitTestEndCalls(), 0);
  EXPECT_EQ(KitTestDrawCount(), 0);
  EXPECT_STREQ(KitTestTraceText(), "");
  EXPECT_TRUE(AllPixels(false, 0));
  EXPECT_TRUE(AllPixels(true, 0));
  EXPECT_EQ(ProcessMessage(), 0);     // window open, no hook
  EXPECT_EQ(KitTestMessageCalls(), 1);
  FlipScreen();                       // no flip hook
  EXPECT_EQ(KitTestFramesPresented(), 1);
  DrawRect(0, 0, 1, 1, 5, 1);         // target the visible screen again
  EXPECT_EQ(KitTestFrontPixel(0, 0), 5);
  EXPECT_STREQ(KitTestTraceText(), "");  // trace off
  EXPECT_EQ(InitKit(), 0);            // fail flag cleared
}

}  // namespace
