// fuzz_jpeg.cpp -- libFuzzer target: arbitrary bytes into the JPEG decoder
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kit::RgbImage img;
  std::string why;
  bool ok = kit::DecodeJpeg(data, size, &img, &why);
  CheckDecodeResult("DecodeJpeg", ok, img, why);
  return 0;
}
