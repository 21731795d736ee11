// images.cpp -- LoadImageFile and the image table
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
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

// The file being decoded. Its memory is kept from one load to the next, as
// the game loads its pictures one after another: each file lands in pages
// that are already there instead of fresh ones, which cost a fault apiece.
// After a file larger than FILE_KEEP_BYTES the memory is given back.
static uint8_t* FileData;
static size_t FileRoom;
static const size_t FILE_KEEP_BYTES = 1u << 20;

static void FreeFileData() {
  free(FileData);
  FileData = nullptr;
  FileRoom = 0;
}

void FreeImages() {
  Images.clear();
  FreeFileData();
}

// Room for need bytes in FileData, keeping what is there.
static bool MakeRoom(size_t need) {
  if (need <= FileRoom) return true;
  size_t room = FileRoom * 2 > need ? FileRoom * 2 : need;
  void* p = realloc(FileData, room);
  if (!p) return false;
  FileData = (uint8_t*)p;
  FileRoom = room;
  return true;
}

// Reads a whole file into FileData, refusing anything larger than
// MAX_FILE_BYTES. The size the file reports only sizes the first read, so
// that a picture comes in one read; the reads themselves decide where the
// file ends.
static bool ReadFile(const char* path, size_t* size, std::string* why) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *why = strerror(errno);
    return false;
  }
  size_t have = 0;
  size_t want = 65536;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    want = (uint64_t)st.st_size < MAX_FILE_BYTES ? (size_t)st.st_size + 1 : MAX_FILE_BYTES + 1;
  for (;;) {
    if (!MakeRoom(have + want)) {
      close(fd);
      *why = "out of memory";
      return false;
    }
    ssize_t n;
    do n = read(fd, FileData + have, want);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      close(fd);
      *why = "read error";
      return false;
    }
    have += (size_t)n;
    if (have > MAX_FILE_BYTES) {
      close(fd);
      *why = "file larger than 64 MiB";
      return false;
    }
    if (n == 0) break;
    want = 65536;
  }
  close(fd);
  *size = have;
  return true;
}

// Bit i of the result is set when pixel i of the n (at most 64) pixels at p
// is not black; SSE2 compares eight pixels at a time.
static uint64_t OpaqueBits(const uint16_t* p, int n) {
  uint64_t bits = 0;
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= n; i += 8) {
    __m128i black = _mm_cmpeq_epi16(_mm_loadu_si128((const __m128i*)(p + i)), zero);
    unsigned m = (unsigned)_mm_movemask_epi8(_mm_packs_epi16(black, black)) & 0xFF;
    bits |= (uint64_t)(~m & 0xFF) << i;
  }
#endif
  for (; i < n; i++)
    if (p[i]) bits |= 1ull << i;
  return bits;
}

// Written field by field: a span put together on the stack and copied in
// whole costs a stalled load per span.
static void AddSpan(Image* img, int start, int end) {
  img->spans.emplace_back();
  img->spans.back().x = (uint16_t)start;
  img->spans.back().length = (uint16_t)(end - start);
}

// Records each row's runs of pixels that are not black, 64 pixels at a time:
// a run's start is the next set bit of the row's mask and its end the next
// clear one. Runs are at most 65535 pixels long; a wider picture keeps no
// runs and is drawn pixel by pixel.
static void FindSpans(Image* img) {
  img->spans.clear();
  img->rowSpans.clear();
  if (img->width <= 0 || img->width > 0xFFFF) return;
  const int w = img->width;
  img->rowSpans.reserve((size_t)img->height + 1);
  for (int y = 0; y < img->height; y++) {
    img->rowSpans.push_back((uint32_t)img->spans.size());
    const uint16_t* row = img->pixels.data() + (size_t)y * w;
    int start = -1;  // where the run being measured began; -1 between runs
    for (int base = 0; base < w; base += 64) {
      int n = w - base < 64 ? w - base : 64;
      uint64_t opaque = OpaqueBits(row + base, n);
      uint64_t black = ~opaque & (n == 64 ? ~0ull : (1ull << n) - 1);
      int i = 0;
      for (;;) {
        uint64_t next = (start < 0 ? opaque : black) & (~0ull << i);
        if (!next) break;
        i = __builtin_ctzll(next);
        if (start < 0) {
          start = base + i;
        } else {
          AddSpan(img, start, base + i);
          start = -1;
        }
      }
    }
    if (start >= 0) AddSpan(img, start, w);
  }
  img->rowSpans.push_back((uint32_t)img->spans.size());
}


// Adds a picture in the screen format, finding its runs; its handle.
static int AddImage(std::unique_ptr<Image> img) {
  FindSpans(img.get());
  Images.push_back(std::move(img));
  return (int)Images.size();
}

// Converted to the screen format once, here.
int AddImageRgb(const RgbImage& rgb) {
  auto img = std::make_unique<Image>();
  img->width = rgb.width;
  img->height = rgb.height;
  img->pixels.resize((size_t)rgb.width * rgb.height);
  ConvertRgb(rgb.rgb.data(), img->pixels.data(), img->pixels.size());
  return AddImage(std::move(img));
}

// Decodes the size bytes in FileData by what they start with, straight into
// the screen format: pictures are converted once, here.
static bool DecodeFile(size_t size, Image* img, std::string* why) {
  const uint8_t* data = FileData;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmpImage(data, size, img, why);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return DecodeJpegImage(data, size, img, why);
  *why = "neither a BMP nor a JPEG file";
  return false;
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

  size_t size = 0;
  std::string why;
  auto img = std::make_unique<Image>();
  bool ok = ReadFile(p.c_str(), &size, &why) && DecodeFile(size, img.get(), &why);
  if (FileRoom > FILE_KEEP_BYTES) FreeFileData();
  if (!ok) {
    Log("image: cannot load %s: %s", p.c_str(), why.c_str());
    return -1;
  }
  int width = img->width, height = img->height;
  int handle = AddImage(std::move(img));
  Log("image: loaded %s (%dx%d)", p.c_str(), width, height);
  return handle;
}
