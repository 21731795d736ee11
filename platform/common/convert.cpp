// convert.cpp -- 8-bit RGB or BGR pixels to the screen format (RGB565)
#include "kit_internal.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KIT_X86 1
#endif

namespace kit {

// Byte 0 of each pixel is red, or blue when blueFirst (the BMP order).
static void ConvertPlain(const uint8_t* s, uint16_t* d, size_t n, bool blueFirst) {
  int r = blueFirst ? 2 : 0, b = 2 - r;
  for (size_t i = 0; i < n; i++, s += 3) d[i] = Pack565(s[r], s[1], s[b]);
}

#ifdef KIT_X86
// Eight pixels (24 bytes, read as two overlapping 16-byte loads) at a time:
// SSSE3's byte shuffle spreads each pixel's first, second and third bytes
// into 16-bit lanes, where they are packed as Pack565 packs them.
__attribute__((target("ssse3"))) static void ConvertSsse3(const uint8_t* s, uint16_t* d, size_t n,
                                                          bool blueFirst) {
  const __m128i first0 = _mm_setr_epi8(0, -1, 3, -1, 6, -1, 9, -1, 12, -1, 15, -1, -1, -1, -1, -1);
  const __m128i second0 = _mm_setr_epi8(1, -1, 4, -1, 7, -1, 10, -1, 13, -1, -1, -1, -1, -1, -1, -1);
  const __m128i third0 = _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, 14, -1, -1, -1, -1, -1, -1, -1);
  const __m128i first1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 10, -1, 13, -1);
  const __m128i second1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 8, -1, 11, -1, 14, -1);
  const __m128i third1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 9, -1, 12, -1, 15, -1);
  const __m128i r0 = blueFirst ? third0 : first0, r1 = blueFirst ? third1 : first1;
  const __m128i b0 = blueFirst ? first0 : third0, b1 = blueFirst ? first1 : third1;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint8_t* p = s + 3 * i;
    __m128i lo = _mm_loadu_si128((const __m128i*)p);
    __m128i hi = _mm_loadu_si128((const __m128i*)(p + 8));
    __m128i r = _mm_or_si128(_mm_shuffle_epi8(lo, r0), _mm_shuffle_epi8(hi, r1));
    __m128i g = _mm_or_si128(_mm_shuffle_epi8(lo, second0), _mm_shuffle_epi8(hi, second1));
    __m128i b = _mm_or_si128(_mm_shuffle_epi8(lo, b0), _mm_shuffle_epi8(hi, b1));
    __m128i px = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(r, _mm_set1_epi16(0xF8)), 8),
                              _mm_or_si128(_mm_slli_epi16(_mm_and_si128(g, _mm_set1_epi16(0xFC)), 3),
                                           _mm_srli_epi16(b, 3)));
    _mm_storeu_si128((__m128i*)(d + i), px);
  }
  ConvertPlain(s + 3 * i, d + i, n - i, blueFirst);
}
#endif

// Every processor converts alike; those with SSSE3 eight pixels at a time.
static void Convert(const uint8_t* s, uint16_t* d, size_t n, bool blueFirst) {
#ifdef KIT_X86
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) {
    ConvertSsse3(s, d, n, blueFirst);
    return;
  }
#endif
  ConvertPlain(s, d, n, blueFirst);
}

void ConvertRgb(const uint8_t* s, uint16_t* d, size_t n) { Convert(s, d, n, false); }
void ConvertBgr(const uint8_t* s, uint16_t* d, size_t n) { Convert(s, d, n, true); }

}  // namespace kit
