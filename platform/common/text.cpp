// text.cpp -- Shift-JIS text through FreeType (to be written)
#include "kit_internal.h"

namespace kit {
static int Size = 16;
bool TextInit(std::string* why) {
  *why = "text not built yet";
  return false;
}
void TextShutdown() {}
void TextSetSize(int pixels) { Size = pixels; }
int TextSize() { return Size; }
void TextDraw(uint16_t*, int, int, const char*, uint16_t) {}
int SjisNext(const unsigned char* s, size_t len, size_t* i) {
  if (*i >= len) return -1;
  return s[(*i)++];
}
}  // namespace kit
