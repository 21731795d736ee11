// bmp.cpp -- the BMP decoder: Windows and OS/2 bitmaps to 8-bit RGB or the screen format
//
// Handles the file header followed by a 12-byte core header or a 40, 56, 108
// or 124-byte info header; 1, 4 and 8-bit palettised pictures, 16, 24 and
// 32-bit direct colour; uncompressed, bit-field, RLE8 and RLE4 pixel data;
// bottom-up and top-down rows.
//
// Every size is checked against the bytes actually present before it is used,
// and the output is allocated only once the dimensions are known to be within
// MAX_IMAGE_SIDE and MAX_IMAGE_PIXELS. Choices for damaged files:
// - a palette index past the end of the palette rejects the file;
// - uncompressed data must cover every row; only the padding after the last
//   row may be missing (some writers leave it out);
// - RLE data must end with its end-of-bitmap code; a run or a move that
//   leaves the (padded) row or the picture rejects the file; pixels the
//   stream never writes stay black.
#include <string.h>

#include "kit_internal.h"

namespace kit {

static const uint32_t BI_RGB = 0;
static const uint32_t BI_RLE8 = 1;
static const uint32_t BI_RLE4 = 2;
static const uint32_t BI_BITFIELDS = 3;

static const size_t FILE_HEADER_SIZE = 14;

static uint16_t Get16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
static uint32_t Get32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// One colour channel of a bit-field pixel: where it sits and how wide it is.
struct Channel {
  uint32_t mask;
  int shift;
  int bits;
};

// Splits a mask into shift and width; false unless its bits are contiguous.
// A zero mask is allowed and gives a channel that is always 0.
static bool MakeChannel(uint32_t mask, Channel* c) {
  c->mask = mask;
  c->shift = 0;
  c->bits = 0;
  if (!mask) return true;
  while (!(mask & 1)) {
    mask >>= 1;
    c->shift++;
  }
  while (mask & 1) {
    mask >>= 1;
    c->bits++;
  }
  return mask == 0;
}

// Scales a channel to 0..255 so that its largest value becomes 255.
static uint8_t ChannelValue(const Channel& c, uint32_t px) {
  if (!c.bits) return 0;
  uint64_t v = (px & c.mask) >> c.shift;
  if (c.bits >= 8) return (uint8_t)(v >> (c.bits - 8));
  uint64_t max = (1u << c.bits) - 1;
  return (uint8_t)((v * 255 + max / 2) / max);
}

struct BmpInfo {
  int width = 0;
  int height = 0;             // always positive; topDown says the row order
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = 0;
  uint8_t palette[256][3];    // RGB
  int paletteSize = 0;
  Channel chan[3];            // R, G, B of 16 and 32-bit pixels
};

static bool Fail(std::string* why, const char* reason) {
  *why = reason;
  return false;
}

// Where the pixels go, top row first: 8-bit RGB, three bytes a pixel, or the
// screen format. Exactly one of the two is set.
struct PixelOut {
  uint8_t* rgb = nullptr;
  uint16_t* screen = nullptr;
};

static void Put(const PixelOut& t, size_t i, const uint8_t rgb[3]) {
  if (t.rgb)
    memcpy(t.rgb + i * 3, rgb, 3);
  else
    t.screen[i] = Pack565(rgb[0], rgb[1], rgb[2]);
}

// The pixel in row-major order (top row first) at (x, y) of the stream's row
// numbering, which runs bottom-up unless the picture is top-down.
static size_t PixelAt(const BmpInfo& bi, int x, int fileRow) {
  int y = bi.topDown ? fileRow : bi.height - 1 - fileRow;
  return (size_t)y * bi.width + x;
}

static bool PutIndex(const BmpInfo& bi, const PixelOut& t, int x, int fileRow, int index, std::string* why) {
  if (index >= bi.paletteSize) return Fail(why, "palette index out of range");
  Put(t, PixelAt(bi, x, fileRow), bi.palette[index]);
  return true;
}

static bool IsRle(const BmpInfo& bi) { return bi.compression == BI_RLE8 || bi.compression == BI_RLE4; }

// Rows are padded to 4 bytes. The caller has checked that the data covers
// every row but the last one's padding.
static size_t RowStride(const BmpInfo& bi) { return ((size_t)bi.width * bi.bpp + 31) / 32 * 4; }
static size_t UncompressedNeed(const BmpInfo& bi) {
  return RowStride(bi) * (size_t)(bi.height - 1) + ((size_t)bi.width * bi.bpp + 7) / 8;
}

// Row by row, the row's place in the output worked out once; 24-bit rows
// (what most tools write) go to the screen format in one conversion.
static bool DecodeUncompressed(const BmpInfo& bi, const uint8_t* pix, const PixelOut& t, std::string* why) {
  size_t stride = RowStride(bi);
  for (int r = 0; r < bi.height; r++) {
    const uint8_t* row = pix + stride * (size_t)r;
    size_t at = PixelAt(bi, 0, r);
    if (bi.bpp == 24 && t.screen) {
      ConvertBgr(row, t.screen + at, (size_t)bi.width);
      continue;
    }
    for (int x = 0; x < bi.width; x++) {
      if (bi.bpp <= 8) {
        int index;
        if (bi.bpp == 8)
          index = row[x];
        else if (bi.bpp == 4)
          index = (row[x / 2] >> (x & 1 ? 0 : 4)) & 0x0F;
        else
          index = (row[x / 8] >> (7 - (x & 7))) & 1;
        if (!PutIndex(bi, t, x, r, index, why)) return false;
        continue;
      }
      uint8_t c[3];
      if (bi.bpp == 24) {
        const uint8_t* s = row + (size_t)x * 3;
        c[0] = s[2];
        c[1] = s[1];
        c[2] = s[0];
      } else {
        uint32_t px = bi.bpp == 16 ? Get16(row + (size_t)x * 2) : Get32(row + (size_t)x * 4);
        for (int k = 0; k < 3; k++) c[k] = ChannelValue(bi.chan[k], px);
      }
      Put(t, at + (size_t)x, c);
    }
  }
  return true;
}

// RLE8 and RLE4: pairs of (count, value), or an escape (0, code): 0 ends the
// row, 1 ends the picture, 2 moves by the next two bytes, 3..255 starts an
// absolute run of that many pixels padded to an even number of bytes.
// Some writers encode each row out to its padded width (ImageMagick does), so
// a run may reach into the row's padding, whose pixels are dropped; a run or
// move past the padded width is refused.
static bool DecodeRle(const BmpInfo& bi, const uint8_t* p, size_t avail, const PixelOut& t, std::string* why) {
  bool four = bi.compression == BI_RLE4;
  int rowLimit = (int)(RowStride(bi) * 8 / (size_t)bi.bpp);
  int x = 0, y = 0;  // y counts rows from the bottom, in stream order
  size_t i = 0;
  for (;;) {
    if (avail - i < 2) return Fail(why, "RLE data truncated before its end");
    int count = p[i], value = p[i + 1];
    i += 2;
    if (count > 0) {
      if (y >= bi.height) return Fail(why, "RLE data past the end of the image");
      if (count > rowLimit - x) return Fail(why, "RLE run past the end of a row");
      for (int k = 0; k < count; k++, x++) {
        int index = four ? (k & 1 ? value & 0x0F : value >> 4) : value;
        if (x < bi.width && !PutIndex(bi, t, x, y, index, why)) return false;
      }
      continue;
    }
    if (value == 0) {
      x = 0;
      if (++y > bi.height) return Fail(why, "RLE data past the end of the image");
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (avail - i < 2) return Fail(why, "RLE data truncated before its end");
      x += p[i];
      y += p[i + 1];
      i += 2;
      if (x > rowLimit) return Fail(why, "RLE move past the end of a row");
      if (y > bi.height) return Fail(why, "RLE data past the end of the image");
    } else {
      int n = value;
      size_t bytes = four ? ((size_t)n + 1) / 2 : (size_t)n;
      size_t padded = (bytes + 1) & ~(size_t)1;
      if (avail - i < padded) return Fail(why, "RLE data truncated before its end");
      if (y >= bi.height) return Fail(why, "RLE data past the end of the image");
      if (n > rowLimit - x) return Fail(why, "RLE run past the end of a row");
      for (int k = 0; k < n; k++, x++) {
        int index = four ? (k & 1 ? p[i + k / 2] & 0x0F : p[i + k / 2] >> 4) : p[i + k];
        if (x < bi.width && !PutIndex(bi, t, x, y, index, why)) return false;
      }
      i += padded;
    }
  }
}

// Reads and checks the headers and the palette; *pix and *avail get the pixel data.
static bool ReadHeaders(const uint8_t* data, size_t size, BmpInfo* info, const uint8_t** pix, size_t* avail,
                        std::string* why) {
  BmpInfo& bi = *info;
  if (size < FILE_HEADER_SIZE + 4) return Fail(why, "truncated BMP header");
  if (data[0] != 'B' || data[1] != 'M') return Fail(why, "not a BMP file");
  uint32_t offBits = Get32(data + 10);
  uint32_t hdrSize = Get32(data + 14);
  if (hdrSize != 12 && hdrSize != 40 && hdrSize != 56 && hdrSize != 108 && hdrSize != 124)
    return Fail(why, "unsupported BMP header size");
  if (size < FILE_HEADER_SIZE + hdrSize) return Fail(why, "truncated BMP header");
  const uint8_t* h = data + FILE_HEADER_SIZE;

  int64_t width, height;
  uint32_t colorsUsed = 0;
  size_t entrySize = 4;
  if (hdrSize == 12) {
    width = Get16(h + 4);
    height = Get16(h + 6);
    bi.bpp = Get16(h + 10);
    entrySize = 3;
  } else {
    width = (int32_t)Get32(h + 4);
    height = (int32_t)Get32(h + 8);
    bi.bpp = Get16(h + 14);
    bi.compression = Get32(h + 16);
    colorsUsed = Get32(h + 32);
  }

  // Dimensions, before anything is allocated.
  if (width == 0) return Fail(why, "BMP width 0");
  if (width < 0) return Fail(why, "negative BMP width");
  if (height == 0) return Fail(why, "BMP height 0");
  bi.topDown = height < 0;
  if (height < 0) height = -height;
  if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE || width * height > MAX_IMAGE_PIXELS)
    return Fail(why, "BMP image too large");
  bi.width = (int)width;
  bi.height = (int)height;

  int bpp = bi.bpp;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Fail(why, "unsupported BMP bit depth");
  uint32_t comp = bi.compression;
  if (comp != BI_RGB && comp != BI_RLE8 && comp != BI_RLE4 && comp != BI_BITFIELDS)
    return Fail(why, "unsupported BMP compression");
  if ((comp == BI_RLE8 && bpp != 8) || (comp == BI_RLE4 && bpp != 4) ||
      (comp == BI_BITFIELDS && bpp != 16 && bpp != 32))
    return Fail(why, "BMP compression does not suit its bit depth");
  if ((comp == BI_RLE8 || comp == BI_RLE4) && bi.topDown) return Fail(why, "top-down RLE BMP");

  // Bit fields: inside the larger headers, or three masks after a 40-byte one.
  size_t tableStart = FILE_HEADER_SIZE + hdrSize;
  uint32_t masks[3] = {0, 0, 0};
  if (comp == BI_BITFIELDS) {
    const uint8_t* m = h + 40;
    if (hdrSize == 40) {
      if (size < tableStart + 12) return Fail(why, "truncated BMP bit masks");
      m = data + tableStart;
      tableStart += 12;
    }
    for (int c = 0; c < 3; c++) masks[c] = Get32(m + 4 * c);
    if (bpp == 16 && (masks[0] | masks[1] | masks[2]) > 0xFFFF) return Fail(why, "bad BMP bit masks");
  } else if (bpp == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bpp == 32) {
    masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
  }
  for (int c = 0; c < 3; c++)
    if (!MakeChannel(masks[c], &bi.chan[c])) return Fail(why, "bad BMP bit masks");

  // The pixels start at bfOffBits, which must lie past the headers and inside the file.
  if (offBits < tableStart || offBits >= size) return Fail(why, "bad BMP pixel data offset");

  // The palette ends where the pixels begin; an index past what is there is refused.
  if (bpp <= 8) {
    size_t count = (size_t)1 << bpp;
    if (colorsUsed && colorsUsed < count) count = colorsUsed;
    size_t room = (offBits - tableStart) / entrySize;
    if (count > room) count = room;
    for (size_t k = 0; k < count; k++) {
      const uint8_t* e = data + tableStart + k * entrySize;
      bi.palette[k][0] = e[2];
      bi.palette[k][1] = e[1];
      bi.palette[k][2] = e[0];
    }
    bi.paletteSize = (int)count;
  }

  *pix = data + offBits;
  *avail = size - offBits;
  if (!IsRle(bi) && *avail < UncompressedNeed(bi)) return Fail(why, "BMP pixel data truncated");
  return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, RgbImage* out, std::string* why) {
  out->width = out->height = 0;
  out->rgb.clear();
  BmpInfo bi;
  const uint8_t* pix;
  size_t avail;
  if (!ReadHeaders(data, size, &bi, &pix, &avail, why)) return false;
  out->rgb.assign((size_t)bi.width * bi.height * 3, 0);
  PixelOut t;
  t.rgb = out->rgb.data();
  bool ok = IsRle(bi) ? DecodeRle(bi, pix, avail, t, why) : DecodeUncompressed(bi, pix, t, why);
  if (!ok) {
    out->rgb.clear();
    return false;
  }
  out->width = bi.width;
  out->height = bi.height;
  return true;
}

bool DecodeBmpImage(const uint8_t* data, size_t size, Image* out, std::string* why) {
  out->width = out->height = 0;
  out->pixels.clear();
  BmpInfo bi;
  const uint8_t* pix;
  size_t avail;
  if (!ReadHeaders(data, size, &bi, &pix, &avail, why)) return false;
  out->pixels.assign((size_t)bi.width * bi.height, 0);
  PixelOut t;
  t.screen = out->pixels.data();
  bool ok = IsRle(bi) ? DecodeRle(bi, pix, avail, t, why) : DecodeUncompressed(bi, pix, t, why);
  if (!ok) {
    out->pixels.clear();
    return false;
  }
  out->width = bi.width;
  out->height = bi.height;
  return true;
}

}  // namespace kit
