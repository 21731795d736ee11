// text.cpp -- the default font: a Japanese-capable face drawn through FreeType
//
// The font is the file named by QUORREL_FONT when that is set (tests and
// pinned runs), otherwise the best Japanese scalable font fontconfig knows,
// IPAGothic first. Glyphs are rendered once per (size, character) into a fixed
// cache, so a frame that draws texts it drew before allocates nothing.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kit_internal.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KIT_ASAN)
// fontconfig itself loses a few hundred bytes, once, while parsing its
// configuration in FcInit; the leak checker is told so instead of failing
// every program that starts the kit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace kit {

// Sizes the game asks for are tens of pixels. Zero or less, or more than 256
// (over half the screen's height), is a mistake: such sizes are clamped to
// 1..256 so that a glyph always fits the cache below many times over.
static const int MIN_TEXT_SIZE = 1;
static const int MAX_TEXT_SIZE = 256;
static const int DEFAULT_TEXT_SIZE = 16;

static int Size = DEFAULT_TEXT_SIZE;
static FT_Library Library;
static FT_Face Face;
static int FaceSize;  // the pixel size last set on Face; 0 for none

// Ascender in whole pixels per size, known once the face has been set to it.
static int AscenderAt[MAX_TEXT_SIZE + 1];
static bool AscenderKnown[MAX_TEXT_SIZE + 1];

// The glyph cache: an open-addressed table keyed by (size, code point), and one
// arena holding every glyph's 8-bit coverage. When either is full the whole
// cache is emptied and refilled from the glyphs in use.
struct CachedGlyph {
  int32_t code;
  int16_t size;       // 0: a free slot
  int16_t left;       // from the pen to the bitmap's left column
  int16_t top;        // from the baseline up to the bitmap's top row
  int16_t advance;    // pixels to the next pen position
  uint16_t width;
  uint16_t height;
  uint32_t offset;    // into Coverage
};
static const int GLYPH_SLOTS = 4096;  // a power of two
static const int GLYPH_MAX = GLYPH_SLOTS * 3 / 4;
static CachedGlyph Glyphs[GLYPH_SLOTS];
static int GlyphCount;
static const size_t COVERAGE_BYTES = 4u << 20;  // sixty-odd glyphs at the largest size
static uint8_t Coverage[COVERAGE_BYTES];
static size_t CoverageUsed;

static void FlushGlyphs() {
  memset(Glyphs, 0, sizeof Glyphs);
  GlyphCount = 0;
  CoverageUsed = 0;
}

static void ForgetFace() {
  FlushGlyphs();
  memset(AscenderKnown, 0, sizeof AscenderKnown);
  FaceSize = 0;
}

void TextShutdown() {
  if (Face) FT_Done_Face(Face);
  Face = nullptr;
  if (Library) FT_Done_FreeType(Library);
  Library = nullptr;
  ForgetFace();
}

static std::string FtErrorText(FT_Error err) {
  const char* s = FT_Error_String(err);
  char buf[64];
  snprintf(buf, sizeof buf, "FreeType error %d", (int)err);
  return s ? std::string(s) + " (" + buf + ")" : std::string(buf);
}

// Opens the face and checks that characters can be looked up by Unicode.
static bool OpenFace(const char* path, int index, std::string* why) {
  FILE* f = fopen(path, "rb");
  if (!f) {
    *why = std::string(path) + ": " + strerror(errno);
    return false;
  }
  fclose(f);
  FT_Face face = nullptr;
  FT_Error err = FT_New_Face(Library, path, index, &face);
  if (err) {
    *why = std::string(path) + ": not a font FreeType reads: " + FtErrorText(err);
    return false;
  }
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    FT_Done_Face(face);
    *why = std::string(path) + ": the font has no Unicode character map";
    return false;
  }
  Face = face;
  return true;
}

// Asks fontconfig for fonts in order of preference and opens the first
// scalable one that covers Japanese.
static bool OpenFontconfigFace(std::string* chosen, std::string* why) {
  if (!FcInit()) {
    *why = "fontconfig did not start";
    return false;
  }
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, (const FcChar8*)"IPAGothic");
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, (const FcChar8*)"ja");
  FcPatternAddLangSet(pat, FC_LANG, langs);
  FcLangSetDestroy(langs);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res);
  FcPatternDestroy(pat);
  std::string lastFailure;
  bool found = false;
  for (int i = 0; set && i < set->nfont && !found; i++) {
    FcPattern* font = set->fonts[i];
    FcChar8* file = nullptr;
    FcLangSet* fontLangs = nullptr;
    FcBool scalable = FcFalse;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &fontLangs) != FcResultMatch) continue;
    if (FcLangSetHasLang(fontLangs, (const FcChar8*)"ja") != FcLangEqual) continue;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    if (!OpenFace((const char*)file, index, &lastFailure)) continue;
    FcChar8* family = nullptr;
    *chosen = (const char*)file;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
      *chosen += std::string(" (") + (const char*)family + ")";
    found = true;
  }
  if (set) FcFontSetDestroy(set);
  if (!found)
    *why = lastFailure.empty() ? "fontconfig knows no scalable Japanese font"
                               : "no Japanese font would open; last tried " + lastFailure;
  return found;
}

bool TextInit(std::string* why) {
  TextShutdown();
  FT_Error err = FT_Init_FreeType(&Library);
  if (err) {
    Library = nullptr;
    *why = "FreeType did not start: " + FtErrorText(err);
    return false;
  }
  const char* pinned = getenv("QUORREL_FONT");
  std::string chosen;
  if (pinned && *pinned) {
    std::string failure;
    if (!OpenFace(pinned, 0, &failure)) {
      *why = "QUORREL_FONT: " + failure;
      TextShutdown();
      return false;
    }
    chosen = std::string(pinned) + " (from QUORREL_FONT)";
  } else if (!OpenFontconfigFace(&chosen, why)) {
    TextShutdown();
    return false;
  }
  *why = "font " + chosen;
  // Decoding あ also builds the double-byte table; without glibc's converter
  // only ASCII and half-width katakana can be drawn.
  static const unsigned char probe[] = {0x82, 0xA0};
  size_t at = 0;
  if (SjisNext(probe, sizeof probe, &at) != 0x3042)
    *why += "; no CP932 converter, double-byte characters will not be drawn";
  return true;
}

void TextSetSize(int pixels) {
  if (pixels < MIN_TEXT_SIZE) pixels = MIN_TEXT_SIZE;
  if (pixels > MAX_TEXT_SIZE) pixels = MAX_TEXT_SIZE;
  Size = pixels;
}

int TextSize() { return Size; }

static bool SetFaceSize(int size) {
  if (FaceSize == size) return true;
  if (FT_Set_Pixel_Sizes(Face, 0, (FT_UInt)size) != 0) {
    FaceSize = 0;
    return false;
  }
  FaceSize = size;
  return true;
}

static int Ascender(int size) {
  if (!AscenderKnown[size]) {
    // Rounded up, so that the tallest glyphs stay at or below the text's top.
    AscenderAt[size] = SetFaceSize(size) ? (int)((Face->size->metrics.ascender + 63) >> 6) : size;
    AscenderKnown[size] = true;
  }
  return AscenderAt[size];
}

static uint32_t GlyphHash(int code, int size) {
  return ((uint32_t)code * 2654435761u) ^ ((uint32_t)size * 40503u);
}

// Copies the rendered glyph's coverage into the arena; false if it has a
// layout this does not read (then the glyph keeps its advance and draws nothing).
static bool StoreCoverage(const FT_Bitmap& bm, CachedGlyph* g) {
  size_t bytes = (size_t)bm.width * bm.rows;
  if (bm.width > 0xFFFF || bm.rows > 0xFFFF || bytes > COVERAGE_BYTES - CoverageUsed) return false;
  if (bm.pitch <= 0 && bm.rows > 0) return false;
  uint8_t* dst = Coverage + CoverageUsed;
  for (unsigned r = 0; r < bm.rows; r++) {
    const uint8_t* src = bm.buffer + (size_t)r * (size_t)bm.pitch;
    uint8_t* row = dst + (size_t)r * bm.width;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays == 256) {
      memcpy(row, src, bm.width);
    } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (unsigned c = 0; c < bm.width; c++) row[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
    } else {
      return false;
    }
  }
  g->offset = (uint32_t)CoverageUsed;
  g->width = (uint16_t)bm.width;
  g->height = (uint16_t)bm.rows;
  CoverageUsed += bytes;
  return true;
}

// The cached glyph for a character at a size, rendered on a miss. A character
// the font lacks is cached too, as a glyph that draws nothing and does not advance.
static const CachedGlyph* FindGlyph(int code, int size) {
  const uint32_t mask = GLYPH_SLOTS - 1;
  uint32_t h = GlyphHash(code, size) & mask;
  while (Glyphs[h].size != 0) {
    if (Glyphs[h].code == code && Glyphs[h].size == size) return &Glyphs[h];
    h = (h + 1) & mask;
  }

  bool rendered = false;
  FT_UInt index = FT_Get_Char_Index(Face, (FT_ULong)code);
  if (index != 0 && SetFaceSize(size)) {
    FT_Int32 flags = FT_IS_SCALABLE(Face) ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
    rendered = FT_Load_Glyph(Face, index, flags) == 0 &&
               FT_Render_Glyph(Face->glyph, FT_RENDER_MODE_NORMAL) == 0;
  }
  size_t bytes = rendered ? (size_t)Face->glyph->bitmap.width * Face->glyph->bitmap.rows : 0;
  if (GlyphCount >= GLYPH_MAX || bytes > COVERAGE_BYTES - CoverageUsed) {
    FlushGlyphs();
    h = GlyphHash(code, size) & mask;
  }

  CachedGlyph* g = &Glyphs[h];
  memset(g, 0, sizeof *g);
  g->code = code;
  g->size = (int16_t)size;
  GlyphCount++;
  if (rendered) {
    FT_GlyphSlot slot = Face->glyph;
    g->advance = (int16_t)((slot->advance.x + 32) >> 6);
    if (StoreCoverage(slot->bitmap, g)) {
      g->left = (int16_t)slot->bitmap_left;
      g->top = (int16_t)slot->bitmap_top;
    } else {
      g->width = g->height = 0;
    }
  }
  return g;
}

// Blends c over d by coverage a (1..254), channel by channel in RGB565.
static uint16_t Blend565(uint16_t d, uint16_t c, unsigned a) {
  unsigned na = 255 - a;
  unsigned r = (((c >> 11) & 31) * a + ((d >> 11) & 31) * na + 127) / 255;
  unsigned g = (((c >> 5) & 63) * a + ((d >> 5) & 63) * na + 127) / 255;
  unsigned b = ((c & 31) * a + (d & 31) * na + 127) / 255;
  return (uint16_t)(r << 11 | g << 5 | b);
}

static inline void PutCoverage(uint16_t* d, unsigned a, uint16_t color) {
  if (a == 0) return;
  *d = a == 255 ? color : Blend565(*d, color, a);
}

// Eight pixels at a time: eight empty ones are skipped, eight fully covered
// ones are written straight, and only the rest are looked at one by one.
static void DrawGlyph(uint16_t* buf, int64_t gx, int64_t gy, const CachedGlyph* g, uint16_t color) {
  int64_t x0 = gx < 0 ? 0 : gx;
  int64_t y0 = gy < 0 ? 0 : gy;
  int64_t x1 = gx + g->width < SCREEN_W ? gx + g->width : SCREEN_W;
  int64_t y1 = gy + g->height < SCREEN_H ? gy + g->height : SCREEN_H;
  if (x0 >= x1 || y0 >= y1) return;
  MarkDrawn(buf, x0, y0, x1, y1);
  const uint8_t* cov = Coverage + g->offset;
  const uint64_t four = (uint64_t)color * 0x0001000100010001ull;
  const int64_t n = x1 - x0;
  for (int64_t y = y0; y < y1; y++) {
    const uint8_t* src = cov + (size_t)(y - gy) * g->width + (x0 - gx);
    uint16_t* dst = buf + y * SCREEN_W + x0;
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t a8;
      memcpy(&a8, src + i, 8);
      if (a8 == 0) continue;
      if (a8 == ~0ull) {
        memcpy(dst + i, &four, 8);
        memcpy(dst + i + 4, &four, 8);
        continue;
      }
      for (int k = 0; k < 8; k++) PutCoverage(dst + i + k, src[i + k], color);
    }
    for (; i < n; i++) PutCoverage(dst + i, src[i], color);
  }
}

void TextDraw(uint16_t* buf, int x, int y, const char* sjis, uint16_t color) {
  if (!Face || !buf || !sjis) return;
  const int size = Size;
  const unsigned char* s = (const unsigned char*)sjis;
  const size_t len = strlen(sjis);
  // Positions in 64 bits: a text far off the screen must not overflow.
  int64_t pen = x;
  const int64_t baseline = (int64_t)y + Ascender(size);
  size_t i = 0;
  while (i < len) {
    int code = SjisNext(s, len, &i);
    if (code < 0x20) continue;  // invalid bytes and control characters draw nothing
    const CachedGlyph* g = FindGlyph(code, size);
    if (g->width && g->height) DrawGlyph(buf, pen + g->left, baseline - g->top, g, color);
    pen += g->advance;
  }
}

}  // namespace kit
