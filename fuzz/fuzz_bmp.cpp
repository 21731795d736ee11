// fuzz_bmp.cpp -- libFuzzer target: arbitrary bytes into the BMP decoder
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kit::RgbImage img;
  std::string why;
  bool ok = kit::DecodeBmp(data, size, &img, &why);
  CheckDecodeResult("DecodeBmp", ok, img, why);
  return 0;
}
