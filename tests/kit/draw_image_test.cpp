// draw_image_test.cpp -- DrawImage: placement, clipping at every edge, black transparency, bad handles
#include <limits.h>
#include <stdint.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "image_fixtures.h"
#include "kit_fixture.h"

namespace {

// Tests DrawImage by reading pixels back. Each test starts from a small picture written as a BMP,
// loaded through the kit and aimed at the back buffer. The placement tests draw it at each spot in
// one table, then compare all 640 x 480 pixels with a value computed from the picture, so stray or
// wrapped pixels count as errors too. The others check single pixels, the choice of buffer, and
// that invalid or freed handles change nothing.
struct Rgb {
  int r, g, b;
};

// 5 x 3 pixels, no two alike, with true black at (1, 0) and at (3, 2), and
// (4, 2, 4) at (2, 1): not zero as 24-bit colour, but black in the screen format.
const int kW = 5, kH = 3;
const std::vector<Rgb> kPicture = {
    {255, 0, 0}, {0, 0, 0},     {0, 255, 0}, {0, 0, 255},   {255, 255, 0},
    {0, 255, 255}, {255, 0, 255}, {4, 2, 4}, {128, 128, 128}, {255, 255, 255},
    {64, 0, 0},  {0, 64, 0},    {0, 0, 64},  {0, 0, 0},     {8, 8, 8},
};

class DrawImageTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // mkdir fails if the directory exists, so every test must start in a working directory without
    // img.
    ASSERT_EQ(mkdir("img", 0755), 0);
    std::vector<uint32_t> rgb;
    for (const Rgb& p : kPicture) rgb.push_back((uint32_t)p.r << 16 | (uint32_t)p.g << 8 | (uint32_t)p.b);
    ASSERT_TRUE(WriteFileBytes("img/tile.bmp", Bmp24(kW, kH, rgb)));
    // The backslash is deliberate: the file was written with a forward slash, and the load must
    // find it all the same.
    image_ = LoadImageFile("img\\tile.bmp");
    ASSERT_GT(image_, 0) << "the 24-bit BMP fixture did not load";
    SetDrawTarget(TARGET_BACK);
  }
  // The screen value of the picture's pixel (ix, iy).
  static int Src(int ix, int iy) {
    // Rows are stored top to bottom: (2, 1) is index 1 * 5 + 2 = 7, the (4, 2, 4) entry.
    const Rgb& p = kPicture[(size_t)(iy * kW + ix)];
    return MakeColor(p.r, p.g, p.b);
  }
  // Every back-buffer pixel: the picture where it lands (unless it is black
  // and transparency is on), the background elsewhere.
  static void ExpectPicture(int64_t x, int64_t y, int transparent, int background) {
    int wrong = 0, fx = -1, fy = -1;
    for (int sy = 0; sy < 480; sy++)
      for (int sx = 0; sx < 640; sx++) {
        // 64-bit on purpose: with x = INT_MIN, 0 - x is 2147483648, which an int cannot hold.
        int64_t ix = sx - x, iy = sy - y;
        int want = background;
        if (ix >= 0 && ix < kW && iy >= 0 && iy < kH) {
          int s = Src((int)ix, (int)iy);
          if (!(transparent && s == 0)) want = s;
        }
        // wrong++ runs only on a mismatch, so every bad pixel is counted but only the first, in
        // row order, is remembered.
        if (KitTestPixel(sx, sy) != want && wrong++ == 0) fx = sx, fy = sy;
      }
    EXPECT_EQ(wrong, 0) << "first wrong pixel at (" << fx << ", " << fy << ")";
  }
  int image_ = -1;
};

TEST_F(DrawImageTest, LoadedImageKeepsItsSize) {
  int w = 0, h = 0;
  ASSERT_EQ(KitTestImageSize(image_, &w, &h), 0);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
}

struct Spot {
  const char* what;
  int x, y;
};

// Partial cases leave a known strip: x = -2 shows picture columns 2 to 4 at screen columns 0 to 2,
// and x = 637 shows columns 0 to 2 at 637 to 639.
const Spot kSpots[] = {
    {"top-left corner", 0, 0},
    {"inside", 100, 200},
    {"touching right and bottom", 640 - kW, 480 - kH},
    {"partly off left", -2, 10},
    {"partly off top", 10, -1},
    {"partly off right", 637, 10},
    {"partly off bottom", 10, 479},
    {"partly off top-left corner", -4, -2},
    {"partly off bottom-right corner", 639, 479},
    {"just off left", -kW, 10},
    {"just off top", 10, -kH},
    {"just off right", 640, 10},
    {"just off bottom", 10, 480},
    {"INT_MIN", INT_MIN, INT_MIN},
    {"INT_MAX", INT_MAX, INT_MAX},
    {"near INT_MAX, would wrap in 32 bits", INT_MAX - 2, INT_MAX - 1},
    {"near INT_MIN", INT_MIN + 1, 0},
};

TEST_F(DrawImageTest, OpaqueImageLandsAtItsPositionClippedAtEveryEdge) {
  for (const Spot& s : kSpots) {
    SCOPED_TRACE(testing::Message() << s.what << ": DrawImage(" << s.x << ", " << s.y << ")");
    ClearScreen();
    EXPECT_EQ(DrawImage(s.x, s.y, image_, 0), 0);
    ExpectPicture(s.x, s.y, 0, 0);
  }
}

TEST_F(DrawImageTest, TransparentImageLeavesBlackPixelsUndrawn) {
  int blue = MakeColor(0, 0, 200);
  for (const Spot& s : kSpots) {
    SCOPED_TRACE(testing::Message() << s.what << ": DrawImage(" << s.x << ", " << s.y << ", 1)");
    // Refilling removes the previous spot's picture, and a blue ground tells a skipped black pixel
    // from a drawn one.
    DrawRect(0, 0, 640, 480, blue, 1);
    EXPECT_EQ(DrawImage(s.x, s.y, image_, 1), 0);
    ExpectPicture(s.x, s.y, 1, blue);
  }
}

TEST_F(DrawImageTest, BlackInTheScreenFormatIsTransparentAndTheWeakestColourIsNot) {
  int blue = MakeColor(0, 0, 200);
  DrawRect(0, 0, 640, 480, blue, 1);
  DrawImage(50, 60, image_, 1);
  EXPECT_EQ(KitTestPixel(51, 60), blue);  // (0, 0, 0)
  EXPECT_EQ(KitTestPixel(52, 61), blue);  // (4, 2, 4): black once in 16 bits
  // Picture pixel (4, 2): 8 keeps one step of red and blue and two of green in RGB565, giving
  // 2113, so it must be drawn.
  EXPECT_EQ(KitTestPixel(54, 62), MakeColor(8, 8, 8));
  DrawImage(50, 60, image_, 0);
  EXPECT_EQ(KitTestPixel(51, 60), 0);  // opaque: black is drawn
  EXPECT_EQ(KitTestPixel(52, 61), 0);
}

TEST_F(DrawImageTest, ImageGoesToTheCurrentDrawTarget) {
  SetDrawTarget(TARGET_SCREEN);
  DrawImage(0, 0, image_, 0);
  EXPECT_EQ(KitTestFrontPixel(0, 0), Src(0, 0));
  EXPECT_EQ(KitTestPixel(0, 0), 0);
}

TEST_F(DrawImageTest, InvalidHandlesDrawNothing) {
  int blue = MakeColor(0, 0, 200);
  DrawRect(0, 0, 640, 480, blue, 1);
  int failed = LoadImageFile("img\\missing.bmp");
  EXPECT_EQ(failed, -1);
  const int handles[] = {-1, 0, image_ + 1, image_ + 1000, INT_MAX, INT_MIN, -2, failed};
  for (int h : handles) {
    SCOPED_TRACE(testing::Message() << "handle " << h);
    DrawImage(0, 0, h, 0);
    DrawImage(10, 10, h, 1);
    EXPECT_EQ(KitTestImageSize(h, nullptr, nullptr), -1);
  }
  EXPECT_TRUE(AllPixels(false, blue));
}

TEST_F(DrawImageTest, ResetFreesImagesSoOldHandlesDrawNothing) {
  KitTestReset();
  EXPECT_EQ(KitTestImageSize(image_, nullptr, nullptr), -1);
  // AllPixels(false, ...) reads the back buffer, so the draw must be aimed there for a stray pixel
  // to be noticed.
  SetDrawTarget(TARGET_BACK);
  DrawImage(0, 0, image_, 0);
  EXPECT_TRUE(AllPixels(false, 0));
}

TEST_F(DrawImageTest, EndKitFreesImages) {
  EndKit();
  kitUp_ = false;
  EXPECT_EQ(KitTestImageSize(image_, nullptr, nullptr), -1);
  DrawImage(0, 0, image_, 0);
  EXPECT_TRUE(AllPixels(false, 0));
}

}  // namespace
