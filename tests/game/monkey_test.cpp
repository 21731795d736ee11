// monkey_test.cpp -- a long run of random play through WinMain keeps every rule in every frame
//
// QUORREL_MONKEY_FRAMES sets the length in all (100,000 frames by default),
// split evenly over QUORREL_MONKEY_RUNS runs (1 to 4, by default 4), each with
// a seed of its own (QUORREL_MONKEY_SEED plus the run's number), which ctest
// runs side by side. A failure names its frame and seed, so it can be replayed.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "monkey.h"
#include "picture_folder.h"
#include "fixture.h"

static long EnvLong(const char* name, long fallback) {
  const char* v = getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  long n = strtol(v, &end, 10);
  return end && *end == 0 && n > 0 ? n : fallback;
}

static const int MAX_RUNS = 4;

class Monkey : public ::testing::TestWithParam<int> {
 protected:
  TempWorkDir work;
  void SetUp() override {
    KitTestReset();
    ResetGameGlobals();
    ASSERT_TRUE(work.Enter("monkey"));
    ASSERT_TRUE(work.WritePictures());
  }
  void TearDown() override {
    KitTestReset();
    work.Leave();
  }
};

TEST_P(Monkey, RandomPlayKeepsEveryRuleInEveryFrameAndKeepsMakingMatches) {
  long runs = EnvLong("QUORREL_MONKEY_RUNS", MAX_RUNS);
  if (runs > MAX_RUNS) runs = MAX_RUNS;
  if (GetParam() >= runs) GTEST_SKIP() << "QUORREL_MONKEY_RUNS is " << runs;
  MonkeyRun run = {};
  run.frames = EnvLong("QUORREL_MONKEY_FRAMES", 100000) / runs;
  run.seed = (uint64_t)EnvLong("QUORREL_MONKEY_SEED", 1101) + (uint64_t)GetParam();
  MonkeyStats st;
  timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  int code = RunMonkey(run, &st);
  clock_gettime(CLOCK_MONOTONIC, &t1);
  double seconds = (double)(t1.tv_sec - t0.tv_sec) + (double)(t1.tv_nsec - t0.tv_nsec) / 1e9;

  printf("monkey: %ld frames in %.2f s (%.0f frames/s), seed %llu\n", st.frames, seconds, st.frames / seconds,
         (unsigned long long)run.seed);
  printf("monkey: %d matches (1P %d, 2P %d; PP %d PT %d TP %d TT %d; fixed gravity %d, of them %d lost by the gauge;"
         " forced ends %d), wins %d/%d, longest battle %d frames, highest gauge %.2f\n",
         st.matches, st.byMode[0], st.byMode[1], st.byPair[0][0], st.byPair[0][1], st.byPair[1][0], st.byPair[1][1],
         st.fixedGravity, st.gaugeLosses, st.forcedEnds, st.wins[1], st.wins[2], st.longestBattle, st.maxGauge);
  printf("monkey: frames menu %ld battle %ld result %ld; cancels %d (%d wait turns), gravity toggles %d\n",
         st.sceneFrames[0], st.sceneFrames[1], st.sceneFrames[2], st.cancels, st.waitTurns, st.toggles);

  ASSERT_STREQ(MonkeyFailure(), "");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(st.frames, run.frames);
  // A match takes a few hundred frames of menus, its battle and 201 of result:
  // at least one per 1,500 frames, so hundreds in a million.
  EXPECT_GE(st.matches, run.frames / 1500);
  // The run went everywhere: both modes, each character on each side, the
  // option on, cancels, wins for both.
  EXPECT_GT(st.byMode[0], 0);
  EXPECT_GT(st.byMode[1], 0);
  EXPECT_GT(st.byPair[0][0] + st.byPair[0][1], 0);
  EXPECT_GT(st.byPair[1][0] + st.byPair[1][1], 0);
  EXPECT_GT(st.byPair[0][0] + st.byPair[1][0], 0);
  EXPECT_GT(st.byPair[0][1] + st.byPair[1][1], 0);
  EXPECT_GT(st.fixedGravity, 0);
  EXPECT_GT(st.cancels, 0);
  EXPECT_GT(st.wins[1], 0);
  EXPECT_GT(st.wins[2], 0);
  // The monkey's own bias ends its battles; forcing is the exception.
  EXPECT_LT(st.forcedEnds * 10, st.matches);
}

INSTANTIATE_TEST_SUITE_P(Runs, Monkey, ::testing::Range(0, MAX_RUNS));
