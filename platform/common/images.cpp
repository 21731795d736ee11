// images.cpp -- LoadImageFile and the image table
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <memory>

#include "kit.h"
#include "kit_internal.h"

namespace kit {

// Handles are index + 1 into this table, so 0 and -1 are never valid.
static std::vector<std::unique_ptr<Image>> Images;

const Image* FindImage(int handle) {
  if (handle < 1 || (size_t)handle > Images.size()) return nullptr;
  return Images[(size_t)handle - 1].get();
}

void FreeImages() { Images.clear(); }

// Reads a whole file, refusing anything larger than MAX_FILE_BYTES.
static bool ReadFile(const char* path, std::vector<uint8_t>* data, std::string* why) {
  FILE* f = fopen(path, "rb");
  if (!f) {
    *why = strerror(errno);
    return false;
  }
  data->clear();
  uint8_t chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (data->size() + n > MAX_FILE_BYTES) {
      fclose(f);
      *why = "file larger than 64 MiB";
      return false;
    }
    data->insert(data->end(), chunk, chunk + n);
  }
  bool bad = ferror(f);
  fclose(f);
  if (bad) {
    *why = "read error";
    return false;
  }
  return true;
}

// True when one of the four 16-bit pixels in v is 0.
static inline bool HasBlack(uint64_t v) {
  return ((v - 0x0001000100010001ull) & ~v & 0x8000800080008000ull) != 0;
}

// Records each row's runs of pixels that are not black, stepping four pixels
// at a time through long runs. Runs are at most 65535 pixels long; a wider
// picture keeps no runs and is drawn pixel by pixel.
static void FindSpans(Image* img) {
  img->spans.clear();
  img->rowSpans.clear();
  if (img->width <= 0 || img->width > 0xFFFF) return;
  const int w = img->width;
  img->rowSpans.reserve((size_t)img->height + 1);
  for (int y = 0; y < img->height; y++) {
    img->rowSpans.push_back((uint32_t)img->spans.size());
    const uint16_t* row = img->pixels.data() + (size_t)y * w;
    int x = 0;
    while (x < w) {
      uint64_t v;
      while (x + 4 <= w && (memcpy(&v, row + x, 8), v == 0)) x += 4;
      while (x < w && row[x] == 0) x++;
      int start = x;
      while (x + 4 <= w && (memcpy(&v, row + x, 8), !HasBlack(v))) x += 4;
      while (x < w && row[x] != 0) x++;
      if (x > start) img->spans.push_back(ImageSpan{(uint16_t)start, (uint16_t)(x - start)});
    }
  }
  img->rowSpans.push_back((uint32_t)img->spans.size());
}

// Converted to the screen format once, here.
int AddImageRgb(const RgbImage& rgb) {
  auto img = std::make_unique<Image>();
  img->width = rgb.width;
  img->height = rgb.height;
  img->pixels.resize((size_t)rgb.width * rgb.height);
  const uint8_t* s = rgb.rgb.data();
  for (uint16_t& px : img->pixels) {
    px = Pack565(s[0], s[1], s[2]);
    s += 3;
  }
  FindSpans(img.get());
  Images.push_back(std::move(img));
  return (int)Images.size();
}

}  // namespace kit

using namespace kit;

int LoadImageFile(const char* path) {
  Trace("LoadImageFile");
  if (!path || !*path) {
    Log("image: empty path");
    return -1;
  }
  // The game writes Windows paths ("img\pib_000.bmp"); only the separators
  // change. The path is used as given otherwise, relative to the working directory.
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';

  std::vector<uint8_t> data;
  std::string why;
  if (!ReadFile(p.c_str(), &data, &why)) {
    Log("image: cannot load %s: %s", p.c_str(), why.c_str());
    return -1;
  }
  RgbImage rgb;
  bool ok;
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M')
    ok = DecodeBmp(data.data(), data.size(), &rgb, &why);
  else if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    ok = DecodeJpeg(data.data(), data.size(), &rgb, &why);
  else {
    ok = false;
    why = "neither a BMP nor a JPEG file";
  }
  if (!ok) {
    Log("image: cannot load %s: %s", p.c_str(), why.c_str());
    return -1;
  }
  int handle = AddImageRgb(rgb);
  Log("image: loaded %s (%dx%d)", p.c_str(), rgb.width, rgb.height);
  return handle;
}
