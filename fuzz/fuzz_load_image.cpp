// fuzz_load_image.cpp -- libFuzzer target: arbitrary bytes as an image file through LoadImageFile
//
// Covers what the decoder targets do not: choosing the decoder by the file's
// first bytes, reading the file and converting the picture to the screen
// format. Each input is written to one temporary file first, so this target
// runs slower than the decoder ones. The log and the call trace are stubbed
// out; nothing else of the kit is linked.
#include <string.h>
#include <unistd.h>

#include "fuzz_check.h"
#include "kit.h"

namespace kit {
void Log(const char*, ...) {}
void Trace(const char*) {}
}  // namespace kit

static char TempPath[4096];

static void RemoveTemp() { unlink(TempPath); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dir = getenv("TMPDIR");
  snprintf(TempPath, sizeof TempPath, "%s/fuzz_load_image.XXXXXX", dir && *dir ? dir : "/tmp");
  int fd = mkstemp(TempPath);
  if (fd < 0) {
    perror("fuzz_load_image: mkstemp");
    abort();
  }
  close(fd);
  atexit(RemoveTemp);
  return 0;
}

static void Fault(const char* what) {
  fprintf(stderr, "LoadImageFile: %s\n", what);
  abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = fopen(TempPath, "wb");
  if (!f || (size && fwrite(data, 1, size, f) != size) || fclose(f) != 0) Fault("cannot write the temporary file");

  int handle = LoadImageFile(TempPath);
  if (handle == -1) {
    if (kit::FindImage(1)) Fault("refused a file but kept an image");
    return 0;
  }
  if (handle != 1) Fault("first handle after a reset is not 1");
  const kit::Image* img = kit::FindImage(handle);
  if (!img) Fault("handle does not find its image");

  // The stored picture is the decoder's one, pixel for pixel in screen colours.
  kit::RgbImage rgb;
  std::string why;
  bool ok = size >= 2 && data[0] == 'B' ? kit::DecodeBmp(data, size, &rgb, &why) : kit::DecodeJpeg(data, size, &rgb, &why);
  CheckDecodeResult("decoder", ok, rgb, why);
  if (!ok) Fault("loaded a file its decoder refuses");
  if (img->width != rgb.width || img->height != rgb.height || img->pixels.size() != (size_t)rgb.width * rgb.height)
    Fault("image size differs from the decoded picture");
  for (size_t i = 0; i < img->pixels.size(); i++)
    if (img->pixels[i] != kit::Pack565(rgb.rgb[i * 3], rgb.rgb[i * 3 + 1], rgb.rgb[i * 3 + 2]))
      Fault("pixel differs from the decoded picture");
  kit::FreeImages();
  return 0;
}
