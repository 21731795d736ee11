// assets.cpp -- the benchmark's pictures: painted in memory, written as BMP and JPEG
//
// The project's img/ pictures when all 40 are there at the game's sizes
// (QUORREL_BENCH_PAINTED=1 says not to use them); otherwise sprites painted
// here at the same sizes on black backgrounds: shaded bodies with black eyes
// and gaps (so rows hold several opaque runs), rings and crescents for the
// effects, and an opaque title picture written as a JPEG.
#include <stdio.h>  // before jpeglib.h, which needs FILE

#include <fontconfig/fontconfig.h>
#include <iconv.h>
#include <jpeglib.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench.h"

namespace bench {

// MakeAssets fills each entry with a file name and a painted picture first. The painted size then
// serves as the size a project picture must have.
Sprite Sprites[SPR_COUNT];
std::string AssetDir;
std::string FontPath;

namespace {

// Channels stay float while shades are blended; Put clamps them to 0..255 and drops the fraction.
struct Rgb {
  float r, g, b;
};

kit::RgbImage Blank(int w, int h) {
  kit::RgbImage im;
  im.width = w;
  im.height = h;
  im.rgb.assign((size_t)w * h * 3, 0);
  return im;
}

// Points outside the picture are dropped, so shapes may hang over an edge. Clamping comes before
// the cast because converting an out-of-range float to uint8_t is undefined in C++.
void Put(kit::RgbImage* im, int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= im->width || y >= im->height) return;
  uint8_t* p = &im->rgb[((size_t)y * im->width + x) * 3];
  p[0] = (uint8_t)(c.r < 0 ? 0 : c.r > 255 ? 255 : c.r);
  p[1] = (uint8_t)(c.g < 0 ? 0 : c.g > 255 ? 255 : c.g);
  p[2] = (uint8_t)(c.b < 0 ? 0 : c.b > 255 ? 255 : c.b);
}

// An ellipse shaded from light (top) to dark (bottom); a ring when inner > 0
// (the part inside inner x the radii stays as it was).
void Ellipse(kit::RgbImage* im, float cx, float cy, float rx, float ry, Rgb top, Rgb bottom,
             float inner = 0) {
  for (int y = 0; y < im->height; y++)
    for (int x = 0; x < im->width; x++) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      // d is the squared distance from the centre in units of the radii, 1 on the outline. That is
      // why inner is squared too: inner 0.7 leaves out d below 0.49.
      float d = dx * dx + dy * dy;
      if (d > 1.0f || d < inner * inner) continue;
      // t runs from 0 at the ellipse's top to 1 at its bottom, whatever part of it lies inside the
      // picture.
      float t = (y + 0.5f - (cy - ry)) / (2 * ry);
      Rgb c = {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
               top.b + (bottom.b - top.b) * t};
      // A darker rim, as hand-drawn sprites have.
      if (d > 0.8f) c = {c.r * 0.5f + 8, c.g * 0.5f + 8, c.b * 0.5f + 8};
      Put(im, x, y, c);
    }
}

// x1 and y1 are exclusive: a box from 20 to 300 is 280 pixels wide.
void Box(kit::RgbImage* im, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) Put(im, x, y, c);
}

// Swaps each pixel of the left half with its partner on the right. Running over the full width
// would swap everything back. With an odd width such as 79, column 39 is its own partner and
// stays.
void Mirror(kit::RgbImage* im) {
  for (int y = 0; y < im->height; y++)
    for (int x = 0; x < im->width / 2; x++) {
      uint8_t* a = &im->rgb[((size_t)y * im->width + x) * 3];
      uint8_t* b = &im->rgb[((size_t)y * im->width + im->width - 1 - x) * 3];
      for (int k = 0; k < 3; k++) {
        uint8_t t = a[k];
        a[k] = b[k];
        b[k] = t;
      }
    }
}

// A fighter facing right; frame moves the arm and the feet.
kit::RgbImage Fighter(int frame, bool left, Rgb top, Rgb bottom) {
  kit::RgbImage im = Blank(100, 100);
  Ellipse(&im, 50, 52, 34, 40, top, bottom);
  // The arm drops 3 pixels per frame, from rows 40..49 in frame 0 to 58..67 in frame 6, and
  // reaches past the body's right edge at x = 84.
  Box(&im, 60, 40 + frame * 3, 92, 50 + frame * 3, {bottom.r, bottom.g, bottom.b});
  Ellipse(&im, 35, 94, 12, 6, bottom, bottom);
  Ellipse(&im, 65, 94 - frame % 3, 12, 6, bottom, bottom);
  Ellipse(&im, 58, 36, 5, 7, {0, 0, 0}, {0, 0, 0});  // eyes: black, so not drawn
  Ellipse(&im, 74, 36, 5, 7, {0, 0, 0}, {0, 0, 0});
  Ellipse(&im, 66, 64, 10, 3, {0, 0, 0}, {0, 0, 0});
  // Mirroring comes last, so a left-facing frame is the finished right-facing one flipped, arm and
  // feet included.
  if (left) Mirror(&im);
  return im;
}

kit::RgbImage Shot(int w, int h, Rgb top, Rgb bottom, bool left) {
  kit::RgbImage im = Blank(w, h);
  Ellipse(&im, w * 0.6f, h / 2.0f, w * 0.38f, h * 0.42f, top, bottom);
  // The body starts at 0.22 w. The first two pieces cover 0.09..0.15 w and 0.16..0.22 w, so they
  // stand clear to its left; the last two fall on the body's own left end.
  for (int i = 0; i < 4; i++)  // a broken tail: short runs
    Ellipse(&im, w * (0.12f + 0.07f * i), h / 2.0f, w * 0.03f, h * 0.2f, bottom, bottom);
  if (left) Mirror(&im);
  return im;
}

kit::RgbImage Crescent(int w, int h, Rgb top, Rgb bottom, bool left) {
  kit::RgbImage im = Blank(w, h);
  Ellipse(&im, w * 0.4f, h / 2.0f, w * 0.45f, h * 0.48f, top, bottom);
  // This second ellipse covers most of the first and leaves its right side. For w = 79 the first
  // ends at x = 67 and the second at 51, so the crescent is about 16 pixels thick at mid-height.
  Ellipse(&im, w * 0.25f, h / 2.0f, w * 0.4f, h * 0.4f, {0, 0, 0}, {0, 0, 0});
  if (left) Mirror(&im);
  return im;
}

kit::RgbImage Blast(bool left) {
  kit::RgbImage im = Blank(90, 55);
  // Each shape fits in the hole of the one before, with black between them: this ring's hole has
  // radii 30.8 x 18.9 around the next ring's 28 x 17, whose own hole of 12.6 x 7.65 surrounds the
  // 8 x 6 core.
  Ellipse(&im, 45, 27.5f, 44, 27, {255, 240, 120}, {230, 90, 20}, 0.7f);
  Ellipse(&im, 45, 27.5f, 28, 17, {255, 255, 200}, {255, 160, 40}, 0.45f);
  Ellipse(&im, 45, 27.5f, 8, 6, {255, 255, 255}, {255, 230, 160});
  if (left) Mirror(&im);
  return im;
}

kit::RgbImage Title() {
  kit::RgbImage im = Blank(320, 240);
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++)
      Put(&im, x, y, {40 + x * 0.5f, 60 + y * 0.6f, 200 - y * 0.4f});
  Ellipse(&im, 100, 140, 60, 70, {250, 180, 200}, {180, 60, 90});
  Ellipse(&im, 220, 140, 60, 70, {170, 250, 170}, {40, 140, 60});
  Box(&im, 20, 20, 300, 60, {250, 250, 240});
  // Twelve blocks 16 wide with gaps of 6; the last spans x 272..287, still inside the pale box
  // that ends at 300.
  for (int i = 0; i < 12; i++) Box(&im, 30 + i * 22, 28, 46 + i * 22, 52, {200, 30, 30});
  return im;
}

bool WriteBmp(const std::string& path, const kit::RgbImage& im) {
  // BMP rows are padded to a multiple of 4 bytes: 79 pixels take 237 bytes, so the stride is 240.
  const int stride = (im.width * 3 + 3) & ~3;
  const uint32_t dataSize = (uint32_t)stride * im.height;
  uint8_t h[54] = {'B', 'M'};
  // Writes the value low byte first, as BMP fields require, whatever the machine's own byte order.
  // Header bytes not set here stay zero, which also means no compression.
  auto put32 = [&](int at, uint32_t v) {
    for (int k = 0; k < 4; k++) h[at + k] = (uint8_t)(v >> (8 * k));
  };
  // The pixels follow 54 header bytes, 14 of file header and 40 of info header. A 79x32 picture
  // has 240 * 32 = 7680 data bytes and a file size of 7734.
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)im.width);
  put32(22, (uint32_t)im.height);  // positive: bottom row first
  h[26] = 1;
  h[28] = 24;
  put32(34, dataSize);
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(h, 1, sizeof h, f) == sizeof h;
  // Starts zeroed, and the loop below touches only the pixel bytes, so the padding at the row's
  // end stays zero.
  std::vector<uint8_t> row((size_t)stride, 0);
  for (int y = im.height - 1; y >= 0 && ok; y--) {
    const uint8_t* s = &im.rgb[(size_t)y * im.width * 3];
    for (int x = 0; x < im.width; x++) {
      // BMP stores blue, green, red, so the first and third bytes trade places.
      row[x * 3] = s[x * 3 + 2];
      row[x * 3 + 1] = s[x * 3 + 1];
      row[x * 3 + 2] = s[x * 3];
    }
    ok = fwrite(row.data(), 1, row.size(), f) == row.size();
  }
  // fclose stands first so that the file is closed even after a failed write; its own result
  // counts because buffered data may only reach the disk then.
  return fclose(f) == 0 && ok;
}

bool WriteJpeg(const std::string& path, const kit::RgbImage& im) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error manager has to be in place before jpeg_create_compress, which may already report
  // through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = (JDIMENSION)im.width;
  c.image_height = (JDIMENSION)im.height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set before; the quality comes after, since
  // the defaults would overwrite it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = (JSAMPROW)&im.rgb[(size_t)c.next_scanline * im.width * 3];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return fclose(f) == 0;
}

std::string FindFont() {
  const char* pinned = getenv("QUORREL_FONT");
  // A pinned path is returned unchecked; MakeAssets tests that it can be read. An empty variable
  // counts as unset.
  if (pinned && *pinned) return pinned;
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pat = FcNameParse((const FcChar8*)"IPAGothic:lang=ja");
  // Both substitutions must run before FcFontMatch, which expects a pattern completed by the
  // configuration and the defaults.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  FcChar8* file = nullptr;
  // file points into match, so the path is copied before match is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = (const char*)file;
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  return path;
}

// A file that cannot be opened gives the same empty result as an empty one; TakeProjectPictures
// rejects both.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> data;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return data;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  fclose(f);
  return data;
}

// The project's own pictures, copied into the asset folder and decoded into
// the RGB that the SDL side starts from; false if any of them is missing.
bool TakeProjectPictures() {
  const std::string dir = std::string(QUORREL_SOURCE_DIR) + "/img/";
  // Decoded pictures wait here until all have passed. If a later one fails, Sprites still holds
  // the painted set, and MakeAssets writes that over any files already copied.
  std::vector<kit::RgbImage> taken;
  for (Sprite& s : Sprites) {
    std::vector<uint8_t> data = ReadAll(dir + s.file);
    std::string why;
    kit::RgbImage im;
    // The decoder is chosen by the JPEG start marker in the data, not by the file's extension.
    bool jpeg = data.size() > 2 && data[0] == 0xFF && data[1] == 0xD8;
    if (data.empty() || !(jpeg ? kit::DecodeJpeg(data.data(), data.size(), &im, &why)
                               : kit::DecodeBmp(data.data(), data.size(), &im, &why)))
      return false;
    if (im.width != s.rgb.width || im.height != s.rgb.height) return false;  // not the game's sizes
    FILE* f = fopen((AssetDir + "/img/" + s.file).c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    if (fclose(f) != 0 || !ok) return false;
    taken.push_back(im);
  }
  for (int i = 0; i < SPR_COUNT; i++) Sprites[i].rgb = taken[(size_t)i];
  return true;
}

}  // namespace

bool ProjectPictures;

std::string ToSjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == (iconv_t)-1) return utf8;
  // CP932 needs at most two bytes per character, so twice the UTF-8 length is ample. iconv lowers
  // outLeft by what it writes: "[1]" gets 10 bytes, leaves 7, and the result is cut to 3.
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = (char*)utf8.data();
  char* o = &out[0];
  size_t inLeft = utf8.size(), outLeft = out.size();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

bool MakeAssets(std::string* why) {
  // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/quorrel-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    *why = "cannot make a temp folder";
    return false;
  }
  AssetDir = tmpl;
  if (mkdir((AssetDir + "/img").c_str(), 0755) != 0) {
    *why = "cannot make " + AssetDir + "/img";
    return false;
  }
  const Rgb pibTop = {255, 200, 220}, pibBottom = {200, 70, 110};
  const Rgb tmbTop = {200, 255, 190}, tmbBottom = {50, 150, 70};
  auto name = [](const char* stem, int n) {
    char buf[32];
    snprintf(buf, sizeof buf, "%s_%03d.bmp", stem, n);
    return std::string(buf);
  };
  Sprites[SPR_TITLE].file = "zorp.jpg";
  Sprites[SPR_TITLE].rgb = Title();
  for (int i = 0; i < 14; i++) {
    // Right-facing frames are numbered 000..006 and left-facing ones 100..106: i = 9 gives 102,
    // which is frame 2 mirrored.
    int n = i < 7 ? i : 100 + i - 7;
    Sprites[SPR_PIB + i].file = name("pib", n);
    Sprites[SPR_PIB + i].rgb = Fighter(i % 7, i >= 7, pibTop, pibBottom);
    Sprites[SPR_TMB + i].file = name("tmb", n);
    Sprites[SPR_TMB + i].rgb = Fighter(i % 7, i >= 7, tmbTop, tmbBottom);
  }
  for (int i = 0; i < 6; i++) Sprites[SPR_PBX + i].file = name("pbx", i);
  for (int i = 0; i < 5; i++) Sprites[SPR_TMX + i].file = name("tmx", i);
  // The sizes here and below must equal those of the project's files: one mismatch makes
  // TakeProjectPictures refuse the whole set.
  Sprites[SPR_PBX + 0].rgb = Shot(32, 32, {255, 255, 255}, {255, 120, 200}, false);
  Sprites[SPR_PBX + 1].rgb = Crescent(79, 32, {255, 255, 255}, {120, 200, 255}, false);
  Sprites[SPR_PBX + 2].rgb = Crescent(79, 32, {255, 255, 255}, {120, 200, 255}, true);
  Sprites[SPR_PBX + 3].rgb = Crescent(60, 32, {255, 250, 200}, {255, 170, 60}, false);
  Sprites[SPR_PBX + 4].rgb = Crescent(60, 32, {255, 250, 200}, {255, 170, 60}, true);
  Sprites[SPR_PBX + 5].rgb = Shot(32, 32, {255, 230, 255}, {200, 100, 255}, false);
  Sprites[SPR_TMX + 0].rgb = Blast(false);
  Sprites[SPR_TMX + 1].rgb = Blast(true);
  Sprites[SPR_TMX + 2].rgb = Shot(70, 25, {230, 255, 200}, {60, 200, 90}, false);
  Sprites[SPR_TMX + 3].rgb = Shot(70, 25, {230, 255, 200}, {60, 200, 90}, true);
  Sprites[SPR_TMX + 4].rgb = Shot(70, 25, {255, 255, 180}, {120, 220, 60}, false);

  for (Sprite& s : Sprites) s.gamePath = "img\\" + s.file;
  // Being set is enough for the variable to count, whatever its value. The names and painted sizes
  // must be complete by now, since TakeProjectPictures reads both.
  ProjectPictures = !getenv("QUORREL_BENCH_PAINTED") && TakeProjectPictures();
  for (Sprite& s : Sprites) {
    if (ProjectPictures) continue;  // already in place
    std::string path = AssetDir + "/img/" + s.file;
    // The length test keeps size() - 4 from wrapping round on a short name.
    bool ok = s.file.size() > 4 && s.file.compare(s.file.size() - 4, 4, ".jpg") == 0
                  ? WriteJpeg(path, s.rgb)
                  : WriteBmp(path, s.rgb);
    if (!ok) {
      *why = "cannot write " + path;
      return false;
    }
  }
  FontPath = FindFont();
  if (FontPath.empty() || access(FontPath.c_str(), R_OK) != 0) {
    *why = "no IPAGothic font found (fonts-ipafont-gothic)";
    return false;
  }
  return true;
}

void RemoveAssets() {
  // Without this, an empty AssetDir would turn the paths below into ones at the file system's
  // root.
  if (AssetDir.empty()) return;
  for (const Sprite& s : Sprites) unlink((AssetDir + "/img/" + s.file).c_str());
  // rmdir removes only empty folders, so the pictures go before img, and img and the log before
  // the folder itself.
  rmdir((AssetDir + "/img").c_str());
  unlink((AssetDir + "/AppLog.txt").c_str());
  rmdir(AssetDir.c_str());
}

}  // namespace bench
