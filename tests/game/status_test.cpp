// status_test.cpp -- the labels over the fighters and the damage bars
#include <string.h>

#include "fixture.h"

class Status : public GameTest {};

namespace {

struct BarCase {
  float gauge;
  int top;           // first row of the bar on the screen (after clipping)
  int logTop;        // y1 as passed to DrawRect, before clipping
  int shade;         // the bar's whitening component after the low-8-bit wrap
};

// top = (int)(460 - 36 g); shade = (int)(17 g) & 0xFF.
const BarCase kBars[] = {
    {1.0f, 424, 424, 17},      // match start: 36 rows
    {1.45f, 407, 407, 24},     // 407.8 and 24.65, both truncated
    {10.0f, 100, 100, 170},
    {12.75f, 1, 1, 216},       // the last gauge that leaves row 0 uncovered
    {13.0f, 0, -8, 221},       // above 12.75 the top is clipped to row 0
    {15.0f, 0, -80, 255},      // white
    {15.06f, 0, -82, 0},       // c = 256 wraps to 0: pure red / pure blue again
    {16.0f, 0, -116, 16},      // c = 272 keeps 16
    {30.06f, 0, -622, 255},    // c = 511: white once more
};

// Fills the column span [x1, x2) from row top to 459 in colour, and nothing
// beside, above or below it.
void ExpectBar(int x1, int x2, int top, int color, float gauge) {
  SCOPED_TRACE(::testing::Message() << "gauge " << gauge << " bar at x " << x1);
  for (int y = top; y < 460; y++) {
    EXPECT_EQ(KitTestPixel(x1, y), color) << "y " << y;
    EXPECT_EQ(KitTestPixel(x2 - 1, y), color) << "y " << y;
  }
  EXPECT_EQ(KitTestPixel(x1 - 1, top), 0);
  EXPECT_EQ(KitTestPixel(x2, top), 0);
  EXPECT_EQ(KitTestPixel(x1, 460), 0);
  if (top > 0) {
    EXPECT_EQ(KitTestPixel(x1, top - 1), 0);
  }
}

}  // namespace

TEST_F(Status, BarsGrowUpwardAndWhitenWithTheGauge) {
  for (const BarCase& b : kBars) {
    Fighter[1].Gauge = b.gauge;
    Fighter[2].Gauge = b.gauge;
    ClearScreen();
    KitTestClearLog();
    DrawStatus();

    ExpectBar(5, 15, b.top, MakeColor(255, b.shade, b.shade), b.gauge);
    ExpectBar(625, 635, b.top, MakeColor(b.shade, b.shade, 255), b.gauge);

    // The box handed to the kit is unclipped: the kit does the clipping.
    KitDrawOp left = KitTestDrawAt(2), right = KitTestDrawAt(3);
    EXPECT_EQ(left.kind, KIT_OP_RECT);
    EXPECT_EQ(left.x, 5);
    EXPECT_EQ(left.y, b.logTop) << "gauge " << b.gauge;
    EXPECT_EQ(left.x2, 15);
    EXPECT_EQ(left.y2, 460);
    EXPECT_EQ(left.flag, 1);
    EXPECT_EQ(right.kind, KIT_OP_RECT);
    EXPECT_EQ(right.x, 625);
    EXPECT_EQ(right.y, b.logTop) << "gauge " << b.gauge;
    EXPECT_EQ(right.x2, 635);
    EXPECT_EQ(right.y2, 460);
  }
}

TEST_F(Status, EachBarFollowsItsOwnFighter) {
  Fighter[1].Gauge = 1.0f;
  Fighter[2].Gauge = 10.0f;
  ClearScreen();
  DrawStatus();
  ExpectBar(5, 15, 424, MakeColor(255, 17, 17), 1.0f);
  ExpectBar(625, 635, 100, MakeColor(170, 170, 255), 10.0f);
}

namespace {

struct LabelCase {
  int twoPlayer;
  float x1, y1, x2, y2;  // the fighters' positions
  int l1x, l1y;          // where "[1]" goes
  const char* text2;
  int l2x, l2y;
};

const LabelCase kLabels[] = {
    // Start positions.
    {0, 100.0f, 200.0f, 440.0f, 200.0f, 140, 185, "[COM]", 470, 185},
    {1, 100.0f, 200.0f, 440.0f, 200.0f, 140, 185, "[2]", 480, 185},
    {7, 100.0f, 200.0f, 440.0f, 200.0f, 140, 185, "[2]", 480, 185},  // any non-zero
    // At the top edge the label stands above the screen.
    {0, 0.0f, 0.0f, 540.0f, 0.0f, 40, -15, "[COM]", 570, -15},
    // Y 5.5 gives -9.5 and Y 5.9 gives -9.1: both truncate toward zero to -9.
    {1, 12.25f, 5.5f, 300.75f, 5.5f, 52, -9, "[2]", 340, -9},
    {0, 12.25f, 5.5f, 300.75f, 5.9f, 52, -9, "[COM]", 330, -9},
    // Fallen out below the screen: drawn as always.
    {0, 200.0f, 481.0f, 300.0f, 495.5f, 240, 466, "[COM]", 330, 480},
};

}  // namespace

TEST_F(Status, LabelsStandAboveEachFighterAndTruncateTowardZero) {
  for (const LabelCase& c : kLabels) {
    SCOPED_TRACE(::testing::Message() << "TwoPlayer " << c.twoPlayer << " Y " << c.y1 << "/" << c.y2);
    TwoPlayer = c.twoPlayer;
    Fighter[1].X = c.x1;
    Fighter[1].Y = c.y1;
    Fighter[2].X = c.x2;
    Fighter[2].Y = c.y2;
    KitTestClearLog();
    DrawStatus();

    ASSERT_EQ(KitTestDrawCount(), 4);  // two labels, then two bars
    KitDrawOp one = KitTestDrawAt(0), two = KitTestDrawAt(1);
    EXPECT_EQ(one.kind, KIT_OP_TEXT);
    EXPECT_STREQ(one.text, "[1]");
    EXPECT_EQ(one.x, c.l1x);
    EXPECT_EQ(one.y, c.l1y);
    EXPECT_EQ(one.color, ColRed);
    EXPECT_EQ(one.textSize, 16);
    EXPECT_EQ(two.kind, KIT_OP_TEXT);
    EXPECT_STREQ(two.text, c.text2);
    EXPECT_EQ(two.x, c.l2x);
    EXPECT_EQ(two.y, c.l2y);
    EXPECT_EQ(two.color, ColBlue);
    EXPECT_EQ(two.textSize, 16);
    EXPECT_EQ(KitTestDrawAt(2).kind, KIT_OP_RECT);
    EXPECT_EQ(KitTestDrawAt(3).kind, KIT_OP_RECT);
  }
}

TEST_F(Status, LeavesTheFontSizeAt16) {
  SetTextSize(60);
  DrawStatus();
  KitTestClearLog();
  DrawTextAt(0, 0, "2", ColWhite, 0);  // as the countdown draws after it
  EXPECT_EQ(KitTestDrawAt(0).textSize, 16);
}
