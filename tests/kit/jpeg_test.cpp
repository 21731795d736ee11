// jpeg_test.cpp -- JPEG decoding through libjpeg: good pictures, cut and damaged files
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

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

// A greyscale progressive file of nothing but `scans` identical AC scans, each
// an end-of-block run over every block: a few bytes a scan, yet each one is a
// pass over the whole picture. libjpeg only warns about scans that repeat.
Bytes RepeatedScanJpeg(int w, int h, int scans) {
  Bytes b = {0xFF, 0xD8};
  auto segment = [&b](uint8_t marker, const Bytes& payload) {
    size_t len = payload.size() + 2;
    b.insert(b.end(), {0xFF, marker, (uint8_t)(len >> 8), (uint8_t)len});
    b.insert(b.end(), payload.begin(), payload.end());
  };
  Bytes dqt(65, 1);
  dqt[0] = 0;  // 8-bit table 0
  segment(0xDB, dqt);
  segment(0xC2, {8, (uint8_t)(h >> 8), (uint8_t)h, (uint8_t)(w >> 8), (uint8_t)w, 1, 1, 0x11, 0});
  // AC table 0: the end-of-block runs EOB0..EOB14, each a 4-bit code equal to its r
  Bytes dht = {0x10, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int r = 0; r <= 14; r++) dht.push_back((uint8_t)(r << 4));
  segment(0xC4, dht);

  std::vector<int> bits;
  auto put = [&bits](uint32_t v, int n) {
    for (int i = n - 1; i >= 0; i--) bits.push_back((v >> i) & 1);
  };
  long blocks = (long)((w + 7) / 8) * ((h + 7) / 8);
  while (blocks > 0) {
    int r = 0;
    while (r < 14 && (2L << r) <= blocks) r++;
    long run = std::min(blocks, (2L << r) - 1);  // EOBr covers 2^r plus r more bits
    put((uint32_t)r, 4);
    put((uint32_t)(run - (1L << r)), r);
    blocks -= run;
  }
  while (bits.size() % 8) bits.push_back(1);
  Bytes data;
  for (size_t i = 0; i < bits.size(); i += 8) {
    uint8_t v = 0;
    for (int k = 0; k < 8; k++) v = (uint8_t)(v << 1 | bits[i + k]);
    data.push_back(v);
    if (v == 0xFF) data.push_back(0);  // stuffed
  }
  for (int s = 0; s < scans; s++) {
    segment(0xDA, {1, 1, 0x00, 1, 63, 0});  // component 1, AC table 0, band 1..63, first pass
    b.insert(b.end(), data.begin(), data.end());
  }
  b.insert(b.end(), {0xFF, 0xD9});
  return b;
}

// Without a cap, 2,000 such scans at the largest size allowed take seconds
// and a few megabytes of them take hours; 64 is the decoder's scan limit.
TEST(DecodeJpeg, FilesWithMoreScansThanTheLimitAreRefused) {
  kit::RgbImage img;
  std::string why;
  ASSERT_TRUE(Decode(RepeatedScanJpeg(24, 16, 64), &img, &why)) << why;
  EXPECT_EQ(img.width, 24);
  EXPECT_EQ(img.height, 16);
  EXPECT_NEAR(img.rgb[0], 128, 1);  // no coefficient was ever set: mid grey

  for (int scans : {65, 2000}) {
    EXPECT_FALSE(Decode(RepeatedScanJpeg(24, 16, scans), &img, &why)) << scans << " scans";
    EXPECT_NE(why.find("more than 64 scans"), std::string::npos) << why;
    EXPECT_TRUE(img.rgb.empty());
  }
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
