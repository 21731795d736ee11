// pictures_test.cpp -- the 40 files in img/ load through the kit at the sizes the game draws them
#include <stdio.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "kit_fixture.h"

namespace {

// Every file the game loads at start-up, by the path it passes, with the size
// of the records that draw it.
struct PictureRow {
  const char* path;
  int width, height;
};

const PictureRow kPictures[40] = {
    {"img\\zorp.jpg", 320, 240},  // the intro draws it at (160, 120): centred on 640 x 480
    // Fighter frames: the templates' Width and Height.
    {"img\\pib_000.bmp", 100, 100}, {"img\\pib_001.bmp", 100, 100}, {"img\\pib_002.bmp", 100, 100},
    {"img\\pib_003.bmp", 100, 100}, {"img\\pib_004.bmp", 100, 100}, {"img\\pib_005.bmp", 100, 100},
    {"img\\pib_006.bmp", 100, 100}, {"img\\pib_100.bmp", 100, 100}, {"img\\pib_101.bmp", 100, 100},
    {"img\\pib_102.bmp", 100, 100}, {"img\\pib_103.bmp", 100, 100}, {"img\\pib_104.bmp", 100, 100},
    {"img\\pib_105.bmp", 100, 100}, {"img\\pib_106.bmp", 100, 100},
    {"img\\pbx_000.bmp", 32, 32},   // PibbonShot
    {"img\\pbx_001.bmp", 79, 32},   // StrikeB, right
    {"img\\pbx_002.bmp", 79, 32},   // StrikeB, left
    {"img\\pbx_003.bmp", 60, 32},   // StrikeA, right
    {"img\\pbx_004.bmp", 60, 32},   // StrikeA, left
    {"img\\pbx_005.bmp", 32, 32},   // decoration of kind 2: respawns 32 px left of the screen
    {"img\\tmb_000.bmp", 100, 100}, {"img\\tmb_001.bmp", 100, 100}, {"img\\tmb_002.bmp", 100, 100},
    {"img\\tmb_003.bmp", 100, 100}, {"img\\tmb_004.bmp", 100, 100}, {"img\\tmb_005.bmp", 100, 100},
    {"img\\tmb_006.bmp", 100, 100}, {"img\\tmb_100.bmp", 100, 100}, {"img\\tmb_101.bmp", 100, 100},
    {"img\\tmb_102.bmp", 100, 100}, {"img\\tmb_103.bmp", 100, 100}, {"img\\tmb_104.bmp", 100, 100},
    {"img\\tmb_105.bmp", 100, 100}, {"img\\tmb_106.bmp", 100, 100},
    {"img\\tmx_000.bmp", 90, 55},   // Blast, right
    {"img\\tmx_001.bmp", 90, 55},   // Blast, left
    {"img\\tmx_002.bmp", 70, 25},   // TembrelShot flying right
    {"img\\tmx_003.bmp", 70, 25},   // TembrelShot flying left
    {"img\\tmx_004.bmp", 70, 25},   // decoration of kind 1: respawns 70 px left of the screen
};

// Pictures of things that face a side: the left one is the right one mirrored.
const char* const kMirrorPairs[][2] = {
    {"img\\pib_000.bmp", "img\\pib_100.bmp"}, {"img\\pib_001.bmp", "img\\pib_101.bmp"},
    {"img\\pib_002.bmp", "img\\pib_102.bmp"}, {"img\\pib_003.bmp", "img\\pib_103.bmp"},
    {"img\\pib_004.bmp", "img\\pib_104.bmp"}, {"img\\pib_005.bmp", "img\\pib_105.bmp"},
    {"img\\pib_006.bmp", "img\\pib_106.bmp"}, {"img\\tmb_000.bmp", "img\\tmb_100.bmp"},
    {"img\\tmb_001.bmp", "img\\tmb_101.bmp"}, {"img\\tmb_002.bmp", "img\\tmb_102.bmp"},
    {"img\\tmb_003.bmp", "img\\tmb_103.bmp"}, {"img\\tmb_004.bmp", "img\\tmb_104.bmp"},
    {"img\\tmb_005.bmp", "img\\tmb_105.bmp"}, {"img\\tmb_006.bmp", "img\\tmb_106.bmp"},
    {"img\\pbx_001.bmp", "img\\pbx_002.bmp"}, {"img\\pbx_003.bmp", "img\\pbx_004.bmp"},
    {"img\\tmx_000.bmp", "img\\tmx_001.bmp"}, {"img\\tmx_002.bmp", "img\\tmx_003.bmp"},
};

// The kit starts in a scratch folder of its own (InitKit writes AppLog.txt
// there); the pictures are then loaded from the source tree by the game's
// relative paths.
class Pictures : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    SetDrawTarget(TARGET_BACK);
    ASSERT_EQ(chdir(TEST_SOURCE_DIR), 0);
  }

  static int Load(const char* path) {
    int handle = LoadImageFile(path);
    EXPECT_GT(handle, 0) << path << " does not load";
    return handle;
  }
};

// The file's own pixels, to know which of them are meant to show: true where
// the 24-bit BMP holds anything but pure black. Top row first.
std::vector<bool> ShownInFile(const char* gamePath, int* width, int* height) {
  std::string path(gamePath);
  for (char& c : path)
    if (c == '\\') c = '/';
  std::string bytes = ReadWholeFile(path);
  std::vector<unsigned char> d(bytes.begin(), bytes.end());
  auto u32 = [&](size_t at) {
    return d.size() < at + 4 ? 0u : d[at] | d[at + 1] << 8 | d[at + 2] << 16 | (unsigned)d[at + 3] << 24;
  };
  unsigned offset = u32(10);
  int w = (int)u32(18), h = (int)u32(22);
  *width = w;
  *height = h;
  std::vector<bool> shown;
  if (d.size() < 30 || d[28] != 24 || w <= 0 || h <= 0) return shown;  // not the 24-bit bottom-up form
  size_t row = ((size_t)w * 3 + 3) & ~(size_t)3;
  if (d.size() < offset + row * h) return shown;
  shown.resize((size_t)w * h);
  for (int y = 0; y < h; y++) {
    const unsigned char* p = &d[offset + row * (h - 1 - y)];
    for (int x = 0; x < w; x++, p += 3) shown[(size_t)y * w + x] = p[0] || p[1] || p[2];
  }
  return shown;
}

TEST_F(Pictures, EveryFileLoadsAtTheSizeOfTheRecordsThatDrawIt) {
  for (const PictureRow& row : kPictures) {
    int handle = Load(row.path);
    int w = -1, h = -1;
    ASSERT_EQ(KitTestImageSize(handle, &w, &h), 0) << row.path;
    EXPECT_EQ(w, row.width) << row.path;
    EXPECT_EQ(h, row.height) << row.path;
  }
}

// Black is transparent: a sprite drawn with the flag shows exactly the pixels
// its file holds as not black, so none of its colours turns black on the
// 16-bit screen, and each sprite shows something.
TEST_F(Pictures, EverySpriteShowsEveryPixelItsFileHoldsAsNotBlack) {
  for (const PictureRow& row : kPictures) {
    if (row.width == 320) continue;  // the title picture is drawn opaque
    int w = 0, h = 0;
    std::vector<bool> shown = ShownInFile(row.path, &w, &h);
    ASSERT_EQ(shown.size(), (size_t)row.width * row.height) << row.path << " is not a 24-bit BMP";
    int handle = Load(row.path);
    ClearScreen();
    DrawImage(0, 0, handle, 1);
    int count = 0, vanished = 0, leaked = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        bool drawn = KitTestPixel(x, y) != 0;
        bool meant = shown[(size_t)y * w + x];
        count += drawn;
        vanished += meant && !drawn;
        leaked += drawn && !meant;
      }
    EXPECT_GT(count, 0) << row.path << " shows nothing";
    EXPECT_EQ(vanished, 0) << row.path << ": pixels that turn transparent on the screen";
    EXPECT_EQ(leaked, 0) << row.path;
  }
}

TEST_F(Pictures, LeftFacingPicturesMirrorTheRightFacingOnes) {
  for (const auto& pair : kMirrorPairs) {
    int right = Load(pair[0]), left = Load(pair[1]);
    int w = 0, h = 0;
    ASSERT_EQ(KitTestImageSize(right, &w, &h), 0) << pair[0];
    ClearScreen();
    DrawImage(0, 0, right, 0);
    DrawImage(0, 200, left, 0);
    int differ = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) differ += KitTestPixel(x, y) != KitTestPixel(w - 1 - x, 200 + y);
    EXPECT_EQ(differ, 0) << pair[1] << " is not " << pair[0] << " mirrored";
  }
}

// Drawn opaque at (160, 120), the title picture covers the middle of the
// screen, every pixel of it, with a picture rather than a flat colour.
TEST_F(Pictures, TitlePictureCoversTheMiddleOfTheScreen) {
  int handle = Load("img\\zorp.jpg");
  int marker = MakeColor(255, 0, 255);
  DrawRect(0, 0, 640, 480, marker, 1);
  DrawImage(160, 120, handle, 0);
  int uncovered = 0;
  std::set<int> colours;
  for (int y = 120; y < 360; y++)
    for (int x = 160; x < 480; x++) {
      uncovered += KitTestPixel(x, y) == marker;
      colours.insert(KitTestPixel(x, y));
    }
  EXPECT_EQ(uncovered, 0);
  EXPECT_GT(colours.size(), 200u);
  EXPECT_EQ(KitTestPixel(159, 119), marker);
  EXPECT_EQ(KitTestPixel(480, 360), marker);
}

}  // namespace
