// kit_fixture.cpp -- the KitTest fixture
#include "kit_fixture.h"

// Resets the kit before and after each case, and sets kitUp_ only once InitKit has succeeded, so
// that TearDown calls EndKit just for a start that completed.
void KitTest::SetUp() {
  KitTestReset();
  ASSERT_TRUE(work_.Enter("kit")) << "no scratch working directory";
  ASSERT_EQ(InitKit(), 0);
  kitUp_ = true;
}

void KitTest::TearDown() {
  if (kitUp_) EndKit();
  KitTestReset();
  EXPECT_TRUE(work_.Leave()) << "cannot return to the starting directory";
}

bool KitTest::AllPixels(bool front, int colour) {
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++)
      if ((front ? KitTestFrontPixel(x, y) : KitTestPixel(x, y)) != colour) return false;
  return true;
}
