// sjis.cpp -- Shift-JIS (CP932) decoding, one character at a time
//
// Single bytes are ASCII or half-width katakana and map by arithmetic. The
// double-byte codes map through a table that glibc's iconv fills once, the
// first time a double-byte character is decoded.
#include <iconv.h>
#include <stdint.h>
#include <string.h>

#include "kit_internal.h"

namespace kit {

// Lead bytes 0x81-0x9F and 0xE0-0xFC (31 + 29); trail bytes 0x40-0x7E and
// 0x80-0xFC (63 + 125).
static const int LEAD_COUNT = 60;
static const int TRAIL_COUNT = 188;
static int32_t DoubleByteTable[LEAD_COUNT * TRAIL_COUNT];  // -1 where CP932 has no character
static bool TableBuilt;

static int LeadIndex(unsigned b) {
  if (b >= 0x81 && b <= 0x9F) return (int)(b - 0x81);
  if (b >= 0xE0 && b <= 0xFC) return (int)(b - 0xE0) + 31;
  return -1;
}

static int TrailIndex(unsigned b) {
  if (b >= 0x40 && b <= 0x7E) return (int)(b - 0x40);
  if (b >= 0x80 && b <= 0xFC) return (int)(b - 0x80) + 63;
  return -1;
}

// Converts each valid two-byte code on its own, so that one unmapped code
// leaves only its own entry at -1. Without the converter every entry stays -1
// and double-byte characters draw nothing.
static void BuildTable() {
  TableBuilt = true;
  for (int i = 0; i < LEAD_COUNT * TRAIL_COUNT; i++) DoubleByteTable[i] = -1;
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == (iconv_t)-1) return;
  for (unsigned lead = 0x81; lead <= 0xFC; lead++) {
    int li = LeadIndex(lead);
    if (li < 0) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; trail++) {
      int ti = TrailIndex(trail);
      if (ti < 0) continue;
      char in[2] = {(char)lead, (char)trail};
      unsigned char out[8];
      char* inp = in;
      char* outp = (char*)out;
      size_t inLeft = 2, outLeft = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
      size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
      // Exactly one code point from both bytes, or the code stays unmapped.
      if (r == (size_t)-1 || inLeft != 0 || sizeof out - outLeft != 4) continue;
      uint32_t cp = (uint32_t)out[0] | (uint32_t)out[1] << 8 | (uint32_t)out[2] << 16 | (uint32_t)out[3] << 24;
      if (cp == 0 || cp > 0x10FFFF) continue;
      DoubleByteTable[li * TRAIL_COUNT + ti] = (int32_t)cp;
    }
  }
  iconv_close(cd);
}

int SjisNext(const unsigned char* s, size_t len, size_t* i) {
  if (*i >= len) return -1;
  unsigned b = s[(*i)++];
  if (b < 0x80) return (int)b;
  if (b >= 0xA1 && b <= 0xDF) return (int)(0xFF61 + (b - 0xA1));  // half-width katakana
  int li = LeadIndex(b);
  if (li < 0) return -1;  // 0x80, 0xA0, 0xFD-0xFF
  if (*i >= len) return -1;  // a lead byte with nothing after it
  int ti = TrailIndex(s[*i]);
  // A bad trail byte is left for the next call: it may be a character itself.
  if (ti < 0) return -1;
  (*i)++;
  if (!TableBuilt) BuildTable();
  return DoubleByteTable[li * TRAIL_COUNT + ti];
}

}  // namespace kit
