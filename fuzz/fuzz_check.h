// fuzz_check.h -- what every decoder result must satisfy, checked after each fuzz input
#pragma once
#include <stdio.h>
#include <stdlib.h>

#include "kit_internal.h"

// A decoder either gives a picture within the limits whose buffer holds
// exactly its pixels, or refuses with a reason and leaves nothing behind.
// Anything else aborts, which the fuzzer reports as a crash.
inline void CheckDecodeResult(const char* decoder, bool ok, const kit::RgbImage& img, const std::string& why) {
  const char* fault = nullptr;
  if (ok) {
    if (img.width < 1 || img.height < 1 || img.width > kit::MAX_IMAGE_SIDE || img.height > kit::MAX_IMAGE_SIDE ||
        (int64_t)img.width * img.height > kit::MAX_IMAGE_PIXELS)
      fault = "picture outside the limits";
    else if (img.rgb.size() != (size_t)img.width * img.height * 3)
      fault = "pixel buffer does not match the size";
  } else {
    if (why.empty())
      fault = "refused without a reason";
    else if (img.width || img.height || !img.rgb.empty())
      fault = "refused but left a picture behind";
  }
  if (fault) {
    fprintf(stderr, "%s: %s (ok %d, %dx%d, %zu bytes, why \"%s\")\n", decoder, fault, ok, img.width, img.height,
            img.rgb.size(), why.c_str());
    abort();
  }
}
