// image_fixtures.h -- small BMP and JPEG files made by the tests themselves
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <jpeglib.h>

typedef std::vector<uint8_t> Bytes;

// What goes into a BMP's headers. Everything else follows from the data.
struct BmpLayout {
  int headerSize = 40;           // 12 (core), 40, 56, 108 or 124
  int32_t width = 0;
  int32_t height = 0;            // as stored: negative for top-down rows
  int bpp = 24;
  uint32_t compression = 0;      // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> palette; // 0xRRGGBB, written as 3 bytes (core) or 4
  uint32_t masks[4] = {0, 0, 0, 0};  // R, G, B, A: used for bit fields
  size_t gap = 0;                // junk bytes between the tables and the pixels
};

inline void Put16(Bytes* b, size_t at, uint32_t v) {
  (*b)[at] = (uint8_t)v;
  (*b)[at + 1] = (uint8_t)(v >> 8);
}
inline void Put32(Bytes* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) (*b)[at + i] = (uint8_t)(v >> (8 * i));
}

// The whole file: file header, info header, masks, palette, gap, pixels.
inline Bytes WriteBmp(const BmpLayout& s, const Bytes& pixels) {
  bool core = s.headerSize == 12;
  size_t maskBytes = s.compression == 3 && s.headerSize == 40 ? 12 : 0;
  size_t entry = core ? 3 : 4;
  size_t off = 14 + s.headerSize + maskBytes + s.palette.size() * entry + s.gap;
  Bytes b(off + pixels.size(), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(&b, 2, (uint32_t)b.size());
  Put32(&b, 10, (uint32_t)off);
  Put32(&b, 14, (uint32_t)s.headerSize);
  if (core) {
    Put16(&b, 18, (uint32_t)s.width);
    Put16(&b, 20, (uint32_t)s.height);
    Put16(&b, 22, 1);
    Put16(&b, 24, (uint32_t)s.bpp);
  } else {
    Put32(&b, 18, (uint32_t)s.width);
    Put32(&b, 22, (uint32_t)s.height);
    Put16(&b, 26, 1);
    Put16(&b, 28, (uint32_t)s.bpp);
    Put32(&b, 30, s.compression);
    Put32(&b, 34, (uint32_t)pixels.size());
    Put32(&b, 38, 2835);  // 72 dpi
    Put32(&b, 42, 2835);
    Put32(&b, 46, s.colorsUsed);
    if (s.headerSize >= 56)
      for (int i = 0; i < 4; i++) Put32(&b, 54 + 4 * i, s.masks[i]);
    if (s.headerSize >= 108) Put32(&b, 70, 0x73524742);  // 'sRGB'
  }
  size_t at = 14 + s.headerSize;
  if (maskBytes) {
    for (int i = 0; i < 3; i++) Put32(&b, at + 4 * i, s.masks[i]);
    at += maskBytes;
  }
  for (uint32_t c : s.palette) {
    b[at] = (uint8_t)c;  // blue, green, red
    b[at + 1] = (uint8_t)(c >> 8);
    b[at + 2] = (uint8_t)(c >> 16);
    at += entry;
  }
  for (size_t i = 0; i < s.gap; i++) b[at++] = (uint8_t)(0xC3 ^ i);
  for (uint8_t v : pixels) b[at++] = v;
  return b;
}

// Uncompressed pixel rows from values given top row first: indices for 1, 4
// and 8 bits (most significant bits first), little-endian words otherwise.
// Rows are stored bottom-up unless topDown, each padded to 4 bytes with junk
// (so that reading padding as pixels shows).
inline Bytes PackRows(const std::vector<uint32_t>& values, int w, int h, int bpp, bool topDown) {
  size_t stride = ((size_t)w * bpp + 31) / 32 * 4;
  Bytes out;
  for (int r = 0; r < h; r++) {
    int y = topDown ? r : h - 1 - r;
    Bytes row(stride, 0);
    for (int x = 0; x < w; x++) {
      uint32_t v = values[(size_t)y * w + x];
      if (bpp < 8) {
        size_t bit = (size_t)x * bpp;
        row[bit / 8] |= (uint8_t)(v << (8 - bpp - bit % 8));
      } else {
        for (int k = 0; k < bpp / 8; k++) row[(size_t)x * (bpp / 8) + k] = (uint8_t)(v >> (8 * k));
      }
    }
    size_t used = ((size_t)w * bpp + 7) / 8;
    if (bpp < 8 && ((size_t)w * bpp) % 8) {
      // the unused low bits of the last byte are junk too
      row[used - 1] |= (uint8_t)(0xFF >> ((size_t)w * bpp % 8));
    }
    for (size_t i = used; i < stride; i++) row[i] = 0xEE;
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A plain 24-bit file (40-byte header, rows bottom-up) of 0xRRGGBB values given top row first.
inline Bytes Bmp24(int w, int h, const std::vector<uint32_t>& rgb) {
  BmpLayout s;
  s.width = w;
  s.height = h;
  return WriteBmp(s, PackRows(rgb, w, h, 24, false));
}

// How a JPEG is coded where it differs from libjpeg's defaults (baseline,
// Huffman coded, JFIF header, colour sampled 4:2:0).
struct JpegCoding {
  int hSamp = 0, vSamp = 0;       // the first component's sampling; 0: the default
  bool progressive = false;
  bool optimize = false;          // Huffman tables made for the picture
  bool arith = false;             // arithmetic coding
  int restartRows = 0;            // a restart marker every that many rows of blocks
  bool jfif = true;
  const char* comment = nullptr;  // a COM marker after the headers
};

// A JPEG made with libjpeg's compression interface; components 3 (RGB) or 1 (grey).
inline Bytes EncodeJpeg(int w, int h, int components, const uint8_t* pixels, int quality,
                        const JpegCoding& k = JpegCoding()) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = (JDIMENSION)w;
  c.image_height = (JDIMENSION)h;
  c.input_components = components;
  c.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  if (k.hSamp) c.comp_info[0].h_samp_factor = k.hSamp;
  if (k.vSamp) c.comp_info[0].v_samp_factor = k.vSamp;
  if (k.progressive) jpeg_simple_progression(&c);
  if (k.optimize) c.optimize_coding = TRUE;
  if (k.arith) c.arith_code = TRUE;
  c.restart_in_rows = k.restartRows;
  if (!k.jfif) c.write_JFIF_header = FALSE;
  jpeg_start_compress(&c, TRUE);
  if (k.comment) jpeg_write_marker(&c, JPEG_COM, (const JOCTET*)k.comment, (unsigned)strlen(k.comment));
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = (JSAMPROW)(pixels + (size_t)c.next_scanline * w * components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  Bytes out(buf, buf + size);
  jpeg_destroy_compress(&c);
  free(buf);
  return out;
}

// Two blocks side by side: the left half one colour, the right half another.
inline Bytes TwoBlockJpeg(int w, int h, const uint8_t left[3], const uint8_t right[3]) {
  std::vector<uint8_t> px((size_t)w * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      for (int c = 0; c < 3; c++) px[((size_t)y * w + x) * 3 + c] = x < w / 2 ? left[c] : right[c];
  return EncodeJpeg(w, h, 3, px.data(), 95);
}

// A picture with detail everywhere, so that its scan data is long and a cut
// can land inside it.
inline Bytes TexturedJpeg(int w, int h) {
  std::vector<uint8_t> px((size_t)w * h * 3);
  uint32_t s = 7;
  for (size_t i = 0; i < px.size(); i++) {
    s = s * 1103515245u + 12345u;
    px[i] = (uint8_t)(i * 13 / 7 + (s >> 16) % 64);
  }
  return EncodeJpeg(w, h, 3, px.data(), 90);
}

// Deterministic bytes for garbage and mutations.
struct TestRng {
  uint32_t s;
  explicit TestRng(uint32_t seed) : s(seed) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

inline bool WriteFileBytes(const std::string& path, const Bytes& b) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = b.empty() || fwrite(b.data(), 1, b.size(), f) == b.size();
  return fclose(f) == 0 && ok;
}
