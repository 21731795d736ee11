// startup_test.cpp -- WinMain: start-up order, its failure path, the frame loop and its ends
#include <unistd.h>

#include <string>
#include <vector>

#include "battle_fixture.h"

// WinMain runs the whole program, so each test starts from a fresh process's
// state and brings nothing up itself.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KitTestReset();
    ResetGameGlobals();
    if (chdir(::testing::TempDir().c_str()) != 0) FAIL() << "no temp dir";
  }
  void TearDown() override { KitTestReset(); }
};

static std::string Repeat(const char* line, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += std::string(line) + "\n";
  return s;
}

static const char* const kBeforeInit = "ChangeWindowMode\nSetWindowTitle\nInitKit\n";

// What the start-up calls after the kit is up: colours, images, game data
// (the decorations' 18 draws), the back buffer, the match reset, the font size.
static std::string StartUpAfterInit() {
  return Repeat("MakeColor", 9) + Repeat("LoadImageFile", 40) + Repeat("GetRandom", 18) +
         "SetDrawTarget\n" + "SetTextSize\n" + "SetTextSize\n";
}

// The trace from the first colour on (whatever InitKit does inside stays inside).
static std::string TraceFromFirstColour() {
  std::string t = KitTestTraceText();
  size_t at = t.find("MakeColor\n");
  return at == std::string::npos ? "" : t.substr(at);
}

TEST_F(StartupTest, EscHeldAtTheFirstPassPresentsNothingAndEndsTheKit) {
  KitTestSetKey(KEY_ESCAPE, 1);
  KitTestTrace(1);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  std::string trace = KitTestTraceText();
  EXPECT_EQ(trace.rfind(kBeforeInit, 0), 0u) << trace;
  EXPECT_EQ(TraceFromFirstColour(), StartUpAfterInit() + "ProcessMessage\nIsKeyDown\nEndKit\n");
  EXPECT_EQ(KitTestFramesPresented(), 0);
  EXPECT_EQ(KitTestInitCalls(), 1);
  EXPECT_EQ(KitTestEndCalls(), 1);
}

TEST_F(StartupTest, StartUpBuildsTheTablesAndResetsTheMatch) {
  KitTestSetKey(KEY_ESCAPE, 1);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(ColWhite, MakeColor(255, 255, 255));
  EXPECT_EQ(ImgPbx[0], -1);  // no img/ folder here
  for (int r = 0; r < POOL_MAX; r++) EXPECT_EQ(PibbonShot[r].Image, -1);
  EXPECT_EQ(TembrelBase.HitWidth, 50);
  // The start-up reset: two Pibbons, fighter 2 the computer's.
  EXPECT_EQ(Fighter[1].Kind, CHARA_PIBBON);
  EXPECT_EQ(Fighter[2].Kind, CHARA_PIBBON);
  EXPECT_STREQ(Fighter[2].Label, "Computer");
  EXPECT_EQ(Scene, SCENE_MENU);
}

TEST_F(StartupTest, FailedInitReturnsMinusOneAndCallsNothingMore) {
  KitTestFailInit(1);
  KitTestTrace(1);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), -1);
  EXPECT_EQ(std::string(KitTestTraceText()), kBeforeInit);
  EXPECT_EQ(KitTestEndCalls(), 0);
  EXPECT_EQ(KitTestRandomCalls(), 0);
  EXPECT_EQ(ColRed, 0);
  EXPECT_EQ(PibbonBase.Speed, 0);
  EXPECT_EQ(Fighter[1].Label, nullptr);
}

TEST_F(StartupTest, ClosedWindowEndsTheLoopBeforeEscIsTested) {
  KitTestSetKey(KEY_ESCAPE, 1);
  KitTestCloseWindow();
  KitTestTrace(1);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(TraceFromFirstColour(), StartUpAfterInit() + "ProcessMessage\nEndKit\n");
  EXPECT_EQ(KitTestFramesPresented(), 0);
  EXPECT_EQ(KitTestEndCalls(), 1);
}

// ---- scripted runs through the message hook ----

static int EndAtCall;         // the pass at whose head the run ends
static bool EndByClosing;     // close the window rather than hold Esc
static std::vector<int> ImagesPerFrame;  // DrawImage calls in each presented frame

static void EndScript(int call) {
  if (call != EndAtCall) return;
  if (EndByClosing)
    KitTestCloseWindow();
  else
    KitTestSetKey(KEY_ESCAPE, 1);
}

static void CountImages(int frame) {
  (void)frame;
  int n = 0;
  for (int i = 0; i < KitTestDrawCount(); i++)
    if (KitTestDrawAt(i).kind == KIT_OP_IMAGE) n++;
  ImagesPerFrame.push_back(n);
}

TEST_F(StartupTest, EachPassClearsReadsTheKeysRunsTheSceneAndPresents) {
  Scene = SCENE_BATTLE;
  TwoPlayer = 1;
  EndAtCall = 3;
  EndByClosing = false;
  KitTestSetMessageHook(EndScript);
  KitTestTrace(1);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  std::string t = TraceFromFirstColour();
  std::string pass = "ProcessMessage\nIsKeyDown\nClearScreen\nGetPadBits\n";
  // The battle frame: player 2's joypad, then the two fighters drawn (no live
  // shots or effects; the status display adds what it draws).
  size_t loop = StartUpAfterInit().size();
  ASSERT_GT(t.size(), loop);
  std::string first = t.substr(loop, pass.size() + std::string("GetPadBits\nDrawImage\nDrawImage\n").size());
  EXPECT_EQ(first, pass + "GetPadBits\nDrawImage\nDrawImage\n");
  EXPECT_EQ(KitTestFramesPresented(), 2);
  EXPECT_EQ(t.substr(t.size() - std::string("ProcessMessage\nIsKeyDown\nEndKit\n").size()),
            "ProcessMessage\nIsKeyDown\nEndKit\n");
}

TEST_F(StartupTest, UnknownSceneLeavesTheFrameBlack) {
  Scene = 7;
  EndAtCall = 4;
  EndByClosing = true;
  ImagesPerFrame.clear();
  KitTestSetMessageHook(EndScript);
  KitTestSetFlipHook(CountImages);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(KitTestFramesPresented(), 3);
  EXPECT_EQ(ImagesPerFrame, std::vector<int>(3, 0));
}

// Two idle Pibbons sink 1 pixel a frame from y 200 and both fall out on the
// 281st battle frame; player 1's Right key moves fighter 1 in the pass in
// which it is read. The fall-out frame is drawn in full, the next pass runs
// the result scene, and Esc ends the run at the head of a pass.
static void KeysScript(int call) {
  KitTestSetKey(0xCD, call == 1 ? 1 : 0);  // Right arrow in the first pass only
  EndScript(call);
}

TEST_F(StartupTest, ScriptedBattleRunsToAFallOutAndTheResultScene) {
  Scene = SCENE_BATTLE;
  TwoPlayer = 1;
  EndAtCall = 284;
  EndByClosing = false;
  ImagesPerFrame.clear();
  KitTestSetMessageHook(KeysScript);
  KitTestSetFlipHook(CountImages);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(KitTestFramesPresented(), 283);
  EXPECT_EQ(Fighter[1].X, 112.0f);
  EXPECT_EQ(Fighter[1].Y, 481.0f);  // 200 + 281 frames of sinking, then no more
  EXPECT_EQ(Fighter[2].Y, 481.0f);
  EXPECT_EQ(Winner, 1);  // both fell out together; fighter 2's call ran last
  EXPECT_EQ(Scene, SCENE_RESULT);
  ASSERT_EQ(ImagesPerFrame.size(), 283u);
  EXPECT_EQ(ImagesPerFrame[280], 2);  // frame 281: both fighters still drawn
  EXPECT_EQ(ImagesPerFrame[281], 0);  // frames 282, 283: the result scene
  EXPECT_EQ(ImagesPerFrame[282], 0);
  EXPECT_EQ(KitTestEndCalls(), 1);
}
