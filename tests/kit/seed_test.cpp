// seed_test.cpp -- the fixed-seed seam: the same draws after every InitKit until a reset
#include <vector>

#include "kit_fixture.h"

namespace {

class FixedSeed : public KitTest {
 protected:
  // EndKit and InitKit again, then the first n draws.
  static std::vector<int> DrawsAfterRestart(int n) {
    EndKit();
    EXPECT_EQ(InitKit(), 0);
    std::vector<int> draws;
    for (int i = 0; i < n; i++) draws.push_back(GetRandom(1 << 30));
    return draws;
  }
};

TEST_F(FixedSeed, EveryInitKitStartsTheSameStream) {
  KitTestSetSeed(2024);
  std::vector<int> first = DrawsAfterRestart(16);
  std::vector<int> second = DrawsAfterRestart(16);
  EXPECT_EQ(first, second);
  // Another seed is another stream.
  KitTestSetSeed(2025);
  EXPECT_NE(DrawsAfterRestart(16), first);
}

TEST_F(FixedSeed, ResetGoesBackToTheClock) {
  KitTestSetSeed(2024);
  std::vector<int> seeded = DrawsAfterRestart(16);
  KitTestReset();
  // Sixteen draws of 2^30 + 1 values each: two clock seeds (or a clock seed
  // and the fixed one) give the same run only by a chance far below 1e-100.
  std::vector<int> a = DrawsAfterRestart(16);
  std::vector<int> b = DrawsAfterRestart(16);
  EXPECT_NE(a, seeded);
  EXPECT_NE(a, b);
}

}  // namespace
