// images.cpp -- LoadImageFile and the image table
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "kit.h"
#include "kit_internal.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KIT_X86 1
#endif

namespace kit {

// Handles are index + 1 into this table, so 0 and -1 are never valid.
static std::vector<std::unique_ptr<Image>> Images;

const Image* FindImage(int handle) {
  if (handle < 1 || (size_t)handle > Images.size()) return nullptr;
  return Images[(size_t)handle - 1].get();
}

void FreeImages() { Images.clear(); }

// Reads a whole file, refusing anything larger than MAX_FILE_BYTES. The
// size the file reports only sizes the first read, so that a picture comes
// in one read; the reads themselves decide where the file ends.
static bool ReadFile(const char* path, std::vector<uint8_t>* data, std::string* why) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *why = strerror(errno);
    return false;
  }
  data->clear();
  size_t want = 65536;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    want = (uint64_t)st.st_size < MAX_FILE_BYTES ? (size_t)st.st_size + 1 : MAX_FILE_BYTES + 1;
  for (;;) {
    size_t have = data->size();
    data->resize(have + want);
    ssize_t n;
    do n = read(fd, data->data() + have, want);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      close(fd);
      *why = "read error";
      return false;
    }
    data->resize(have + (size_t)n);
    if (data->size() > MAX_FILE_BYTES) {
      close(fd);
      *why = "file larger than 64 MiB";
      return false;
    }
    if (n == 0) break;
    want = 65536;
  }
  close(fd);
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

static void ConvertPlain(const uint8_t* s, uint16_t* d, size_t n) {
  for (size_t i = 0; i < n; i++, s += 3) d[i] = Pack565(s[0], s[1], s[2]);
}

#ifdef KIT_X86
// Eight pixels (24 bytes, read as two overlapping 16-byte loads) at a time:
// SSSE3's byte shuffle spreads red, green and blue into 16-bit lanes, where
// they are packed as Pack565 packs them.
__attribute__((target("ssse3"))) static void ConvertSsse3(const uint8_t* s, uint16_t* d, size_t n) {
  const __m128i r0 = _mm_setr_epi8(0, -1, 3, -1, 6, -1, 9, -1, 12, -1, 15, -1, -1, -1, -1, -1);
  const __m128i g0 = _mm_setr_epi8(1, -1, 4, -1, 7, -1, 10, -1, 13, -1, -1, -1, -1, -1, -1, -1);
  const __m128i b0 = _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, 14, -1, -1, -1, -1, -1, -1, -1);
  const __m128i r1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 10, -1, 13, -1);
  const __m128i g1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 8, -1, 11, -1, 14, -1);
  const __m128i b1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 9, -1, 12, -1, 15, -1);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint8_t* p = s + 3 * i;
    __m128i lo = _mm_loadu_si128((const __m128i*)p);
    __m128i hi = _mm_loadu_si128((const __m128i*)(p + 8));
    __m128i r = _mm_or_si128(_mm_shuffle_epi8(lo, r0), _mm_shuffle_epi8(hi, r1));
    __m128i g = _mm_or_si128(_mm_shuffle_epi8(lo, g0), _mm_shuffle_epi8(hi, g1));
    __m128i b = _mm_or_si128(_mm_shuffle_epi8(lo, b0), _mm_shuffle_epi8(hi, b1));
    __m128i px = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(r, _mm_set1_epi16(0xF8)), 8),
                              _mm_or_si128(_mm_slli_epi16(_mm_and_si128(g, _mm_set1_epi16(0xFC)), 3),
                                           _mm_srli_epi16(b, 3)));
    _mm_storeu_si128((__m128i*)(d + i), px);
  }
  ConvertPlain(s + 3 * i, d + i, n - i);
}
#endif

// Every processor converts alike; those with SSSE3 eight pixels at a time.
static void ConvertRgb(const uint8_t* s, uint16_t* d, size_t n) {
#ifdef KIT_X86
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) {
    ConvertSsse3(s, d, n);
    return;
  }
#endif
  ConvertPlain(s, d, n);
}

// Converted to the screen format once, here.
int AddImageRgb(const RgbImage& rgb) {
  auto img = std::make_unique<Image>();
  img->width = rgb.width;
  img->height = rgb.height;
  img->pixels.resize((size_t)rgb.width * rgb.height);
  ConvertRgb(rgb.rgb.data(), img->pixels.data(), img->pixels.size());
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
