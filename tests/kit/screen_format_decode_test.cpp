// screen_format_decode_test.cpp -- the decoders that write the screen format
// straight away give the RGB decoders' pictures packed, and refuse what they
// refuse, for the same reasons
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "image_fixtures.h"
#include "kit_fixture.h"
#include "kit_internal.h"

namespace {

typedef bool (*RgbDecoder)(const uint8_t*, size_t, kit::RgbImage*, std::string*);
typedef bool (*ScreenDecoder)(const uint8_t*, size_t, kit::Image*, std::string*);

const std::string kCorpus = std::string(TEST_SOURCE_DIR) + "/fuzz/corpus";

std::vector<std::string> CorpusFiles(const std::string& kind) {
  std::vector<std::string> names;
  if (DIR* d = opendir((kCorpus + "/" + kind).c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(kCorpus + "/" + kind + "/" + e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

Bytes ReadBytes(const std::string& path) {
  std::string s = ReadWholeFile(path);
  return Bytes(s.begin(), s.end());
}

// Both decoders on the same bytes, each from a buffer of exactly their size
// (so that a sanitizer build sees any read past the end): the same answer,
// the same reason, and on success the same picture, packed as Pack565 packs.
void ExpectSameDecoding(RgbDecoder rgbDecode, ScreenDecoder screenDecode, const Bytes& file,
                        const std::string& what) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size() ? file.size() : 1]);
  std::copy(file.begin(), file.end(), exact.get());
  kit::RgbImage rgb;
  kit::Image img;
  std::string rgbWhy, screenWhy;
  bool rgbOk = rgbDecode(exact.get(), file.size(), &rgb, &rgbWhy);
  bool screenOk = screenDecode(exact.get(), file.size(), &img, &screenWhy);
  ASSERT_EQ(screenOk, rgbOk) << what << ": " << rgbWhy << " / " << screenWhy;
  if (!rgbOk) {
    EXPECT_EQ(screenWhy, rgbWhy) << what;
    EXPECT_EQ(img.width, 0) << what;
    EXPECT_TRUE(img.pixels.empty()) << what;
    return;
  }
  ASSERT_EQ(img.width, rgb.width) << what;
  ASSERT_EQ(img.height, rgb.height) << what;
  ASSERT_EQ(img.pixels.size(), (size_t)rgb.width * rgb.height) << what;
  for (size_t i = 0; i < img.pixels.size(); i++) {
    const uint8_t* p = &rgb.rgb[i * 3];
    ASSERT_EQ(img.pixels[i], kit::Pack565(p[0], p[1], p[2]))
        << what << ": pixel (" << i % rgb.width << ", " << i / rgb.width << ")";
  }
}

// 24-bit rows are converted eight pixels at a time with the rest one by one:
// widths on both sides of those steps, in both row orders, against the
// colours written into the file.
TEST(ScreenFormatDecode, Every24BitRowWidthComesOutAsItsColoursPacked) {
  std::mt19937 rng(24);
  const int widths[] = {1, 2, 7, 8, 9, 15, 16, 17, 31, 33, 64, 65, 100};
  for (int w : widths)
    for (bool topDown : {false, true}) {
      const int h = 3;
      std::vector<uint32_t> colours((size_t)w * h);
      for (uint32_t& c : colours) c = rng() & 0xFFFFFF;
      BmpLayout s;
      s.width = w;
      s.height = topDown ? -h : h;
      Bytes file = WriteBmp(s, PackRows(colours, w, h, 24, topDown));
      kit::Image img;
      std::string why;
      ASSERT_TRUE(kit::DecodeBmpImage(file.data(), file.size(), &img, &why)) << w << ": " << why;
      ASSERT_EQ(img.width, w);
      ASSERT_EQ(img.height, h);
      for (size_t i = 0; i < colours.size(); i++) {
        uint32_t c = colours[i];
        ASSERT_EQ(img.pixels[i], kit::Pack565(c >> 16, (c >> 8) & 255, c & 255))
            << w << " wide" << (topDown ? ", top-down" : "") << ": pixel " << i;
      }
      ExpectSameDecoding(kit::DecodeBmp, kit::DecodeBmpImage, file, std::to_string(w) + " wide");
    }
}

// Every layout the corpus holds: each depth, palettes, bit fields, RLE with
// moves and padded rows, both row orders; JPEG baseline, progressive,
// greyscale, restarts.
TEST(ScreenFormatDecode, EveryCorpusPictureMatchesTheRgbDecoderPacked) {
  std::vector<std::string> bmps = CorpusFiles("bmp"), jpegs = CorpusFiles("jpeg");
  ASSERT_GE(bmps.size(), 30u);
  ASSERT_GE(jpegs.size(), 5u);
  for (const std::string& path : bmps) ExpectSameDecoding(kit::DecodeBmp, kit::DecodeBmpImage, ReadBytes(path), path);
  for (const std::string& path : jpegs)
    ExpectSameDecoding(kit::DecodeJpeg, kit::DecodeJpegImage, ReadBytes(path), path);
}

// libjpeg's rows are converted a batch at a time: pictures shorter than a
// batch, exactly one, and ending part-way through one; colour and grey.
TEST(ScreenFormatDecode, JpegRowsInAndAcrossBatchesMatchTheRgbDecoderPacked) {
  const int sizes[][2] = {{1, 1}, {8, 1}, {13, 7}, {17, 16}, {9, 17}, {300, 37}, {64, 48}};
  for (auto& sz : sizes) {
    int w = sz[0], h = sz[1];
    std::string what = std::to_string(w) + "x" + std::to_string(h);
    ExpectSameDecoding(kit::DecodeJpeg, kit::DecodeJpegImage, TexturedJpeg(w, h), what);
    std::vector<uint8_t> grey((size_t)w * h);
    for (size_t i = 0; i < grey.size(); i++) grey[i] = (uint8_t)(i * 7);
    ExpectSameDecoding(kit::DecodeJpeg, kit::DecodeJpegImage, EncodeJpeg(w, h, 1, grey.data(), 90),
                       what + " grey");
  }
}

// Damage anywhere (bytes changed, the file cut short) gets the same answer
// from both: what one refuses the other refuses for the same reason.
TEST(ScreenFormatDecode, DamagedFilesGetTheSameAnswerAndReasonFromBoth) {
  std::mt19937 rng(9);
  struct Kind {
    const char* dir;
    RgbDecoder rgb;
    ScreenDecoder screen;
  } kinds[] = {{"bmp", kit::DecodeBmp, kit::DecodeBmpImage}, {"jpeg", kit::DecodeJpeg, kit::DecodeJpegImage}};
  for (const Kind& k : kinds)
    for (const std::string& path : CorpusFiles(k.dir)) {
      const Bytes file = ReadBytes(path);
      ASSERT_FALSE(file.empty()) << path;
      for (int round = 0; round < 12; round++) {
        Bytes bad = file;
        // Headers are where most decisions are made: half the changes land in the first 64 bytes.
        int changes = 1 + (int)(rng() % 4);
        for (int c = 0; c < changes; c++) {
          size_t span = round % 2 ? bad.size() : std::min<size_t>(bad.size(), 64);
          bad[rng() % span] = (uint8_t)rng();
        }
        if (round % 3 == 0) bad.resize(rng() % bad.size());
        ExpectSameDecoding(k.rgb, k.screen, bad, path + " damaged, round " + std::to_string(round));
      }
    }
}

}  // namespace
