// kit_fixture.h -- a fresh headless kit in a working directory of its own
//
// ctest runs the cases in parallel, and InitKit recreates AppLog.txt in the
// working directory, so each case gets its own directory.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "kit_test.h"

// Makes a new empty directory under the test temp dir; "" on failure.
std::string MakeScratchDir();
// Removes a directory and everything in it.
void RemoveTree(const std::string& dir);
// The whole content of a file; "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes bytes to a file; false on failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Kit reset and initialised in a scratch working directory; EndKit afterwards.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Every pixel of the back buffer (or the front one) equals colour.
  static bool AllPixels(bool front, int colour);

  std::string dir_;
  std::string oldDir_;
  bool kitUp_ = false;
};
