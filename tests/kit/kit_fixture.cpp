// kit_fixture.cpp -- scratch directories and the KitTest fixture
#include "kit_fixture.h"

#include <ftw.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

std::string MakeScratchDir() {
  std::string base = ::testing::TempDir();
  if (base.empty() || base.back() != '/') base += '/';
  std::string tmpl = base + "kit_test_XXXXXX";
  if (!mkdtemp(&tmpl[0])) return "";
  return tmpl;
}

static int RemoveOne(const char* path, const struct stat*, int, struct FTW*) {
  remove(path);
  return 0;
}

void RemoveTree(const std::string& dir) {
  if (!dir.empty()) nftw(dir.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

std::string ReadWholeFile(const std::string& path) {
  std::string out;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return out;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

void KitTest::SetUp() {
  KitTestReset();
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  oldDir_ = cwd;
  dir_ = MakeScratchDir();
  ASSERT_FALSE(dir_.empty());
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  ASSERT_EQ(InitKit(), 0);
  kitUp_ = true;
}

void KitTest::TearDown() {
  if (kitUp_) EndKit();
  KitTestReset();
  if (!oldDir_.empty()) {
    EXPECT_EQ(chdir(oldDir_.c_str()), 0);
  }
  RemoveTree(dir_);
}

bool KitTest::AllPixels(bool front, int colour) {
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++)
      if ((front ? KitTestFrontPixel(x, y) : KitTestPixel(x, y)) != colour) return false;
  return true;
}
