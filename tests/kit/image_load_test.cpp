// image_load_test.cpp -- LoadImageFile: files on disk to drawable images, and the files it refuses
#include <sys/stat.h>

#include "image_fixtures.h"
#include "kit_fixture.h"

namespace {

// The kit up in a fresh directory of its own, drawing to the back buffer.
class ImageLoad : public KitTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because it brings up the kit whose draw target is changed next.
    KitTest::SetUp();
    SetDrawTarget(TARGET_BACK);
  }

  // The name is relative, so this reads the log of the test's own working directory, with every
  // line written up to the call.
  static std::string AppLog() { return ReadWholeFile("AppLog.txt"); }
};

// 0xRRGGBB, top row first: distinct colours, so that a flipped or shifted row shows.
const uint32_t kPicture[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFF00, 0x808080, 0xFFFFFF}};

// Three 24-bit pixels take 9 bytes, padded to 12 a row, so the file is 54 bytes of headers plus 24
// of pixels: 78 in all. The cuts and patched offsets in the bad-file test count on this layout.
Bytes PictureBmp() {
  std::vector<uint32_t> v;
  for (auto& row : kPicture)
    for (uint32_t c : row) v.push_back(c);
  return Bmp24(3, 2, v);
}

// Red needs no mask because the values stop at 24 bits. Going through MakeColor puts the expected
// colour in the same screen format as the pixel read back.
int Color(uint32_t rgb) { return MakeColor((int)(rgb >> 16), (int)(rgb >> 8) & 255, (int)rgb & 255); }

TEST_F(ImageLoad, BmpIsDrawnPixelForPixelInScreenColours) {
  ASSERT_TRUE(WriteFileBytes("pic.bmp", PictureBmp()));
  int h = LoadImageFile("pic.bmp");
  ASSERT_GT(h, 0);
  int w = 0, ht = 0;
  ASSERT_EQ(KitTestImageSize(h, &w, &ht), 0);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(ht, 2);
  DrawImage(10, 20, h, 0);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(KitTestPixel(10 + x, 20 + y), Color(kPicture[y][x])) << x << "," << y;
  // nothing around it
  EXPECT_EQ(KitTestPixel(9, 20), 0);
  // Column 13 is 10 + 3 and row 22 below is 20 + 2, the first ones past the picture, so a drawing
  // one pixel too large shows here.
  EXPECT_EQ(KitTestPixel(13, 20), 0);
  EXPECT_EQ(KitTestPixel(10, 19), 0);
  EXPECT_EQ(KitTestPixel(10, 22), 0);
  EXPECT_NE(AppLog().find("loaded pic.bmp (3x2)"), std::string::npos) << AppLog();

  // Loading the same file again must give a new handle while the first is still held.
  int again = LoadImageFile("pic.bmp");
  EXPECT_GT(again, 0);
  EXPECT_NE(again, h);
}

TEST_F(ImageLoad, JpegIsDrawnWithinTolerance) {
  const uint8_t left[3] = {230, 30, 40}, right[3] = {30, 200, 60};
  ASSERT_TRUE(WriteFileBytes("title.jpg", TwoBlockJpeg(32, 16, left, right)));
  int h = LoadImageFile("title.jpg");
  ASSERT_GT(h, 0);
  int w = 0, ht = 0;
  ASSERT_EQ(KitTestImageSize(h, &w, &ht), 0);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(ht, 16);
  DrawImage(100, 50, h, 0);
  // Screen pixels are RGB565; compare in that format, a few levels apart at most.
  for (int x : {2, 8, 24, 29})
    for (int y : {1, 8, 14}) {
      // The colours meet at x = 16. The sampled columns stay clear of that edge, where JPEG colour
      // smoothing would mix the two.
      const uint8_t* want = x < 16 ? left : right;
      int px = KitTestPixel(100 + x, 50 + y);
      // Wanted values are cut to the channel's width: red 230 >> 3 is 28 of 31, green 30 >> 2 is 7
      // of 63. A tolerance of 2 in five bits is about 16 levels of 255, and 3 in six bits about
      // 12.
      EXPECT_NEAR(px >> 11, want[0] >> 3, 2) << x << "," << y;
      EXPECT_NEAR((px >> 5) & 63, want[1] >> 2, 3) << x << "," << y;
      EXPECT_NEAR(px & 31, want[2] >> 3, 2) << x << "," << y;
    }
}

// The game names its files the Windows way, relative to the working directory.
TEST_F(ImageLoad, BackslashPathIsReadFromTheFolderUnderTheWorkingDirectory) {
  ASSERT_EQ(mkdir("img", 0755), 0);
  ASSERT_TRUE(WriteFileBytes("img/x.bmp", PictureBmp()));
  // A backslash is an ordinary name character on POSIX, so the load succeeds only if it is turned
  // into a folder separator.
  int h = LoadImageFile("img\\x.bmp");
  ASSERT_GT(h, 0);
  DrawImage(0, 0, h, 0);
  EXPECT_EQ(KitTestPixel(2, 1), Color(kPicture[1][2]));
}

TEST_F(ImageLoad, BadFilesReturnMinusOneAndTheLogSaysWhichAndWhy) {
  Bytes good = PictureBmp();
  // Each call patches a fresh copy, so a case differs from the good file in one header field and
  // the size stays 78 bytes.
  auto patched32 = [&](size_t at, uint32_t v) {
    Bytes b = good;
    Put32(&b, at, v);
    return b;
  };
  auto patched16 = [&](size_t at, uint32_t v) {
    Bytes b = good;
    Put16(&b, at, v);
    return b;
  };
  auto layout = [](int w, int h, int bpp, uint32_t comp) {
    BmpLayout s;
    s.width = w;
    s.height = h;
    s.bpp = bpp;
    s.compression = comp;
    return s;
  };
  // Four palette entries allow indices 0 to 3, so the 9 in the palette-index case fits its byte
  // but names no colour.
  BmpLayout pal = layout(2, 1, 8, 0);
  pal.colorsUsed = 4;
  pal.palette = {0x111111, 0x222222, 0x333333, 0x444444};
  // In this 4x2 picture a run of 6 overflows the first row. In the other RLE case two end-of-line
  // codes move to row 2, one past the last, before a run of 2.
  BmpLayout rle = layout(4, 2, 8, 1);
  rle.colorsUsed = 4;
  rle.palette = pal.palette;

  Bytes jpeg = TexturedJpeg(48, 48);
  Bytes garbageJpeg = {0xFF, 0xD8, 0xFF};
  TestRng rng(5);
  for (int i = 0; i < 300; i++) garbageJpeg.push_back((uint8_t)rng.Next());
  Bytes random;
  for (int i = 0; i < 300; i++) random.push_back((uint8_t)(rng.Next() | 0x01));  // never "BM" or 0xFF 0xD8 first
  // 0x5A matches the first byte of neither signature.
  random[0] = 0x5A;

  // The name is both the file written and the key searched for in the log, so it must be unique.
  // The short-pixels case drops 4 bytes because the last 3 are only row padding; the fourth
  // belongs to a pixel.
  struct Case {
    const char* name;
    Bytes data;
    const char* reason;  // part of the logged reason; nullptr: any
  } cases[] = {
      {"empty.bmp", {}, "neither a BMP nor a JPEG"},
      {"short-file-header.bmp", Bytes(good.begin(), good.begin() + 10), "truncated BMP header"},
      {"short-info-header.bmp", Bytes(good.begin(), good.begin() + 30), "truncated BMP header"},
      {"short-pixels.bmp", Bytes(good.begin(), good.end() - 4), "pixel data truncated"},
      {"width0.bmp", patched32(18, 0), "width 0"},
      {"height0.bmp", patched32(22, 0), "height 0"},
      {"negative-width.bmp", patched32(18, (uint32_t)-3), "negative BMP width"},
      {"huge-sides.bmp", WriteBmp(layout(100000, 100000, 24, 0), Bytes(16, 0)), "too large"},
      {"huge-area.bmp", WriteBmp(layout(8192, 8192, 24, 0), Bytes(16, 0)), "too large"},
      {"most-negative-height.bmp", patched32(22, 0x80000000u), "too large"},
      {"offset-past-end.bmp", patched32(10, (uint32_t)good.size() + 100), "offset"},
      {"offset-inside-headers.bmp", patched32(10, 20), "offset"},
      {"depth7.bmp", patched16(28, 7), "bit depth"},
      {"compression9.bmp", patched32(30, 9), "compression"},
      {"embedded-jpeg.bmp", patched32(30, 4), "compression"},
      {"header-size-64.bmp", patched32(14, 64), "header size"},
      {"palette-index.bmp", WriteBmp(pal, {1, 9, 0, 0}), "palette index"},
      {"rle-run-past-row.bmp", WriteBmp(rle, {6, 1, 0, 1}), "past the end of a row"},
      {"rle-past-image.bmp", WriteBmp(rle, {0, 0, 0, 0, 2, 1, 0, 1}), "past the end of the image"},
      {"truncated.jpg", Bytes(jpeg.begin(), jpeg.begin() + (long)(jpeg.size() * 3 / 4)), "Premature end"},
      {"garbage-after-soi.jpg", garbageJpeg, nullptr},
      {"random.bin", random, "neither a BMP nor a JPEG"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFileBytes(c.name, c.data)) << c.name;
    EXPECT_EQ(LoadImageFile(c.name), -1) << c.name;
  }
  EXPECT_EQ(LoadImageFile("missing.bmp"), -1);
  ASSERT_EQ(mkdir("folder.bmp", 0755), 0);
  // On Linux a folder can be opened for reading and fails only when read, so this takes a
  // different path from the missing file.
  EXPECT_EQ(LoadImageFile("folder.bmp"), -1);

  // The log is read once, after all the loads, so it must hold a line for each refusal.
  std::string log = AppLog();
  for (const Case& c : cases) {
    std::string head = std::string("cannot load ") + c.name + ": ";
    size_t at = log.find(head);
    // This has to stop the test, since the line below computes its positions from a match.
    ASSERT_NE(at, std::string::npos) << c.name << " not in the log:\n" << log;
    std::string line = log.substr(at + head.size(), log.find('\n', at) - at - head.size());
    EXPECT_FALSE(line.empty()) << c.name;
    if (c.reason) {
      EXPECT_NE(line.find(c.reason), std::string::npos) << c.name << ": " << line;
    }
  }
  EXPECT_NE(log.find("cannot load missing.bmp: No such file"), std::string::npos) << log;
  EXPECT_NE(log.find("cannot load folder.bmp: "), std::string::npos) << log;
}

}  // namespace
