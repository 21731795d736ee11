// bmp.cpp -- the BMP decoder (to be written)
#include "kit_internal.h"

namespace kit {
bool DecodeBmp(const uint8_t*, size_t, RgbImage*, std::string* why) {
  *why = "BMP decoding not built yet";
  return false;
}
}  // namespace kit
