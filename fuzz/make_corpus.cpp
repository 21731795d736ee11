// make_corpus.cpp -- writes the fuzzers' seed pictures: every BMP layout the decoder reads, a few JPEGs
//
// Usage: make_fuzz_corpus OUTDIR   (writes OUTDIR/bmp/*.bmp and OUTDIR/jpeg/*.jpg)
// The output is committed as fuzz/corpus; run this again only to change the seeds.
// Every seed is a valid, small picture, so that mutations start from each path.
#include <string.h>
#include <sys/stat.h>

#include "../tests/kit/image_fixtures.h"

static std::string OutDir;
static int Written;

static void Save(const char* kind, const std::string& name, const Bytes& b) {
  std::string dir = OutDir + "/" + kind;
  mkdir(dir.c_str(), 0777);
  std::string path = dir + "/" + name;
  if (!WriteFileBytes(path, b)) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    exit(1);
  }
  Written++;
}

// ---- BMP ----

// The reference picture, 7x5 so that every depth but 32 bits pads its rows:
// runs and single pixels side by side, so that RLE gets both kinds of run.
const int W = 7, H = 5;
const int kIndex[H][W] = {
    {1, 1, 1, 1, 2, 3, 4}, {5, 6, 7, 5, 5, 5, 5}, {8, 8, 9, 9, 10, 11, 12}, {0, 0, 0, 0, 0, 0, 0}, {13, 14, 15, 13, 14, 15, 1},
};

static uint32_t Colour(int i) {
  return (uint32_t)((i * 53 + 30) & 255) << 16 | (uint32_t)((240 - i * 29) & 255) << 8 | (uint32_t)((i * 97 + 11) & 255);
}

static std::vector<uint32_t> Palette(int n) {
  std::vector<uint32_t> p;
  for (int i = 0; i < n; i++) p.push_back(Colour(i));
  return p;
}

// Pixel values top row first: indices for palettised depths, packed colour otherwise.
// masks: R, G, B as stored in 16 and 32-bit pixels.
static std::vector<uint32_t> Values(int bpp, const uint32_t masks[3]) {
  std::vector<uint32_t> v;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      int i = kIndex[y][x];
      if (bpp <= 8) {
        v.push_back((uint32_t)(bpp == 1 ? i & 1 : i));
        continue;
      }
      uint32_t c = Colour(i);
      if (bpp == 24) {
        v.push_back(c);
        continue;
      }
      uint32_t px = bpp == 32 ? 0xA5000000u : 0;  // junk in the unused byte
      for (int k = 0; k < 3; k++) {
        uint32_t level = (c >> (16 - 8 * k)) & 255;
        int shift = __builtin_ctz(masks[k]), bits = __builtin_popcount(masks[k]);
        px |= (level >> (8 - bits)) << shift;
      }
      v.push_back(px);
    }
  return v;
}

struct Variant {
  const char* name;
  int headerSize;
  int bpp;
  uint32_t compression;  // 0 or 3; RLE seeds are made below
  bool topDown;
  uint32_t colorsUsed;   // 0: the full palette of the depth
  size_t gap;
  uint32_t masks[3];     // bit fields; zero for the default layouts
};

static const Variant kVariants[] = {
    {"core-1bit.bmp", 12, 1, 0, false, 0, 0, {}},
    {"core-4bit.bmp", 12, 4, 0, false, 0, 0, {}},
    {"core-8bit.bmp", 12, 8, 0, false, 0, 0, {}},
    {"core-24bit.bmp", 12, 24, 0, false, 0, 0, {}},
    {"info-1bit.bmp", 40, 1, 0, false, 0, 0, {}},
    {"info-4bit.bmp", 40, 4, 0, false, 0, 0, {}},
    {"info-4bit-16-used.bmp", 40, 4, 0, false, 16, 0, {}},
    {"info-8bit.bmp", 40, 8, 0, false, 0, 0, {}},
    {"info-8bit-16-used-gap.bmp", 40, 8, 0, false, 16, 5, {}},
    {"info-16bit-555.bmp", 40, 16, 0, false, 0, 0, {}},
    {"info-24bit.bmp", 40, 24, 0, false, 0, 0, {}},
    {"info-32bit.bmp", 40, 32, 0, false, 0, 0, {}},
    {"info-16bit-fields-565.bmp", 40, 16, 3, false, 0, 0, {0xF800, 0x07E0, 0x001F}},
    {"info-32bit-fields-bgr.bmp", 40, 32, 3, false, 0, 0, {0x0000FF, 0x00FF00, 0xFF0000}},
    {"info-1bit-topdown.bmp", 40, 1, 0, true, 0, 0, {}},
    {"info-4bit-topdown.bmp", 40, 4, 0, true, 0, 0, {}},
    {"info-8bit-topdown.bmp", 40, 8, 0, true, 16, 0, {}},
    {"info-16bit-topdown.bmp", 40, 16, 0, true, 0, 0, {}},
    {"info-24bit-topdown.bmp", 40, 24, 0, true, 0, 0, {}},
    {"info-32bit-topdown.bmp", 40, 32, 0, true, 0, 0, {}},
    {"v3-32bit-fields.bmp", 56, 32, 3, false, 0, 0, {0xFF0000, 0x00FF00, 0x0000FF}},
    {"v3-16bit-fields-444.bmp", 56, 16, 3, false, 0, 0, {0x0F00, 0x00F0, 0x000F}},
    {"v4-16bit-fields-565.bmp", 108, 16, 3, false, 0, 0, {0xF800, 0x07E0, 0x001F}},
    {"v4-8bit.bmp", 108, 8, 0, false, 0, 0, {}},
    {"v4-24bit.bmp", 108, 24, 0, false, 0, 2, {}},
    {"v5-32bit-fields-topdown.bmp", 124, 32, 3, true, 0, 0, {0x00FF0000, 0x0000FF00, 0x000000FF}},
    {"v5-24bit.bmp", 124, 24, 0, false, 0, 0, {}},
    {"v5-32bit.bmp", 124, 32, 0, false, 0, 0, {}},
    {"v5-4bit-topdown.bmp", 124, 4, 0, true, 16, 0, {}},
};

static Bytes BuildVariant(const Variant& v) {
  BmpLayout s;
  s.headerSize = v.headerSize;
  s.width = W;
  s.height = v.topDown ? -H : H;
  s.bpp = v.bpp;
  s.compression = v.compression;
  s.colorsUsed = v.colorsUsed;
  s.gap = v.gap;
  if (v.bpp <= 8) s.palette = Palette(v.colorsUsed ? (int)v.colorsUsed : 1 << v.bpp);
  uint32_t masks[3] = {v.masks[0], v.masks[1], v.masks[2]};
  if (!masks[0]) {
    masks[0] = v.bpp == 16 ? 0x7C00 : 0xFF0000;
    masks[1] = v.bpp == 16 ? 0x03E0 : 0x00FF00;
    masks[2] = v.bpp == 16 ? 0x001F : 0x0000FF;
  }
  if (v.compression == 3)
    for (int k = 0; k < 3; k++) s.masks[k] = masks[k];
  return WriteBmp(s, PackRows(Values(v.bpp, masks), W, H, v.bpp, v.topDown));
}

// RLE8 or RLE4 of the reference picture: encoded runs where pixels repeat,
// absolute runs (padded to a word) for three or more single pixels, each row
// ended by an end-of-row code and the picture by an end-of-picture one.
// width is how many pixels each row is encoded to (past W: the row's padding).
static Bytes EncodeRle(bool four, int width) {
  Bytes out;
  for (int y = H - 1; y >= 0; y--) {
    auto at = [&](int x) { return x < W ? kIndex[y][x] : 0; };
    int x = 0;
    while (x < width) {
      int run = 1;
      while (x + run < width && run < 255 && at(x + run) == at(x)) run++;
      if (run >= 2) {
        out.push_back((uint8_t)run);
        out.push_back((uint8_t)(four ? at(x) << 4 | at(x) : at(x)));
        x += run;
        continue;
      }
      int n = 1;
      while (x + n < width && n < 255 && !(x + n + 1 < width && at(x + n) == at(x + n + 1))) n++;
      if (n >= 3) {
        out.push_back(0);
        out.push_back((uint8_t)n);
        size_t start = out.size();
        for (int k = 0; k < n; k++) {
          if (!four)
            out.push_back((uint8_t)at(x + k));
          else if (k % 2 == 0)
            out.push_back((uint8_t)(at(x + k) << 4));
          else
            out.back() |= (uint8_t)at(x + k);
        }
        if ((out.size() - start) % 2) out.push_back(0);
      } else {
        for (int k = 0; k < n; k++) {
          out.push_back(1);
          out.push_back((uint8_t)(four ? at(x + k) << 4 : at(x + k)));
        }
      }
      x += n;
    }
    out.push_back(0);
    out.push_back(y == 0 ? 1 : 0);
  }
  return out;
}

static BmpLayout RleLayout(int bpp, int w, int h) {
  BmpLayout s;
  s.width = w;
  s.height = h;
  s.bpp = bpp;
  s.compression = bpp == 8 ? 1 : 2;
  s.colorsUsed = 16;
  s.palette = Palette(16);
  return s;
}

static void MakeBmps() {
  for (const Variant& v : kVariants) Save("bmp", v.name, BuildVariant(v));

  Save("bmp", "rle8.bmp", WriteBmp(RleLayout(8, W, H), EncodeRle(false, W)));
  Save("bmp", "rle4.bmp", WriteBmp(RleLayout(4, W, H), EncodeRle(true, W)));
  // rows encoded out to their padded width, as ImageMagick writes them
  Save("bmp", "rle8-padded-rows.bmp", WriteBmp(RleLayout(8, W, H), EncodeRle(false, 8)));
  Save("bmp", "rle4-padded-rows.bmp", WriteBmp(RleLayout(4, W, H), EncodeRle(true, 8)));
  // moves that skip pixels, and a picture ended before its top row
  Save("bmp", "rle8-moves.bmp",
       WriteBmp(RleLayout(8, W, H), {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 1, 2, 5, 0, 2, 0, 1, 0, 3, 6, 7, 8, 0, 0, 1}));
  Save("bmp", "rle4-moves.bmp",
       WriteBmp(RleLayout(4, W, H), {7, 0x12, 0, 0, 0, 2, 3, 1, 0, 4, 0x9A, 0xBC, 0, 0, 5, 0x34, 0, 1}));

  // the last row's padding left out, as some writers do
  Bytes cut = BuildVariant(kVariants[10]);  // info-24bit: 21 bytes a row, padded to 24
  cut.resize(cut.size() - 3);
  Save("bmp", "info-24bit-no-last-padding.bmp", cut);

  // a single pixel, and a wider 1-bit picture whose rows span several bytes
  BmpLayout one;
  one.width = 1;
  one.height = 1;
  Save("bmp", "info-24bit-1x1.bmp", WriteBmp(one, {0x10, 0x80, 0xF0, 0}));
  BmpLayout wide;
  wide.width = 37;
  wide.height = 3;
  wide.bpp = 1;
  wide.palette = {0x000000, 0xFFFFFF};
  std::vector<uint32_t> bits;
  for (int i = 0; i < 37 * 3; i++) bits.push_back((uint32_t)((i * 7 / 3) & 1));
  Save("bmp", "info-1bit-37wide.bmp", WriteBmp(wide, PackRows(bits, 37, 3, 1, false)));
}

// ---- JPEG ----

struct JpegOptions : JpegCoding {
  int w = 16, h = 16;
  int components = 3;  // 3 (RGB) or 1 (grey)
  int quality = 75;
  // The first component's sampling: 2x2 is 4:2:0, 1x1 is 4:4:4.
  JpegOptions() { hSamp = vSamp = 2; }
};

// A gradient with a diagonal stripe: enough detail for every coefficient
// kind, little enough to stay a few hundred bytes.
static Bytes EncodeWith(const JpegOptions& o) {
  std::vector<uint8_t> px((size_t)o.w * o.h * o.components);
  for (int y = 0; y < o.h; y++)
    for (int x = 0; x < o.w; x++)
      for (int c = 0; c < o.components; c++) {
        bool stripe = ((x + y) / 3) % 4 == 0;
        px[((size_t)y * o.w + x) * o.components + c] = (uint8_t)(stripe ? 230 - 60 * c : x * 12 + y * 5 + c * 40);
      }
  return EncodeJpeg(o.w, o.h, o.components, px.data(), o.quality, o);
}

static void MakeJpegs() {
  JpegOptions o;
  Save("jpeg", "baseline-420.jpg", EncodeWith(o));

  o = JpegOptions();
  o.hSamp = o.vSamp = 1;
  o.quality = 90;
  Save("jpeg", "baseline-444.jpg", EncodeWith(o));

  o = JpegOptions();
  o.hSamp = 2;
  o.vSamp = 1;
  o.w = 13;  // partial blocks at the right and bottom edges
  o.h = 7;
  Save("jpeg", "baseline-422-13x7.jpg", EncodeWith(o));

  o = JpegOptions();
  o.components = 1;
  o.hSamp = o.vSamp = 1;
  Save("jpeg", "grey.jpg", EncodeWith(o));

  o = JpegOptions();
  o.progressive = true;
  Save("jpeg", "progressive-420.jpg", EncodeWith(o));

  o = JpegOptions();
  o.progressive = true;
  o.components = 1;
  o.hSamp = o.vSamp = 1;
  Save("jpeg", "progressive-grey.jpg", EncodeWith(o));

  o = JpegOptions();
  o.w = 24;
  o.restartRows = 1;
  o.optimize = true;
  Save("jpeg", "restarts-optimized.jpg", EncodeWith(o));

  o = JpegOptions();
  o.arith = true;
  Save("jpeg", "arithmetic.jpg", EncodeWith(o));

  o = JpegOptions();
  o.jfif = false;
  o.comment = "seed";
  o.w = 8;
  o.h = 8;
  Save("jpeg", "no-jfif-comment-8x8.jpg", EncodeWith(o));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  OutDir = argv[1];
  mkdir(OutDir.c_str(), 0777);
  MakeBmps();
  MakeJpegs();
  printf("%d seeds written under %s\n", Written, OutDir.c_str());
  return 0;
}
