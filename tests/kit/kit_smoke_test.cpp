// kit_smoke_test.cpp -- the headless kit comes up and draws
#include <gtest/gtest.h>
#include <unistd.h>

#include "kit_test.h"

// Draws a red rectangle off screen and shows it with a flip; right and bottom edges are exclusive,
// so (19, 19) is red but (20, 20) stays 0.
TEST(KitSmoke, RectAppearsInBackBufferAndAfterFlipInFront) {
  KitTestReset();
  ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
  ASSERT_EQ(InitKit(), 0);
  SetDrawTarget(TARGET_BACK);
  int red = MakeColor(255, 0, 0);
  DrawRect(10, 10, 20, 20, red, 1);
  EXPECT_EQ(KitTestPixel(10, 10), red);
  EXPECT_EQ(KitTestPixel(20, 20), 0);
  EXPECT_EQ(KitTestFrontPixel(10, 10), 0);
  FlipScreen();
  EXPECT_EQ(KitTestFrontPixel(19, 19), red);
  EndKit();
}
