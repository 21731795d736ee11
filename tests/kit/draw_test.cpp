// draw_test.cpp -- colours, clearing, the draw target and filled boxes, by pixels
#include <limits.h>

#include "kit_fixture.h"

namespace {

class Draw : public KitTest {};

// --- MakeColor ---

struct ColorCase {
  int r, g, b;     // what the game passes
  int er, eg, eb;  // the components that count (low 8 bits)
};

TEST_F(Draw, MakeColorKeepsOnlyTheLowEightBitsOfEachComponent) {
  const ColorCase cases[] = {
      {256, 256, 256, 0, 0, 0},       // 256 acts as 0
      {300, 0, 0, 44, 0, 0},          // 300 acts as 44
      {0, 300, 0, 0, 44, 0},
      {0, 0, 300, 0, 0, 44},
      {511, 511, 511, 255, 255, 255},
      {-1, -1, -1, 255, 255, 255},    // negative: the low 8 bits of two's complement
      {-256, -256, -256, 0, 0, 0},
      {-212, 0, 0, 44, 0, 0},         // -212 = -256 + 44
      {INT_MIN, INT_MAX, 0, 0, 255, 0},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "MakeColor(" << c.r << ", " << c.g << ", " << c.b << ")");
    EXPECT_EQ(MakeColor(c.r, c.g, c.b), MakeColor(c.er, c.eg, c.eb));
  }
}

TEST_F(Draw, MakeColorBuildsRgb565) {
  EXPECT_EQ(MakeColor(0, 0, 0), 0);
  EXPECT_EQ(MakeColor(255, 0, 0), 0xF800);
  EXPECT_EQ(MakeColor(0, 255, 0), 0x07E0);
  EXPECT_EQ(MakeColor(0, 0, 255), 0x001F);
  EXPECT_EQ(MakeColor(255, 255, 255), 0xFFFF);
  EXPECT_EQ(MakeColor(44, 0, 0), 0x2800);  // 44 = 0b00101100: top five bits 00101
  // The weakest step of each channel still shows; anything below it is black.
  EXPECT_NE(MakeColor(8, 0, 0), 0);
  EXPECT_NE(MakeColor(0, 4, 0), 0);
  EXPECT_NE(MakeColor(0, 0, 8), 0);
  EXPECT_EQ(MakeColor(7, 3, 7), 0);
}

// --- the draw target, ClearScreen, FlipScreen ---

TEST_F(Draw, DrawingBeforeChoosingTheBackBufferGoesToTheVisibleScreen) {
  int white = MakeColor(255, 255, 255);
  DrawRect(0, 0, 4, 4, white, 1);
  EXPECT_EQ(KitTestFrontPixel(1, 1), white);
  EXPECT_EQ(KitTestPixel(1, 1), 0);

  ASSERT_EQ(SetDrawTarget(TARGET_BACK), 0);
  DrawRect(10, 10, 14, 14, white, 1);
  EXPECT_EQ(KitTestPixel(11, 11), white);
  EXPECT_EQ(KitTestFrontPixel(11, 11), 0);
}

TEST_F(Draw, InitKitMakesTheVisibleScreenTheTargetAgain) {
  SetDrawTarget(TARGET_BACK);
  EndKit();
  ASSERT_EQ(InitKit(), 0);
  DrawRect(0, 0, 1, 1, MakeColor(255, 0, 0), 1);
  EXPECT_EQ(KitTestFrontPixel(0, 0), MakeColor(255, 0, 0));
}

TEST_F(Draw, AnUnknownDrawTargetIsRefusedAndChangesNothing) {
  SetDrawTarget(TARGET_BACK);
  EXPECT_EQ(SetDrawTarget(0), -1);
  EXPECT_EQ(SetDrawTarget(7), -1);
  DrawRect(0, 0, 1, 1, MakeColor(255, 0, 0), 1);
  EXPECT_EQ(KitTestPixel(0, 0), MakeColor(255, 0, 0));
  EXPECT_EQ(KitTestFrontPixel(0, 0), 0);
}

TEST_F(Draw, ClearScreenBlackensOnlyTheDrawTarget) {
  int blue = MakeColor(0, 0, 255);
  DrawRect(0, 0, 640, 480, blue, 1);  // the visible screen
  SetDrawTarget(TARGET_BACK);
  DrawRect(0, 0, 640, 480, blue, 1);
  ClearScreen();
  EXPECT_TRUE(AllPixels(false, 0));
  EXPECT_TRUE(AllPixels(true, blue));

  SetDrawTarget(TARGET_SCREEN);
  ClearScreen();
  EXPECT_TRUE(AllPixels(true, 0));
}

TEST_F(Draw, FlipScreenPresentsTheBackBufferAndCountsTheFrame) {
  SetDrawTarget(TARGET_BACK);
  int red = MakeColor(255, 0, 0), green = MakeColor(0, 255, 0);
  DrawRect(0, 0, 640, 480, red, 1);
  EXPECT_TRUE(AllPixels(true, 0));  // nothing shows before the flip
  EXPECT_EQ(KitTestFramesPresented(), 0);
  FlipScreen();
  EXPECT_TRUE(AllPixels(true, red));
  EXPECT_EQ(KitTestFramesPresented(), 1);

  // The back buffer keeps its picture; the next frame replaces the front one whole.
  EXPECT_TRUE(AllPixels(false, red));
  DrawRect(100, 100, 101, 101, green, 1);
  EXPECT_EQ(KitTestFrontPixel(100, 100), red);
  FlipScreen();
  EXPECT_EQ(KitTestFrontPixel(100, 100), green);
  EXPECT_EQ(KitTestFrontPixel(101, 100), red);
  EXPECT_EQ(KitTestFramesPresented(), 2);
}

TEST_F(Draw, PixelReadsOffTheScreenGiveMinusOne) {
  const int spots[][2] = {{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {INT_MIN, INT_MAX}};
  for (const auto& s : spots) {
    EXPECT_EQ(KitTestPixel(s[0], s[1]), -1);
    EXPECT_EQ(KitTestFrontPixel(s[0], s[1]), -1);
  }
  EXPECT_EQ(KitTestPixel(639, 479), 0);
}

// Handles that no load returned; the picture cases are in draw_image_test.cpp.
TEST_F(Draw, ImageHandlesNeverReturnedDrawNothing) {
  int blue = MakeColor(0, 0, 200);
  DrawRect(0, 0, 640, 480, blue, 1);
  const int handles[] = {-1, 0, 1, 2, 1000, INT_MAX, INT_MIN, TARGET_BACK};
  for (int h : handles) {
    DrawImage(0, 0, h, 0);
    DrawImage(5, 5, h, 1);
  }
  EXPECT_TRUE(AllPixels(true, blue));
}

// --- DrawRect ---

struct RectCase {
  const char* what;
  int x1, y1, x2, y2;
  bool drawn;           // anything left after clipping
  int ex1, ey1, ex2, ey2;  // the covered box, right and bottom exclusive
};

const RectCase kRects[] = {
    {"inside", 10, 20, 30, 25, true, 10, 20, 30, 25},
    {"whole screen", 0, 0, 640, 480, true, 0, 0, 640, 480},
    {"one pixel", 5, 6, 6, 7, true, 5, 6, 6, 7},
    {"last pixel", 639, 479, 640, 480, true, 639, 479, 640, 480},
    {"touching left and top", 0, 0, 3, 3, true, 0, 0, 3, 3},
    {"touching right and bottom", 630, 470, 640, 480, true, 630, 470, 640, 480},
    {"partly off left", -5, 10, 5, 20, true, 0, 10, 5, 20},
    {"partly off top", 10, -5, 20, 5, true, 10, 0, 20, 5},
    {"partly off right", 635, 10, 650, 20, true, 635, 10, 640, 20},
    {"partly off bottom", 10, 475, 20, 490, true, 10, 475, 20, 480},
    {"over every edge", -100, -100, 1000, 1000, true, 0, 0, 640, 480},
    {"just off left", -5, 10, 0, 20, false, 0, 0, 0, 0},
    {"just off top", 10, -5, 20, 0, false, 0, 0, 0, 0},
    {"just off right", 640, 10, 650, 20, false, 0, 0, 0, 0},
    {"just off bottom", 10, 480, 20, 490, false, 0, 0, 0, 0},
    {"empty width", 10, 10, 10, 20, false, 0, 0, 0, 0},
    {"empty height", 10, 10, 20, 10, false, 0, 0, 0, 0},
    {"reversed x", 30, 10, 20, 20, false, 0, 0, 0, 0},
    {"reversed y", 10, 30, 20, 20, false, 0, 0, 0, 0},
    {"reversed both", 30, 30, 20, 20, false, 0, 0, 0, 0},
    {"negative, all off", -30, -30, -20, -20, false, 0, 0, 0, 0},
    {"INT_MIN to INT_MAX", INT_MIN, INT_MIN, INT_MAX, INT_MAX, true, 0, 0, 640, 480},
    {"INT_MAX to INT_MIN", INT_MAX, INT_MAX, INT_MIN, INT_MIN, false, 0, 0, 0, 0},
    {"column of full height", 100, INT_MIN, 101, INT_MAX, true, 100, 0, 101, 480},
    {"row of full width", INT_MIN, 200, INT_MAX, 201, true, 0, 200, 640, 201},
    {"far right", INT_MAX - 1, 0, INT_MAX, 10, false, 0, 0, 0, 0},
    {"far left", INT_MIN, 0, INT_MIN + 1, 10, false, 0, 0, 0, 0},
    {"far below", 0, INT_MAX - 1, 10, INT_MAX, false, 0, 0, 0, 0},
    {"reversed across the whole int range", INT_MAX - 5, 0, INT_MIN + 5, 10, false, 0, 0, 0, 0},
};

// Checks every pixel of the back buffer: colour inside the box, black elsewhere
// (so a box cut wrongly at an edge, or wrapped to the other side, shows).
void ExpectBox(const RectCase& c, int colour) {
  int wrong = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      bool in = c.drawn && x >= c.ex1 && x < c.ex2 && y >= c.ey1 && y < c.ey2;
      if (KitTestPixel(x, y) != (in ? colour : 0) && wrong++ == 0) firstX = x, firstY = y;
    }
  EXPECT_EQ(wrong, 0) << "first wrong pixel at (" << firstX << ", " << firstY << ")";
}

TEST_F(Draw, FilledRectCoversItsHalfOpenBoxClippedToTheScreen) {
  SetDrawTarget(TARGET_BACK);
  int colour = MakeColor(255, 255, 255);
  for (const RectCase& c : kRects) {
    SCOPED_TRACE(testing::Message() << c.what << ": DrawRect(" << c.x1 << ", " << c.y1 << ", "
                                    << c.x2 << ", " << c.y2 << ")");
    ClearScreen();
    EXPECT_EQ(DrawRect(c.x1, c.y1, c.x2, c.y2, colour, 1), 0);
    ExpectBox(c, colour);
  }
}

TEST_F(Draw, FilledRectColourIsTheLowSixteenBitsOfTheValue) {
  SetDrawTarget(TARGET_BACK);
  DrawRect(0, 0, 1, 1, MakeColor(255, 0, 0) | 0x10000, 1);
  EXPECT_EQ(KitTestPixel(0, 0), MakeColor(255, 0, 0));
}

TEST_F(Draw, OutlineRectDrawsOnlyTheBorderOfItsBox) {
  SetDrawTarget(TARGET_BACK);
  int c = MakeColor(0, 255, 0);
  DrawRect(10, 20, 15, 24, c, 0);
  for (int y = 18; y < 26; y++)
    for (int x = 8; x < 17; x++) {
      bool inBox = x >= 10 && x < 15 && y >= 20 && y < 24;
      bool border = inBox && (x == 10 || x == 14 || y == 20 || y == 23);
      EXPECT_EQ(KitTestPixel(x, y), border ? c : 0) << "(" << x << ", " << y << ")";
    }
}

TEST_F(Draw, OutlineRectIsClippedForAnyCoordinates) {
  SetDrawTarget(TARGET_BACK);
  int c = MakeColor(0, 255, 0);
  // Edges off the screen are not drawn; the rest of the border is.
  DrawRect(-10, -10, 20, 30, c, 0);
  EXPECT_EQ(KitTestPixel(19, 0), c);   // right edge
  EXPECT_EQ(KitTestPixel(0, 29), c);   // bottom edge
  EXPECT_EQ(KitTestPixel(0, 0), 0);    // inside: the left and top edges are off the screen
  EXPECT_EQ(KitTestPixel(5, 5), 0);
  ClearScreen();
  for (const RectCase& r : kRects) {
    SCOPED_TRACE(r.what);
    DrawRect(r.x1, r.y1, r.x2, r.y2, c, 0);
  }
  ClearScreen();
  DrawRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, c, 0);
  EXPECT_TRUE(AllPixels(false, 0));  // all four edges lie far off the screen
}

}  // namespace
