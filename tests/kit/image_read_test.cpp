// image_read_test.cpp -- LoadImageFile reads a file whole: in one read when
// the file tells its size, in pieces when it cannot, never past the size cap
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "image_fixtures.h"
#include "kit_fixture.h"
#include "kit_internal.h"

namespace {

class ImageRead : public KitTest {};

// Colours that differ from pixel to pixel, so that a piece read twice or
// dropped shows as shifted pixels.
std::vector<uint32_t> Pattern(int w, int h) {
  std::vector<uint32_t> v((size_t)w * h);
  for (size_t i = 0; i < v.size(); i++) v[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
  return v;
}

bool ShowsPattern(int image, int w, int h) {
  const std::vector<uint32_t> v = Pattern(w, h);
  ClearScreen();
  DrawImage(0, 0, image, 0);
  for (int y = 0; y < h && y < 480; y++)
    for (int x = 0; x < w && x < 640; x++) {
      uint32_t c = v[(size_t)y * w + x];
      if (KitTestPixel(x, y) != MakeColor((int)(c >> 16), (int)(c >> 8) & 255, (int)c & 255)) return false;
    }
  return true;
}

// A pipe has no size to go by: the picture (well over one 64 KiB piece)
// arrives in pieces and must come out whole.
TEST_F(ImageRead, PictureFromAPipeIsReadInPiecesAndComesOutWhole) {
  const int w = 300, h = 200;  // 180 KB of pixels
  Bytes file = Bmp24(w, h, Pattern(w, h));
  ASSERT_EQ(mkfifo("pipe.bmp", 0600), 0);
  std::thread writer([&] {
    int fd = open("pipe.bmp", O_WRONLY);
    if (fd < 0) return;
    for (size_t at = 0; at < file.size();) {  // small writes, so the reader sees short reads
      ssize_t n = write(fd, file.data() + at, std::min<size_t>(5000, file.size() - at));
      if (n <= 0) break;
      at += (size_t)n;
    }
    close(fd);
  });
  void (*oldPipe)(int) = signal(SIGPIPE, SIG_IGN);  // a reader that stops early must not end the tests
  int image = LoadImageFile("pipe.bmp");
  // Whatever the load left unread is drained here, so that the writer ends.
  int rest = open("pipe.bmp", O_RDONLY | O_NONBLOCK);
  if (rest >= 0) {
    fcntl(rest, F_SETFL, 0);
    char sink[4096];
    while (read(rest, sink, sizeof sink) > 0) {
    }
  }
  writer.join();
  if (rest >= 0) close(rest);
  signal(SIGPIPE, oldPipe);
  ASSERT_GT(image, 0);
  int gw = 0, gh = 0;
  ASSERT_EQ(KitTestImageSize(image, &gw, &gh), 0);
  EXPECT_EQ(gw, w);
  EXPECT_EQ(gh, h);
  SetDrawTarget(TARGET_BACK);
  EXPECT_TRUE(ShowsPattern(image, w, h));
}

TEST_F(ImageRead, PictureInOneReadMatchesItsPixels) {
  const int w = 321, h = 7;  // an odd width: rows padded, pixel count not a multiple of 8
  ASSERT_TRUE(WriteFileBytes("one.bmp", Bmp24(w, h, Pattern(w, h))));
  int image = LoadImageFile("one.bmp");
  ASSERT_GT(image, 0);
  SetDrawTarget(TARGET_BACK);
  EXPECT_TRUE(ShowsPattern(image, w, h));
}

// The cap is kit::MAX_FILE_BYTES (64 MiB). A sparse file one byte over it
// costs no disk space; it is refused, and the log says why.
TEST_F(ImageRead, FileOneByteOverTheCapIsRefused) {
  Bytes head = {'B', 'M'};
  ASSERT_TRUE(WriteFileBytes("huge.bmp", head));
  ASSERT_EQ(truncate("huge.bmp", (off_t)kit::MAX_FILE_BYTES + 1), 0);
  EXPECT_EQ(LoadImageFile("huge.bmp"), -1);
  EXPECT_NE(ReadWholeFile("AppLog.txt").find("huge.bmp: file larger than 64 MiB"), std::string::npos)
      << ReadWholeFile("AppLog.txt");
}

}  // namespace
