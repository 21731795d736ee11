// random_test.cpp -- GetRandom's range and spread, and the queued-random seams
#include <limits.h>
#include <math.h>

#include <vector>

#include "kit_fixture.h"
#include "kit_internal.h"

namespace {

class Random : public KitTest {};

// Draws n values of GetRandom(max) and counts each outcome; fails on any value
// outside 0..max.
std::vector<int> Histogram(int max, int n) {
  std::vector<int> count((size_t)max + 1, 0);
  for (int i = 0; i < n; i++) {
    int v = GetRandom(max);
    if (v < 0 || v > max) {
      ADD_FAILURE() << "GetRandom(" << max << ") gave " << v;
      return count;
    }
    count[(size_t)v]++;
  }
  return count;
}

// The maxima the game passes, and a few small ones where bias would show most.
TEST_F(Random, ReachesBothEndsAndSpreadsEvenly) {
  const int maxima[] = {1, 2, 3, 4, 5, 10, 20, 40, 400, 448, 455};
  kit::SeedRandom(12345);
  for (int max : maxima) {
    SCOPED_TRACE(testing::Message() << "GetRandom(" << max << ")");
    const int perValue = 200;
    std::vector<int> count = Histogram(max, perValue * (max + 1));
    EXPECT_GT(count.front(), 0);
    EXPECT_GT(count.back(), 0);
    // Chi-square against the uniform spread, with k = max degrees of freedom:
    // its mean is k and its deviation sqrt(2k); k + 6 sqrt(2k) + 10 is far out in
    // the tail for a fair generator, and a generator that favours some values
    // (modulo bias on a small range, a stuck bit) lands well beyond it.
    double chi = 0;
    for (int c : count) chi += (double)(c - perValue) * (c - perValue) / perValue;
    double k = max;
    EXPECT_LT(chi, k + 6 * sqrt(2 * k) + 10);
  }
}

TEST_F(Random, OneInFortyOneDrawsOfFortyAreZero) {
  // The computer's recovery step succeeds 1 time in 41; 41000 draws should
  // give about 1000 zeros.
  kit::SeedRandom(7);
  int zeros = 0;
  for (int i = 0; i < 41000; i++) zeros += GetRandom(40) == 0;
  EXPECT_GT(zeros, 850);
  EXPECT_LT(zeros, 1150);
}

TEST_F(Random, ZeroOrNegativeMaxGivesZero) {
  const int maxima[] = {0, -1, -40, INT_MIN};
  for (int max : maxima)
    for (int i = 0; i < 50; i++) ASSERT_EQ(GetRandom(max), 0) << "max " << max;
}

TEST_F(Random, LargestMaxStaysInRangeAndVaries) {
  kit::SeedRandom(99);
  int highHalf = 0;
  for (int i = 0; i < 1000; i++) {
    int v = GetRandom(INT_MAX);
    ASSERT_GE(v, 0);
    highHalf += v > INT_MAX / 2;
  }
  EXPECT_GT(highHalf, 400);
  EXPECT_LT(highHalf, 600);
}

TEST_F(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
  auto draw = [](uint64_t seed) {
    kit::SeedRandom(seed);
    std::vector<int> v;
    for (int i = 0; i < 32; i++) v.push_back(GetRandom(1000));
    return v;
  };
  EXPECT_EQ(draw(1), draw(1));
  EXPECT_NE(draw(1), draw(2));
}

TEST_F(Random, InitKitSeedsFromTheClockSoRunsDiffer) {
  auto run = []() {
    EndKit();
    EXPECT_EQ(InitKit(), 0);
    std::vector<int> v;
    for (int i = 0; i < 32; i++) v.push_back(GetRandom(1000000));
    return v;
  };
  std::vector<int> first = run();
  EXPECT_NE(first, run());
}

// --- the seams ---

TEST_F(Random, QueuedValuesComeOutInOrderThenTheGeneratorResumes) {
  KitTestQueueRandom(3);
  KitTestQueueRandom(0);
  KitTestQueueRandom(40);
  EXPECT_EQ(KitTestQueuedRandoms(), 3);
  EXPECT_EQ(GetRandom(5), 3);
  EXPECT_EQ(GetRandom(1), 0);
  EXPECT_EQ(GetRandom(40), 40);  // the max itself is in range
  EXPECT_EQ(KitTestQueuedRandoms(), 0);
  int v = GetRandom(10);
  EXPECT_GE(v, 0);
  EXPECT_LE(v, 10);
}

TEST_F(Random, QueuedZeroIsAcceptedForAZeroOrNegativeMax) {
  KitTestQueueRandom(0);
  KitTestQueueRandom(0);
  EXPECT_EQ(GetRandom(0), 0);
  EXPECT_EQ(GetRandom(-3), 0);
}

TEST_F(Random, DrawsAreCountedWithTheirMaxima) {
  EXPECT_EQ(KitTestRandomCalls(), 0);
  KitTestQueueRandom(1);
  GetRandom(2);  // queued draws count too
  GetRandom(40);
  GetRandom(0);
  GetRandom(-7);
  EXPECT_EQ(KitTestRandomCalls(), 4);
  EXPECT_EQ(KitTestRandomMax(0), 2);
  EXPECT_EQ(KitTestRandomMax(1), 40);
  EXPECT_EQ(KitTestRandomMax(2), 0);
  EXPECT_EQ(KitTestRandomMax(3), -7);
  EXPECT_EQ(KitTestRandomMax(4), -1);   // no such draw
  EXPECT_EQ(KitTestRandomMax(-1), -1);
}

TEST_F(Random, ResetForgetsQueuedValuesAndDraws) {
  KitTestQueueRandom(2);
  GetRandom(3);
  KitTestQueueRandom(1);
  KitTestReset();
  EXPECT_EQ(KitTestQueuedRandoms(), 0);
  EXPECT_EQ(KitTestRandomCalls(), 0);
  EXPECT_EQ(KitTestRandomMax(0), -1);
}

using RandomDeath = Random;

TEST_F(RandomDeath, QueuedValueAboveTheMaxAbortsTheRun) {
  EXPECT_DEATH(
      {
        KitTestQueueRandom(6);
        GetRandom(5);
      },
      "queued 6 is outside 0\\.\\.5");
}

TEST_F(RandomDeath, QueuedNegativeValueAbortsTheRun) {
  EXPECT_DEATH(
      {
        KitTestQueueRandom(-1);
        GetRandom(5);
      },
      "queued -1 is outside");
}

TEST_F(RandomDeath, QueuedNonZeroForAZeroMaxAbortsTheRun) {
  EXPECT_DEATH(
      {
        KitTestQueueRandom(1);
        GetRandom(0);
      },
      "queued 1 is outside 0\\.\\.0");
}

}  // namespace
