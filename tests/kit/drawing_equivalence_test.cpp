// drawing_equivalence_test.cpp -- the kit's fast drawing paths give the same
// pixels as plain pixel-by-pixel drawing
//
// Sprites are blitted by their runs of non-black pixels, boxes and clears go
// by rows, and clearing and presenting only touch the parts of the screen
// drawn since. A plain model of both buffers, written here, follows random
// sequences of drawing calls and must match the kit byte for byte.
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "kit_fixture.h"
#include "kit_internal.h"

namespace {

const int W = kit::SCREEN_W;
const int H = kit::SCREEN_H;

uint16_t To565(uint8_t r, uint8_t g, uint8_t b) {
  return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

struct Sprite {
  int handle;
  int width, height;
  std::vector<uint16_t> px;  // what the screen should get, RGB565
};

// Rows of random runs: black, dark colours that are 0 in RGB565 all the same
// (so never drawn transparent), and colours, of lengths around the blitter's
// 1, 2, 4, 8 and 16-pixel steps; some rows wholly black, some wholly opaque.
Sprite MakeSprite(std::mt19937* rng, int w, int h) {
  kit::RgbImage im;
  im.width = w;
  im.height = h;
  im.rgb.resize((size_t)w * h * 3);
  std::uniform_int_distribution<int> lenDist(1, 40), kindDist(0, 9), byteDist(0, 255);
  for (int y = 0; y < h; y++) {
    int rowKind = kindDist(*rng);
    int x = 0;
    while (x < w) {
      int len = rowKind == 0 ? w : lenDist(*rng);
      int kind = rowKind == 0 ? 0 : rowKind == 1 ? 9 : kindDist(*rng);
      for (int i = 0; i < len && x < w; i++, x++) {
        uint8_t* p = &im.rgb[((size_t)y * w + x) * 3];
        if (kind <= 2) {
          p[0] = p[1] = p[2] = 0;
        } else if (kind == 3) {
          p[0] = 7, p[1] = 3, p[2] = 5;  // below RGB565's first step: 0 on the screen
        } else {
          p[0] = (uint8_t)byteDist(*rng), p[1] = (uint8_t)byteDist(*rng), p[2] = (uint8_t)byteDist(*rng);
          if (p[0] < 8 && p[1] < 4 && p[2] < 8) p[0] = 8;
        }
      }
    }
  }
  Sprite s;
  s.width = w;
  s.height = h;
  s.px.resize((size_t)w * h);
  for (size_t i = 0; i < s.px.size(); i++) s.px[i] = To565(im.rgb[i * 3], im.rgb[i * 3 + 1], im.rgb[i * 3 + 2]);
  s.handle = kit::AddImageRgb(im);
  return s;
}

// The model: both buffers drawn the plain way.
struct Model {
  std::vector<uint16_t> back = std::vector<uint16_t>((size_t)W * H, 0);
  std::vector<uint16_t> screen = std::vector<uint16_t>((size_t)W * H, 0);
  bool toBack = false;
  std::vector<uint16_t>& Target() { return toBack ? back : screen; }

  void Rect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t c) {
    for (int64_t y = y1 < 0 ? 0 : y1; y < y2 && y < H; y++)
      for (int64_t x = x1 < 0 ? 0 : x1; x < x2 && x < W; x++) Target()[y * W + x] = c;
  }
  void Outline(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t c) {
    if (x1 >= x2 || y1 >= y2) return;
    Rect(x1, y1, x2, y1 + 1, c);
    Rect(x1, y2 - 1, x2, y2, c);
    Rect(x1, y1, x1 + 1, y2, c);
    Rect(x2 - 1, y1, x2, y2, c);
  }
  void Image(const Sprite& s, int64_t x, int64_t y, bool transparent) {
    for (int j = 0; j < s.height; j++)
      for (int i = 0; i < s.width; i++) {
        int64_t sx = x + i, sy = y + j;
        if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
        uint16_t p = s.px[(size_t)j * s.width + i];
        if (transparent && p == 0) continue;
        Target()[sy * W + sx] = p;
      }
  }
};

// Where drawing calls land: a few wholly off the screen, the most near it.
int Coord(std::mt19937* rng, int limit) {
  static const int extremes[] = {INT_MIN, INT_MIN + 1, -1000000, 1000000, INT_MAX - 1, INT_MAX};
  std::uniform_int_distribution<int> pick(0, 39), near(-150, limit + 60), ex(0, 5);
  int k = pick(*rng);
  if (k == 0) return extremes[ex(*rng)];
  if (k == 1) return -1;
  if (k == 2) return limit - 1;
  return near(*rng);
}

class DrawingEquivalenceTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    kit::DrawLogEnabled = false;  // thousands of calls; the log is not under test here
  }
  // First differing pixel of either buffer, or "" when both match.
  static std::string Compare(const Model& m) {
    if (memcmp(kit::BackBuffer, m.back.data(), sizeof kit::BackBuffer) == 0 &&
        memcmp(kit::ScreenBuffer, m.screen.data(), sizeof kit::ScreenBuffer) == 0)
      return "";
    for (int i = 0; i < W * H; i++) {
      if (kit::BackBuffer[i] != m.back[i])
        return "back (" + std::to_string(i % W) + "," + std::to_string(i / W) + ")";
      if (kit::ScreenBuffer[i] != m.screen[i])
        return "screen (" + std::to_string(i % W) + "," + std::to_string(i / W) + ")";
    }
    return "";
  }
};

TEST_F(DrawingEquivalenceTest, SpriteBlitsMatchPixelByPixelDrawingAtRandomPlaces) {
  std::mt19937 rng(20240601);  // fixed: the same sequence on every run
  std::vector<Sprite> sprites;
  const int sizes[][2] = {{1, 1}, {1, 40}, {100, 100}, {32, 32}, {70, 25}, {90, 55},
                          {17, 9}, {640, 3}, {700, 20}, {3, 480}, {320, 240}, {200, 500}};
  for (auto& s : sizes) sprites.push_back(MakeSprite(&rng, s[0], s[1]));
  Model m;
  SetDrawTarget(TARGET_SCREEN);
  std::uniform_int_distribution<int> which(0, (int)sprites.size() - 1), flag(0, 3);
  for (int step = 0; step < 1500; step++) {
    const Sprite& s = sprites[(size_t)which(rng)];
    int x = Coord(&rng, W), y = Coord(&rng, H);
    bool transparent = flag(rng) != 0;
    if (step % 100 == 0) {  // now and then a fresh screen, as a frame would
      ClearScreen();
      m.Rect(0, 0, W, H, 0);
    }
    DrawImage(x, y, s.handle, transparent ? 1 : 0);
    m.Image(s, x, y, transparent);
    std::string diff = Compare(m);
    ASSERT_EQ(diff, "") << "step " << step << ": " << s.width << "x" << s.height << " at " << x << ","
                        << y << (transparent ? " transparent" : " opaque");
  }
}

// Rectangles, outlines, sprites, texts, clears, presents and target changes
// in random order: clearing and presenting only the drawn parts of the
// screen must give what clearing and copying it all gives. Texts are taken
// from the kit (the model does not render glyphs); what matters is that a
// text's pixels are cleared and presented like everything else.
TEST_F(DrawingEquivalenceTest, RandomFramesClearAndPresentLikeWholeBuffers) {
  std::mt19937 rng(77);
  std::vector<Sprite> sprites;
  const int sizes[][2] = {{100, 100}, {32, 32}, {70, 25}, {5, 5}, {640, 480}};
  for (auto& s : sizes) sprites.push_back(MakeSprite(&rng, s[0], s[1]));
  Model m;
  std::uniform_int_distribution<int> op(0, 19), which(0, (int)sprites.size() - 1), byte(0, 255);
  const char* texts[] = {"[1]", "[COM]", "\x83\x4c\x83\x83\x83\x89", "Player [1] win"};
  for (int step = 0; step < 1200; step++) {
    int k = op(rng);
    uint16_t c = To565((uint8_t)byte(rng), (uint8_t)byte(rng), (uint8_t)byte(rng));
    if (k < 2) {
      ClearScreen();
      m.Rect(0, 0, W, H, 0);
    } else if (k < 4) {
      FlipScreen();
      m.screen = m.back;
    } else if (k == 4) {
      bool back = byte(rng) & 1;
      SetDrawTarget(back ? TARGET_BACK : TARGET_SCREEN);
      m.toBack = back;
    } else if (k < 8) {
      int x1 = Coord(&rng, W), y1 = Coord(&rng, H), x2 = Coord(&rng, W), y2 = Coord(&rng, H);
      bool fill = k != 7;
      DrawRect(x1, y1, x2, y2, c, fill ? 1 : 0);
      if (fill)
        m.Rect(x1, y1, x2, y2, c);
      else
        m.Outline(x1, y1, x2, y2, c);
    } else if (k < 10) {
      int x = Coord(&rng, W), y = Coord(&rng, H);
      SetTextSize(k == 8 ? 16 : 60);
      DrawTextAt(x, y, texts[byte(rng) & 3], c, 0);
      const uint16_t* kitTarget = m.toBack ? kit::BackBuffer : kit::ScreenBuffer;
      m.Target().assign(kitTarget, kitTarget + W * H);
    } else if (k == 10) {
      static const int bad[] = {0, -1, 1000, INT_MIN, INT_MAX};
      DrawImage(Coord(&rng, W), Coord(&rng, H), bad[byte(rng) % 5], 1);  // draws nothing
    } else {
      const Sprite& s = sprites[(size_t)which(rng)];
      int x = Coord(&rng, W), y = Coord(&rng, H);
      bool transparent = k != 11;
      DrawImage(x, y, s.handle, transparent ? 1 : 0);
      m.Image(s, x, y, transparent);
    }
    std::string diff = Compare(m);
    ASSERT_EQ(diff, "") << "step " << step << ", call kind " << k;
  }
}

// Glyphs are blitted eight coverage values at a time from the first visible
// column; over a background that moves with the text, a text cut by an edge
// must show exactly the pixels of the whole text at the same offsets.
TEST_F(DrawingEquivalenceTest, ClippedTextOverAPatternMatchesTheWholeText) {
  const char* kyara = "\x83\x4c\x83\x83\x83\x89";  // キャラ
  auto drawAt = [&](int x, int y, int size) {
    ClearScreen();
    for (int i = 0; i < 12; i++)  // stripes of colour under the text
      DrawRect(x + i * 17, y - 5, x + i * 17 + 9, y + size + 5, MakeColor(40 * i, 255 - 20 * i, 90), 1);
    SetTextSize(size);
    DrawTextAt(x, y, kyara, MakeColor(255, 255, 255), 0);
    return std::vector<uint16_t>(kit::BackBuffer, kit::BackBuffer + W * H);
  };
  SetDrawTarget(TARGET_BACK);
  for (int size : {16, 60}) {
    const int rx = 200, ry = 200;
    std::vector<uint16_t> ref = drawAt(rx, ry, size);
    const int places[][2] = {{-3, 10}, {-7, 10}, {-size, 40}, {W - 20, 100}, {W - 61, 100},
                             {50, -9}, {50, H - 11}, {-13, -13}, {W - 45, H - 30}};
    for (auto& p : places) {
      SCOPED_TRACE(testing::Message() << "size " << size << " at " << p[0] << "," << p[1]);
      std::vector<uint16_t> got = drawAt(p[0], p[1], size);
      int mismatches = 0;
      for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
          int sx = x - p[0] + rx, sy = y - p[1] + ry;
          if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
          if (got[(size_t)y * W + x] != ref[(size_t)sy * W + sx]) mismatches++;
        }
      EXPECT_EQ(mismatches, 0);
    }
  }
}

}  // namespace
