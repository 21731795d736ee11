// scratch.cpp -- scratch working directories and whole-file reads and writes
#include "scratch.h"

#include <ftw.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Gives a test case a private working directory and takes it away again. Enter notes the current
// directory before it makes and enters a new one, so Leave knows the way back. Leave steps out
// first and deletes the tree afterwards. The file helpers stand apart and use binary mode.
std::string MakeScratchDir(const char* tag) {
  std::string base = ::testing::TempDir();
  if (base.empty() || base.back() != '/') base += '/';
  std::string tmpl = base + "quorrel-" + tag + "-XXXXXX";
  if (!mkdtemp(&tmpl[0])) return "";
  return tmpl;
}

static int RemoveOne(const char* path, const struct stat*, int, struct FTW*) {
  // The result is ignored and 0 returned, because any other value would end the walk at this
  // entry.
  remove(path);
  return 0;
}

void RemoveTree(const std::string& dir) {
  // FTW_DEPTH visits a directory after its contents, since remove needs it empty.
  if (!dir.empty()) nftw(dir.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

std::string ReadWholeFile(const std::string& path, bool* ok) {
  std::string out;
  FILE* f = fopen(path.c_str(), "rb");
  if (ok) *ok = f != nullptr;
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
  // fclose comes first so that it runs even after a short write; it can also report a failed
  // flush.
  return fclose(f) == 0 && ok;
}

bool ScratchWorkDir::Enter(const char* tag) {
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return false;
  oldCwd = cwd;
  dir = MakeScratchDir(tag);
  return !dir.empty() && chdir(dir.c_str()) == 0;
}

bool ScratchWorkDir::Leave() {
  bool back = true;
  if (!oldCwd.empty()) {
    back = chdir(oldCwd.c_str()) == 0;
    if (!back) {
      int toRoot = chdir("/");  // out of the directory about to go, at least
      (void)toRoot;
    }
    oldCwd.clear();
  }
  RemoveTree(dir);
  dir.clear();
  return back;
}
