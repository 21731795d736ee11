// image_files.cpp -- the picture tool's writers: BMP, baseline JPEG, plain PNG
#include <stdio.h>
#include <string.h>

#include <jpeglib.h>

#include "pictures.h"

static void Put16(std::vector<uint8_t>* v, unsigned x) {
  v->push_back((uint8_t)(x & 0xFF));
  v->push_back((uint8_t)((x >> 8) & 0xFF));
}

static void Put32(std::vector<uint8_t>* v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

static void Put32BE(std::vector<uint8_t>* v, uint32_t x) {
  v->push_back((uint8_t)(x >> 24));
  v->push_back((uint8_t)(x >> 16));
  v->push_back((uint8_t)(x >> 8));
  v->push_back((uint8_t)x);
}

static bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

// 24 bits per pixel, no compression, the 40-byte info header, rows bottom-up,
// each row padded to four bytes: the form every BMP reader takes.
bool WriteBmp(const std::string& path, const Picture& p) {
  uint32_t row = (uint32_t)((p.w * 3 + 3) & ~3);
  uint32_t data = row * (uint32_t)p.h;
  std::vector<uint8_t> v;
  v.push_back('B');
  v.push_back('M');
  Put32(&v, 14 + 40 + data);  // file size
  Put32(&v, 0);               // reserved
  Put32(&v, 14 + 40);         // offset of the pixels
  Put32(&v, 40);              // info header size
  Put32(&v, (uint32_t)p.w);
  Put32(&v, (uint32_t)p.h);   // positive: bottom row first
  Put16(&v, 1);               // planes
  Put16(&v, 24);              // bits per pixel
  Put32(&v, 0);               // no compression
  Put32(&v, data);
  Put32(&v, 2835);            // 72 dots per inch, as pixels per metre
  Put32(&v, 2835);
  Put32(&v, 0);               // no palette
  Put32(&v, 0);
  for (int y = p.h - 1; y >= 0; y--) {
    const uint8_t* s = &p.rgb[(size_t)y * p.w * 3];
    for (int x = 0; x < p.w; x++, s += 3) {
      v.push_back(s[2]);
      v.push_back(s[1]);
      v.push_back(s[0]);
    }
    for (uint32_t k = (uint32_t)p.w * 3; k < row; k++) v.push_back(0);
  }
  return SaveBytes(path, v);
}

// Through libjpeg's standard compression interface, with its default
// (baseline, standard Huffman tables) settings; nothing in the output depends
// on the clock, so the same picture always gives the same bytes.
bool WriteJpeg(const std::string& path, const Picture& p, int quality) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = (JDIMENSION)p.w;
  cinfo.image_height = (JDIMENSION)p.h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = (JSAMPROW)&p.rgb[(size_t)cinfo.next_scanline * p.w * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return fclose(f) == 0;
}

// ---- PNG, for the contact sheet: stored (uncompressed) deflate blocks ----------

static uint32_t CrcTable[256];

static void MakeCrcTable() {
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    CrcTable[n] = c;
  }
}

static uint32_t Crc(const uint8_t* data, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; i++) c = CrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

static void Chunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& body) {
  Put32BE(out, (uint32_t)body.size());
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out->insert(out->end(), typed.begin(), typed.end());
  Put32BE(out, Crc(typed.data(), typed.size()));
}

bool WritePng(const std::string& path, const Picture& p) {
  MakeCrcTable();
  std::vector<uint8_t> raw;  // each row: filter byte 0, then RGB
  raw.reserve((size_t)(p.w * 3 + 1) * p.h);
  for (int y = 0; y < p.h; y++) {
    raw.push_back(0);
    const uint8_t* s = &p.rgb[(size_t)y * p.w * 3];
    raw.insert(raw.end(), s, s + (size_t)p.w * 3);
  }
  std::vector<uint8_t> z = {0x78, 0x01};  // zlib header, no preset dictionary
  size_t pos = 0;
  do {
    size_t n = raw.size() - pos;
    if (n > 65535) n = 65535;
    z.push_back(pos + n == raw.size() ? 1 : 0);  // last block flag, type "stored"
    Put16(&z, (unsigned)n);
    Put16(&z, (unsigned)(~n & 0xFFFF));
    z.insert(z.end(), raw.begin() + (long)pos, raw.begin() + (long)(pos + n));
    pos += n;
  } while (pos < raw.size());
  uint32_t s1 = 1, s2 = 0;  // Adler-32 of the raw rows
  for (uint8_t b : raw) {
    s1 = (s1 + b) % 65521;
    s2 = (s2 + s1) % 65521;
  }
  Put32BE(&z, (s2 << 16) | s1);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Put32BE(&ihdr, (uint32_t)p.w);
  Put32BE(&ihdr, (uint32_t)p.h);
  ihdr.push_back(8);  // bits per channel
  ihdr.push_back(2);  // truecolour
  ihdr.push_back(0);
  ihdr.push_back(0);
  ihdr.push_back(0);
  Chunk(&out, "IHDR", ihdr);
  Chunk(&out, "IDAT", z);
  Chunk(&out, "IEND", {});
  return SaveBytes(path, out);
}
