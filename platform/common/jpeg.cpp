// jpeg.cpp -- JPEG decoding through libjpeg (to be written)
#include "kit_internal.h"

namespace kit {
bool DecodeJpeg(const uint8_t*, size_t, RgbImage*, std::string* why) {
  *why = "JPEG decoding not built yet";
  return false;
}
}  // namespace kit
