// kit_fixture.h -- a fresh headless kit in a working directory of its own
//
// ctest runs the cases in parallel, and InitKit recreates AppLog.txt in the
// working directory, so each case gets its own directory.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "kit_test.h"
#include "scratch.h"

// Kit reset and initialised in a scratch working directory; EndKit afterwards.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Every pixel of the back buffer (or the front one) equals colour.
  static bool AllPixels(bool front, int colour);

  ScratchWorkDir work_;
  bool kitUp_ = false;
};
