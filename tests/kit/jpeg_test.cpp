// jpeg_test.cpp -- JPEG decoding through libjpeg: good pictures, cut and damaged files
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "image_fixtures.h"
#include "kit_internal.h"

namespace {

const uint8_t kLeft[3] = {200, 40, 30};
const uint8_t kRight[3] = {20, 90, 220};

// Where the scan data begins: just past the start-of-scan segment.
size_t ScanStart(const Bytes& j) {
  for (size_t i = 2; i + 3 < j.size(); i++)
    if (j[i] == 0xFF && j[i + 1] == 0xDA) return i + 2 + (j[i + 2] << 8 | j[i + 3]);
  return 0;
}

bool Decode(const Bytes& b, kit::RgbImage* img, std::string* why) {
  return kit::DecodeJpeg(b.data(), b.size(), img, why);
}

TEST(DecodeJpeg, TwoBlockPictureComesBackWithinTolerance) {
  const int w = 32, h = 16;
  Bytes j = TwoBlockJpeg(w, h, kLeft, kRight);
  kit::RgbImage img;
  std::string why;
  ASSERT_TRUE(Decode(j, &img, &why)) << why;
  ASSERT_EQ(img.width, w);
  ASSERT_EQ(img.height, h);
  ASSERT_EQ(img.rgb.size(), (size_t)w * h * 3);
  // Colour is smoothed across the block edge (x 15|16); away from it, lossy
  // coding at quality 95 stays within a few levels of each block's colour.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      if (x >= 12 && x < 20) continue;
      const uint8_t* want = x < w / 2 ? kLeft : kRight;
      for (int c = 0; c < 3; c++)
        EXPECT_NEAR(img.rgb[((size_t)y * w + x) * 3 + c], want[c], 10) << x << "," << y << " channel " << c;
    }
}

TEST(DecodeJpeg, GreyscaleComesOutAsEqualRgb) {
  const int w = 16, h = 8;
  std::vector<uint8_t> grey((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) grey[(size_t)y * w + x] = (uint8_t)(x < 8 ? 60 : 180);
  Bytes j = EncodeJpeg(w, h, 1, grey.data(), 95);
  kit::RgbImage img;
  std::string why;
  ASSERT_TRUE(Decode(j, &img, &why)) << why;
  ASSERT_EQ(img.rgb.size(), (size_t)w * h * 3);
  for (size_t i = 0; i < grey.size(); i++) {
    EXPECT_EQ(img.rgb[i * 3], img.rgb[i * 3 + 1]);
    EXPECT_EQ(img.rgb[i * 3], img.rgb[i * 3 + 2]);
    EXPECT_NEAR(img.rgb[i * 3], grey[i], 8) << "pixel " << i;
  }
}

// libjpeg pads a short file with grey and only warns; a picture made up like
// that is refused, wherever the cut falls.
TEST(DecodeJpeg, FileCutShortIsRefusedWhereverTheCutFalls) {
  Bytes j = TexturedJpeg(48, 48);
  size_t scan = ScanStart(j);
  ASSERT_GT(scan, 0u);
  ASSERT_GT(j.size() - scan, 500u) << "the scan must be long enough to cut inside";
  for (size_t len = 0; len < j.size(); len += (len < scan ? 3 : 11)) {
    Bytes cut(j.begin(), j.begin() + len);
    kit::RgbImage img;
    std::string why;
    EXPECT_FALSE(Decode(cut, &img, &why)) << "cut to " << len << " of " << j.size();
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(img.rgb.empty());
    if (len > scan) {
      EXPECT_NE(why.find("Premature end"), std::string::npos) << len << ": " << why;
    }
  }
  for (size_t len : {j.size() - 1, j.size() - 2}) {  // the end marker cut off
    Bytes cut(j.begin(), j.begin() + len);
    kit::RgbImage img;
    std::string why;
    EXPECT_FALSE(Decode(cut, &img, &why)) << "cut to " << len;
  }
  kit::RgbImage img;
  std::string why;
  EXPECT_TRUE(Decode(j, &img, &why)) << why;
}

TEST(DecodeJpeg, GarbageAfterTheStartMarkerIsRefused) {
  for (uint32_t seed = 1; seed <= 20; seed++) {
    TestRng rng(seed);
    Bytes b = {0xFF, 0xD8};
    if (seed % 2) b.push_back(0xFF);
    for (int i = 0; i < 2000; i++) b.push_back((uint8_t)rng.Next());
    kit::RgbImage img;
    std::string why;
    EXPECT_FALSE(Decode(b, &img, &why)) << "seed " << seed;
    EXPECT_FALSE(why.empty());
  }
  Bytes soiOnly = {0xFF, 0xD8};
  kit::RgbImage img;
  std::string why;
  EXPECT_FALSE(Decode(soiOnly, &img, &why));
}

// The frame header's size is checked against the caps before libjpeg is asked
// to decode (and allocate for) the picture.
TEST(DecodeJpeg, SizesPastTheCapsAreRefused) {
  Bytes j = TwoBlockJpeg(32, 16, kLeft, kRight);
  size_t sof = 0;
  for (size_t i = 2; i + 8 < j.size(); i++)
    if (j[i] == 0xFF && j[i + 1] == 0xC0) sof = i;
  ASSERT_GT(sof, 0u);
  struct {
    int w, h;
  } cases[] = {{60000, 60000}, {kit::MAX_IMAGE_SIDE + 1, 16}, {32, kit::MAX_IMAGE_SIDE + 1}, {5000, 5000}};
  for (auto c : cases) {
    Bytes b = j;
    b[sof + 5] = (uint8_t)(c.h >> 8);
    b[sof + 6] = (uint8_t)c.h;
    b[sof + 7] = (uint8_t)(c.w >> 8);
    b[sof + 8] = (uint8_t)c.w;
    kit::RgbImage img;
    std::string why;
    EXPECT_FALSE(Decode(b, &img, &why)) << c.w << "x" << c.h;
    EXPECT_NE(why.find("too large"), std::string::npos) << why;
    EXPECT_TRUE(img.rgb.empty());
  }
}

// libjpeg's complaints become the reason; none reach stderr and none end the process.
TEST(DecodeJpeg, MessagesGoToTheReasonNotToStderr) {
  Bytes j = TexturedJpeg(48, 48);
  Bytes cut(j.begin(), j.begin() + (long)(j.size() * 3 / 4));
  Bytes junk = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x03, 0x01};
  fflush(stderr);
  char path[] = "/tmp/quorrel-jpeg-stderr-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  int saved = dup(2);
  dup2(fd, 2);
  std::string why1, why2;
  kit::RgbImage img;
  bool ok1 = Decode(cut, &img, &why1);
  bool ok2 = Decode(junk, &img, &why2);
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  off_t written = lseek(fd, 0, SEEK_END);
  close(fd);
  unlink(path);
  EXPECT_FALSE(ok1);
  EXPECT_FALSE(ok2);
  EXPECT_NE(why1.find("Premature end"), std::string::npos) << why1;
  EXPECT_FALSE(why2.empty());
  EXPECT_EQ(written, 0) << "libjpeg wrote to stderr";
}

// Random damage: the decoder always returns, and a picture it accepts has the
// size it claims (the sanitizer build checks the memory side).
TEST(DecodeJpeg, RandomlyDamagedFilesNeverBreakTheDecoder) {
  Bytes base = TexturedJpeg(40, 24);
  TestRng rng(99);
  for (int round = 0; round < 300; round++) {
    Bytes f = base;
    int hits = 1 + (int)(rng.Next() % 6);
    for (int k = 0; k < hits; k++) f[2 + rng.Next() % (f.size() - 2)] = (uint8_t)rng.Next();
    kit::RgbImage img;
    std::string why;
    if (Decode(f, &img, &why)) {
      ASSERT_GT(img.width, 0);
      ASSERT_LE((int64_t)img.width * img.height, kit::MAX_IMAGE_PIXELS);
      ASSERT_EQ(img.rgb.size(), (size_t)img.width * img.height * 3);
    } else {
      ASSERT_FALSE(why.empty());
    }
  }
}

}  // namespace
