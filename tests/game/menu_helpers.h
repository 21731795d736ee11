// menu_helpers.h -- running menu frames and reading what they drew, for the menu tests
#pragma once
#include <string.h>

#include "fixture.h"

// Keyboard scan codes behind player 1's pad bits.
constexpr int SC_UP = 0xC8;
constexpr int SC_DOWN = 0xD0;
constexpr int SC_LEFT = 0xCB;
constexpr int SC_RIGHT = 0xCD;

// Holds exactly the keys behind these pad bits (the others are let go).
inline void HoldPad(int bits) {
  KitTestSetKey(SC_DOWN, bits & PAD_DOWN);
  KitTestSetKey(SC_LEFT, bits & PAD_LEFT);
  KitTestSetKey(SC_RIGHT, bits & PAD_RIGHT);
  KitTestSetKey(SC_UP, bits & PAD_UP);
  KitTestSetKey(KEY_Z, bits & PAD_A);
  KitTestSetKey(KEY_X, bits & PAD_B);
}

// One menu frame as the frame loop runs it, without presenting it, so that the
// draw log and the back buffer still hold the frame when the test reads them.
inline void MenuStep() {
  KitTestClearLog();
  ClearScreen();
  Input[1] = GetPadBits(DEVICE_KEYBOARD);
  MenuFrame();
}

inline bool IsText(const KitDrawOp& op, const char* text) {
  return op.kind == KIT_OP_TEXT && strcmp(op.text, text) == 0;
}

// Index of the first drawing of this text at or after from, or -1.
inline int FindText(const char* text, int from = 0) {
  for (int i = from; i < KitTestDrawCount(); i++)
    if (IsText(KitTestDrawAt(i), text)) return i;
  return -1;
}

inline int CountText(const char* text) {
  int n = 0;
  for (int i = 0; i < KitTestDrawCount(); i++)
    if (IsText(KitTestDrawAt(i), text)) n++;
  return n;
}

inline int CountKind(int kind, int from = 0) {
  int n = 0;
  for (int i = from; i < KitTestDrawCount(); i++)
    if (KitTestDrawAt(i).kind == kind) n++;
  return n;
}

// Index of the last ClearScreen in the log (0 is the frame loop's own), or -1.
inline int LastClear() {
  for (int i = KitTestDrawCount() - 1; i >= 0; i--)
    if (KitTestDrawAt(i).kind == KIT_OP_CLEAR) return i;
  return -1;
}

// Checks that op i is this text at (x, y) in this colour and font size.
inline ::testing::AssertionResult TextOpIs(int i, const char* text, int x, int y, int color, int size) {
  KitDrawOp op = KitTestDrawAt(i);
  if (op.kind != KIT_OP_TEXT) return ::testing::AssertionFailure() << "op " << i << " is not a text";
  if (strcmp(op.text, text) != 0) return ::testing::AssertionFailure() << "op " << i << " has another text";
  if (op.x != x || op.y != y)
    return ::testing::AssertionFailure() << "op " << i << " at (" << op.x << ", " << op.y << "), not (" << x << ", " << y << ")";
  if (op.color != color) return ::testing::AssertionFailure() << "op " << i << " colour " << op.color << ", not " << color;
  if (op.textSize != size) return ::testing::AssertionFailure() << "op " << i << " size " << op.textSize << ", not " << size;
  return ::testing::AssertionSuccess();
}

// The title block's four drawings starting at op i: shadows 20 pixels down
// and right, size 32.
inline void ExpectTitleBlockAt(int i) {
  EXPECT_TRUE(TextOpIs(i, "Quorrelアクション", 120, 120, ColDarkRed, 32));
  EXPECT_TRUE(TextOpIs(i + 1, "Quorrelアクション", 100, 100, ColRed, 32));
  EXPECT_TRUE(TextOpIs(i + 2, "ver 1", 460, 150, ColDarkRed, 32));
  EXPECT_TRUE(TextOpIs(i + 3, "ver 1", 440, 130, ColRed, 32));
}

// Every state above the intro draws the head first: the frame's clear, six
// decorations and the two Esc hint texts. The state's own drawing follows.
constexpr int HEAD_OPS = 1 + 6 + 2;
