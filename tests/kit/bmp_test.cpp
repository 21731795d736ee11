// bmp_test.cpp -- the BMP decoder on every layout real tools write, and on damaged files
#include <gtest/gtest.h>

#include <algorithm>

#include "image_fixtures.h"
#include "kit_internal.h"

namespace {

// The reference picture: 5x3, so that every depth but 32 bits pads its rows,
// with 15 different colours so that a wrong row order, a wrong nibble or bit
// order or a misread palette shows.
const int W = 5, H = 3;
const int kIndex[H][W] = {{3, 14, 0, 9, 6}, {11, 1, 7, 12, 4}, {8, 13, 2, 5, 10}};
const int kBits[H][W] = {{1, 0, 0, 1, 1}, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 1}};

uint32_t PaletteColor(int i) {
  return (uint32_t)((i * 37 + 20) & 255) << 16 | (uint32_t)((200 - i * 11) & 255) << 8 | (uint32_t)((i * 73 + 5) & 255);
}

std::vector<uint32_t> Palette(int n) {
  std::vector<uint32_t> p;
  for (int i = 0; i < n; i++) p.push_back(PaletteColor(i));
  return p;
}

int IndexAt(int bpp, int x, int y) { return bpp == 1 ? kBits[y][x] : kIndex[y][x]; }

void ExpectPixels(const kit::RgbImage& img, const std::vector<uint32_t>& want, const char* what) {
  ASSERT_EQ(img.rgb.size(), want.size() * 3) << what;
  for (size_t i = 0; i < want.size(); i++) {
    uint32_t got = (uint32_t)img.rgb[i * 3] << 16 | (uint32_t)img.rgb[i * 3 + 1] << 8 | img.rgb[i * 3 + 2];
    EXPECT_EQ(got, want[i]) << what << ": pixel (" << i % img.width << ", " << i / img.width << ")";
  }
}

struct Variant {
  const char* name;
  int headerSize;
  int bpp;
  uint32_t compression;
  bool topDown;
  uint32_t colorsUsed;  // 0: the full palette of the depth is written
  size_t gap;           // junk between the tables and the pixels (bfOffBits skips it)
};

// Builds the reference picture in the variant's layout; *want gets what the decoder must give.
Bytes BuildVariant(const Variant& v, std::vector<uint32_t>* want) {
  BmpLayout s;
  s.headerSize = v.headerSize;
  s.width = W;
  s.height = v.topDown ? -H : H;
  s.bpp = v.bpp;
  s.compression = v.compression;
  s.colorsUsed = v.colorsUsed;
  s.gap = v.gap;
  std::vector<uint32_t> values;
  want->clear();
  if (v.bpp <= 8) {
    s.palette = Palette(v.colorsUsed ? (int)v.colorsUsed : 1 << v.bpp);
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        values.push_back((uint32_t)IndexAt(v.bpp, x, y));
        want->push_back(PaletteColor(IndexAt(v.bpp, x, y)));
      }
  } else {
    // Direct colour; 32-bit pixels carry junk in their unused or alpha byte,
    // and the bit-field variants store blue in the low byte to show the masks are read.
    bool fields = v.compression == 3;
    if (fields) {
      s.masks[0] = 0x000000FF;
      s.masks[1] = 0x0000FF00;
      s.masks[2] = 0x00FF0000;
      s.masks[3] = 0xFF000000;
    }
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        uint32_t c = PaletteColor(kIndex[y][x]);
        uint32_t r = c >> 16, g = (c >> 8) & 255, b = c & 255;
        uint32_t junk = (uint32_t)(0x40 + x + 8 * y) << 24;
        if (v.bpp == 24)
          values.push_back(c);
        else if (fields)
          values.push_back(r | g << 8 | b << 16 | junk);
        else
          values.push_back(c | junk);
        want->push_back(c);
      }
  }
  return WriteBmp(s, PackRows(values, W, H, v.bpp, v.topDown));
}

const Variant kVariants[] = {
    {"core 1-bit", 12, 1, 0, false, 0, 0},
    {"core 4-bit", 12, 4, 0, false, 0, 0},
    {"core 8-bit", 12, 8, 0, false, 0, 0},
    {"core 24-bit", 12, 24, 0, false, 0, 0},
    {"info 1-bit", 40, 1, 0, false, 0, 0},
    {"info 4-bit", 40, 4, 0, false, 0, 0},
    {"info 4-bit, 15 colours used", 40, 4, 0, false, 15, 0},
    {"info 8-bit", 40, 8, 0, false, 0, 0},
    {"info 8-bit, 15 colours used", 40, 8, 0, false, 15, 0},
    {"info 8-bit, gap before the pixels", 40, 8, 0, false, 15, 6},
    {"info 24-bit", 40, 24, 0, false, 0, 0},
    {"info 24-bit, gap before the pixels", 40, 24, 0, false, 0, 7},
    {"info 32-bit", 40, 32, 0, false, 0, 0},
    {"info 32-bit bit fields (masks after the header)", 40, 32, 3, false, 0, 0},
    {"info 1-bit top-down", 40, 1, 0, true, 0, 0},
    {"info 4-bit top-down", 40, 4, 0, true, 0, 0},
    {"info 8-bit top-down", 40, 8, 0, true, 15, 0},
    {"info 24-bit top-down", 40, 24, 0, true, 0, 0},
    {"info 32-bit top-down", 40, 32, 0, true, 0, 0},
    {"v3 (56) 32-bit bit fields", 56, 32, 3, false, 0, 0},
    {"v4 (108) 32-bit bit fields", 108, 32, 3, false, 0, 0},
    {"v4 (108) 8-bit", 108, 8, 0, false, 0, 0},
    {"v5 (124) 32-bit bit fields top-down", 124, 32, 3, true, 0, 0},
    {"v5 (124) 24-bit", 124, 24, 0, false, 0, 3},
    {"v5 (124) 32-bit", 124, 32, 0, false, 0, 0},
    {"v5 (124) 4-bit top-down", 124, 4, 0, true, 15, 0},
};

TEST(DecodeBmp, EveryLayoutGivesTheSamePictureTopRowFirst) {
  for (const Variant& v : kVariants) {
    std::vector<uint32_t> want;
    Bytes file = BuildVariant(v, &want);
    kit::RgbImage img;
    std::string why;
    ASSERT_TRUE(kit::DecodeBmp(file.data(), file.size(), &img, &why)) << v.name << ": " << why;
    EXPECT_EQ(img.width, W) << v.name;
    EXPECT_EQ(img.height, H) << v.name;
    ExpectPixels(img, want, v.name);
  }
}

// 16-bit pixels: 5-5-5 by default, any masks with bit fields. Each channel's
// level must come back as the top bits of its 8-bit value, with the largest
// level at 255 (not 248) and 0 at 0.
TEST(DecodeBmp, SixteenBitChannelsKeepTheirLevelsAndReachFullScale) {
  struct Case {
    const char* name;
    int headerSize;
    uint32_t compression;
    uint32_t masks[3];
  } cases[] = {
      {"5-5-5 default", 40, 0, {0x7C00, 0x03E0, 0x001F}},
      {"5-6-5 masks after a 40-byte header", 40, 3, {0xF800, 0x07E0, 0x001F}},
      {"5-6-5 in a 124-byte header", 124, 3, {0xF800, 0x07E0, 0x001F}},
      {"4-4-4 in a 56-byte header", 56, 3, {0x0F00, 0x00F0, 0x000F}},
  };
  const int w = 3, h = 2;  // 6 bytes a row, padded to 8
  for (const Case& c : cases) {
    struct {
      int shift, bits;
    } ch[3];
    for (int k = 0; k < 3; k++) {
      ch[k].shift = __builtin_ctz(c.masks[k]);
      ch[k].bits = __builtin_popcount(c.masks[k]);
    }
    std::vector<uint32_t> values, levels;
    for (int i = 0; i < w * h; i++) {
      uint32_t v = 0;
      for (int k = 0; k < 3; k++) {
        uint32_t max = (1u << ch[k].bits) - 1;
        // pixel 0 all full, pixel 1 all zero, then mixed levels
        uint32_t level = i == 0 ? max : i == 1 ? 0 : (uint32_t)(i * 7 + k * 5) & max;
        levels.push_back(level);
        v |= level << ch[k].shift;
      }
      values.push_back(v);
    }
    BmpLayout s;
    s.headerSize = c.headerSize;
    s.width = w;
    s.height = h;
    s.bpp = 16;
    s.compression = c.compression;
    for (int k = 0; k < 3; k++) s.masks[k] = c.masks[k];
    Bytes file = WriteBmp(s, PackRows(values, w, h, 16, false));
    kit::RgbImage img;
    std::string why;
    ASSERT_TRUE(kit::DecodeBmp(file.data(), file.size(), &img, &why)) << c.name << ": " << why;
    for (int i = 0; i < w * h; i++)
      for (int k = 0; k < 3; k++) {
        int bits = ch[k].bits;
        uint32_t level = levels[(size_t)i * 3 + k];
        uint8_t got = img.rgb[(size_t)i * 3 + k];
        EXPECT_EQ((uint32_t)got >> (8 - bits), level) << c.name << " pixel " << i << " channel " << k;
        if (level == 0) {
          EXPECT_EQ(got, 0) << c.name;
        }
        if (level == (1u << bits) - 1) {
          EXPECT_EQ(got, 255) << c.name;
        }
      }
  }
}

// A 16-colour palette where index 0 is not black, so that skipped pixels
// (which stay black) cannot pass for index 0.
BmpLayout RleSpec(int bpp, int w, int h) {
  BmpLayout s;
  s.width = w;
  s.height = h;
  s.bpp = bpp;
  s.compression = bpp == 8 ? 1 : 2;
  s.colorsUsed = 16;
  s.palette = Palette(16);
  return s;
}

TEST(DecodeBmp, Rle8RunsAbsoluteRunsMovesAndSkippedPixelsStayBlack) {
  const int w = 5, h = 4;
  Bytes rle = {
      2, 1, 0, 3, 2, 3, 4, 0,  // bottom row: two of 1, then 2 3 4 (padded to a word)
      0, 0,                    // end of row
      5, 5,                    // second row: five of 5
      0, 0,                    // end of row
      0, 2, 2, 1,              // move 2 right and 1 up: skips the third row and 2 pixels of the top row
      3, 6,                    // three of 6
      0, 1,                    // end of picture
  };
  Bytes file = WriteBmp(RleSpec(8, w, h), rle);
  kit::RgbImage img;
  std::string why;
  ASSERT_TRUE(kit::DecodeBmp(file.data(), file.size(), &img, &why)) << why;
  const uint32_t K = 0;  // black: never written
  uint32_t c[16];
  for (int i = 0; i < 16; i++) c[i] = PaletteColor(i);
  ExpectPixels(img,
               {
                   K, K, c[6], c[6], c[6],           // top row
                   K, K, K, K, K,                    // skipped
                   c[5], c[5], c[5], c[5], c[5],     //
                   c[1], c[1], c[2], c[3], c[4],     // bottom row
               },
               "RLE8");
}

TEST(DecodeBmp, Rle4AlternatesNibblesAndEndsEarlyWithBlack) {
  const int w = 6, h = 3;
  Bytes rle = {
      6, 0x12,                    // bottom row: 1 2 1 2 1 2
      0, 0,                       //
      0, 5, 0x34, 0x56, 0x70, 0,  // absolute: 3 4 5 6 7 (three bytes, padded to four)
      1, 0x80,                    // one of 8
      0, 0,                       //
      3, 0x9A,                    // top row: 9 A 9, then the picture ends
      0, 1,
  };
  Bytes file = WriteBmp(RleSpec(4, w, h), rle);
  kit::RgbImage img;
  std::string why;
  ASSERT_TRUE(kit::DecodeBmp(file.data(), file.size(), &img, &why)) << why;
  uint32_t c[16];
  for (int i = 0; i < 16; i++) c[i] = PaletteColor(i);
  ExpectPixels(img,
               {
                   c[9], c[10], c[9], 0, 0, 0,          //
                   c[3], c[4], c[5], c[6], c[7], c[8],  //
                   c[1], c[2], c[1], c[2], c[1], c[2],  //
               },
               "RLE4");
}

// ImageMagick encodes each RLE row out to its padded width: those extra
// pixels (whatever their index) are dropped, and the next row starts clean.
TEST(DecodeBmp, RleRowsRunningIntoTheirPaddingLoad) {
  const int w = 5, h = 2;  // an 8-bit row of 5 pixels is padded to 8
  Bytes rle = {
      8, 1, 0, 0,                                   // bottom row: eight of 1
      0, 8, 2, 3, 4, 5, 6, 200, 200, 200, 0, 0,     // top row: 2..6, then three out-of-palette padding pixels
      0, 1,
  };
  Bytes file = WriteBmp(RleSpec(8, w, h), rle);
  kit::RgbImage img;
  std::string why;
  ASSERT_TRUE(kit::DecodeBmp(file.data(), file.size(), &img, &why)) << why;
  uint32_t c[16];
  for (int i = 0; i < 16; i++) c[i] = PaletteColor(i);
  ExpectPixels(img, {c[2], c[3], c[4], c[5], c[6], c[1], c[1], c[1], c[1], c[1]}, "RLE8 padded rows");
}

// Uncompressed data must cover every row; only the last row's padding may be
// left out, as some writers do.
TEST(DecodeBmp, MissingPaddingAfterTheLastRowIsAcceptedAndAnyShorterDataIsNot) {
  for (const Variant& v : kVariants) {
    std::vector<uint32_t> want;
    Bytes file = BuildVariant(v, &want);
    size_t rowBits = (size_t)W * v.bpp;
    size_t lastPad = (rowBits + 31) / 32 * 4 - (rowBits + 7) / 8;
    for (size_t len = 0; len < file.size(); len++) {
      Bytes cut(file.begin(), file.begin() + len);  // exact size, so that reading past it is caught
      kit::RgbImage img;
      std::string why;
      bool ok = kit::DecodeBmp(cut.data(), cut.size(), &img, &why);
      if (len >= file.size() - lastPad) {
        EXPECT_TRUE(ok) << v.name << " cut to " << len << ": " << why;
        if (ok) ExpectPixels(img, want, v.name);
      } else {
        EXPECT_FALSE(ok) << v.name << " cut to " << len;
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(img.rgb.empty());
      }
    }
  }
}

TEST(DecodeBmp, RleStreamCutAnywhereBeforeItsEndIsRefused) {
  Bytes rle = {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 5, 5, 0, 0, 0, 2, 2, 1, 3, 6, 0, 1};
  Bytes file = WriteBmp(RleSpec(8, 5, 4), rle);
  for (size_t len = 0; len < file.size(); len++) {
    Bytes cut(file.begin(), file.begin() + len);
    kit::RgbImage img;
    std::string why;
    EXPECT_FALSE(kit::DecodeBmp(cut.data(), cut.size(), &img, &why)) << "cut to " << len;
  }
}

// Reasons for refusing damaged files that are easiest to build here; the
// kit-level table in image_load_test.cpp covers the rest through LoadImageFile.
TEST(DecodeBmp, DamagedFilesAreRefusedForTheRightReason) {
  auto rle8 = [](int w, int h, Bytes data) { return WriteBmp(RleSpec(8, w, h), data); };
  auto rle4 = [](int w, int h, Bytes data) { return WriteBmp(RleSpec(4, w, h), data); };
  auto indexed = [](int bpp, int used, uint32_t value) {
    BmpLayout s;
    s.width = 1;
    s.height = 1;
    s.bpp = bpp;
    s.colorsUsed = (uint32_t)used;
    s.palette = Palette(used);
    return WriteBmp(s, PackRows({value}, 1, 1, bpp, false));
  };
  auto fields = [](int headerSize, int bpp, uint32_t r, uint32_t g, uint32_t b) {
    BmpLayout s;
    s.headerSize = headerSize;
    s.width = 1;
    s.height = 1;
    s.bpp = bpp;
    s.compression = 3;
    s.masks[0] = r, s.masks[1] = g, s.masks[2] = b;
    return WriteBmp(s, Bytes(4, 0));
  };
  struct Case {
    const char* name;
    Bytes file;
    const char* reason;
  } cases[] = {
      {"8-bit index past a 4-colour palette", indexed(8, 4, 4), "palette index"},
      {"4-bit index past a 3-colour palette", indexed(4, 3, 9), "palette index"},
      {"1-bit index past a 1-colour palette", indexed(1, 1, 1), "palette index"},
      {"index past the colours used, with bytes between palette and pixels",
       [] {
         BmpLayout s;
         s.width = 1;
         s.height = 1;
         s.bpp = 8;
         s.colorsUsed = 2;
         s.palette = Palette(2);
         s.gap = 8;  // room for two more entries that the header does not count
         return WriteBmp(s, {2, 0, 0, 0});
       }(),
       "palette index"},
      {"RLE8 run index past the palette", rle8(4, 1, {2, 16, 0, 1}), "palette index"},
      {"RLE8 absolute index past the palette", rle8(4, 1, {0, 3, 1, 2, 200, 0, 0, 1}), "palette index"},
      // a 4-pixel RLE8 row has no padding
      {"RLE8 run past the row", rle8(4, 2, {5, 1, 0, 1}), "past the end of a row"},
      {"RLE8 run past the padded row", rle8(5, 2, {9, 1, 0, 1}), "past the end of a row"},
      {"RLE8 run after a partial row", rle8(4, 2, {3, 1, 2, 1, 0, 1}), "past the end of a row"},
      {"RLE8 absolute run past the row", rle8(4, 2, {0, 5, 1, 1, 1, 1, 1, 0, 0, 1}), "past the end of a row"},
      {"RLE8 run above the top row", rle8(4, 2, {0, 0, 0, 0, 1, 1, 0, 1}), "past the end of the image"},
      {"RLE8 row ends past the image", rle8(4, 2, {0, 0, 0, 0, 0, 0, 0, 1}), "past the end of the image"},
      {"RLE8 move past the image", rle8(4, 2, {0, 2, 0, 3, 0, 1}), "past the end of the image"},
      {"RLE8 move past the row", rle8(4, 2, {0, 2, 5, 0, 0, 1}), "past the end of a row"},
      {"RLE8 absolute run past the data", rle8(40, 2, {0, 30, 1, 1}), "truncated"},
      {"RLE8 move cut short", rle8(4, 2, {0, 2, 1}), "truncated"},
      {"RLE8 with no end of picture", rle8(4, 1, {4, 1, 0, 0}), "truncated"},
      // a 4-pixel RLE4 row is padded to 4 bytes, 8 pixels
      {"RLE4 run past the padded row", rle4(4, 1, {9, 0x11, 0, 1}), "past the end of a row"},
      {"RLE4 absolute run past the padded row", rle4(4, 1, {0, 9, 0x11, 0x11, 0x11, 0x11, 0x10, 0, 0, 1}),
       "past the end of a row"},
      {"RLE4 index past a 2-colour palette",
       [] {
         BmpLayout s = RleSpec(4, 2, 1);
         s.colorsUsed = 2;
         s.palette = Palette(2);
         return WriteBmp(s, {2, 0x13, 0, 1});
       }(),
       "palette index"},
      {"16-bit masks wider than the pixel", fields(40, 16, 0xF8000, 0x7E0, 0x1F), "bit masks"},
      {"non-contiguous mask", fields(124, 32, 0xFF00FF, 0xFF00, 0), "bit masks"},
      {"bit fields on a 24-bit picture", fields(40, 24, 0xFF0000, 0xFF00, 0xFF), "does not suit"},
      {"RLE8 on a 4-bit picture", [] { BmpLayout s = RleSpec(4, 2, 1); s.compression = 1; return WriteBmp(s, {0, 1}); }(),
       "does not suit"},
      {"top-down RLE", [] { BmpLayout s = RleSpec(8, 2, 1); s.height = -1; return WriteBmp(s, {0, 1}); }(), "top-down"},
  };
  for (Case& c : cases) {
    kit::RgbImage img;
    std::string why;
    EXPECT_FALSE(kit::DecodeBmp(c.file.data(), c.file.size(), &img, &why)) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": reason was \"" << why << "\"";
    EXPECT_TRUE(img.rgb.empty()) << c.name;
  }
}

// The caps: a side of MAX_IMAGE_SIDE and MAX_IMAGE_PIXELS in all are allowed,
// one more is refused before any pixel memory is taken. An RLE file that only
// says "end of picture" is tiny whatever size it claims.
TEST(DecodeBmp, SizeCapsAllowTheLimitAndRefuseOnePast) {
  struct Case {
    int w, h;
    bool ok;
  } cases[] = {
      {kit::MAX_IMAGE_SIDE, 1, true},
      {1, kit::MAX_IMAGE_SIDE, true},
      {kit::MAX_IMAGE_SIDE + 1, 1, false},
      {1, kit::MAX_IMAGE_SIDE + 1, false},
      {4096, 4096, true},  // exactly MAX_IMAGE_PIXELS
      {4097, 4096, false},
      {kit::MAX_IMAGE_SIDE, kit::MAX_IMAGE_SIDE, false},
  };
  static_assert(4096 * 4096 == kit::MAX_IMAGE_PIXELS, "the cases above sit on the pixel cap");
  for (const Case& c : cases) {
    Bytes file = WriteBmp(RleSpec(8, c.w, c.h), {0, 1});
    kit::RgbImage img;
    std::string why;
    bool ok = kit::DecodeBmp(file.data(), file.size(), &img, &why);
    EXPECT_EQ(ok, c.ok) << c.w << "x" << c.h << ": " << why;
    if (ok) {
      EXPECT_EQ(img.rgb.size(), (size_t)c.w * c.h * 3);
      EXPECT_EQ(img.rgb[img.rgb.size() - 1], 0);
    } else {
      EXPECT_NE(why.find("too large"), std::string::npos) << why;
    }
  }
}

// Random damage to good files of each kind: the decoder returns either way,
// never reads outside the data (the sanitizer build checks), and a picture it
// accepts has the size it claims.
TEST(DecodeBmp, RandomlyDamagedFilesNeverBreakTheDecoder) {
  std::vector<Bytes> bases;
  for (const Variant& v : kVariants) {
    std::vector<uint32_t> want;
    bases.push_back(BuildVariant(v, &want));
  }
  bases.push_back(WriteBmp(RleSpec(8, 5, 4), {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 5, 5, 0, 0, 0, 2, 2, 1, 3, 6, 0, 1}));
  bases.push_back(WriteBmp(RleSpec(4, 6, 3), {6, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 1, 0x80, 0, 0, 3, 0x9A, 0, 1}));
  TestRng rng(12345);
  for (const Bytes& base : bases) {
    for (int round = 0; round < 400; round++) {
      Bytes f = base;
      int hits = 1 + (int)(rng.Next() % 4);
      for (int k = 0; k < hits; k++) {
        // mostly the headers, where damage matters most
        size_t at = rng.Next() % 3 ? rng.Next() % std::min<size_t>(f.size(), 70) : rng.Next() % f.size();
        f[at] = (uint8_t)rng.Next();
      }
      if (rng.Next() % 4 == 0) f.resize(rng.Next() % f.size());
      kit::RgbImage img;
      std::string why;
      if (kit::DecodeBmp(f.data(), f.size(), &img, &why)) {
        ASSERT_GT(img.width, 0);
        ASSERT_GT(img.height, 0);
        ASSERT_LE((int64_t)img.width * img.height, kit::MAX_IMAGE_PIXELS);
        ASSERT_EQ(img.rgb.size(), (size_t)img.width * img.height * 3);
      } else {
        ASSERT_FALSE(why.empty());
      }
    }
  }
}

}  // namespace
