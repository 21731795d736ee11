// whole_cycle_test.cpp -- start-up, intro, menus, two matches and the returns, all through WinMain
#include <unistd.h>

#include "menu_helpers.h"

// What the scripted player saw, frame by frame, at the head of each pass.
static struct {
  int frames;
  int lastScene;
  int introFrames;
  int matches;         // battles begun
  int results;         // result screens begun
  int returns;         // returns from a result to the menus
  int returnCount[2];  // MenuCount, Fade and MenuState at each return
  int returnFade[2];
  int returnState[2];
  int battleStart[2][4];  // Kind 1, Kind 2, X 1, X 2 in each first battle frame
  int twoPlayer[2];
  int sceneFrames;     // frames spent in the current battle or result
  bool stuck;          // a battle or a result never ended
} Seen;

const int STUCK_FRAMES = 2000;

// Drives the game as a player would. The message pump is called once at the
// head of each pass (there are no cancels here, so no release waits), so
// each call is the start of a frame and sees how the last one left things.
static void Player(int) {
  Seen.frames++;
  if (Scene != Seen.lastScene) {
    Seen.sceneFrames = 0;
    if (Scene == SCENE_BATTLE && Seen.matches < 2) {
      int* s = Seen.battleStart[Seen.matches];
      s[0] = Fighter[1].Kind;
      s[1] = Fighter[2].Kind;
      s[2] = (int)Fighter[1].X;
      s[3] = (int)Fighter[2].X;
      Seen.twoPlayer[Seen.matches] = TwoPlayer;
      Seen.matches++;
    }
    if (Scene == SCENE_RESULT) Seen.results++;
    if (Scene == SCENE_MENU && Seen.lastScene == SCENE_RESULT && Seen.returns < 2) {
      Seen.returnCount[Seen.returns] = MenuCount;
      Seen.returnFade[Seen.returns] = Fade;
      Seen.returnState[Seen.returns] = MenuState;
      Seen.returns++;
    }
    Seen.lastScene = Scene;
  }
  Seen.sceneFrames++;

  HoldPad(0);
  KitTestSetJoypad(0);
  if (Scene == SCENE_MENU) {
    if (MenuState == MENU_INTRO) Seen.introFrames++;
    // The first match against the computer with two Pibbons; the second
    // with two players, both on Tembrel. A held confirm acts at once.
    bool second = Seen.returns >= 1;
    if (MenuState == MENU_MODE) HoldPad(PAD_A | (second ? PAD_DOWN : 0));
    if (MenuState == MENU_SELECT1) HoldPad(PAD_A | (second ? PAD_DOWN : 0));
    if (MenuState == MENU_SELECT2) {
      if (second)
        KitTestSetJoypad(PAD_A | PAD_DOWN);
      else
        HoldPad(PAD_A);
    }
    if (Seen.returns == 2 && MenuState == MENU_MODE) KitTestCloseWindow();
  } else if (Seen.sceneFrames > STUCK_FRAMES) {
    Seen.stuck = true;
    KitTestCloseWindow();
  }
  if (Seen.frames > 20000) KitTestCloseWindow();  // never loop forever
}

class WholeCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    KitTestReset();
    ResetGameGlobals();
    memset(&Seen, 0, sizeof Seen);
    Seen.lastScene = SCENE_MENU;
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
  }
  void TearDown() override { KitTestSetMessageHook(nullptr); }
};

TEST_F(WholeCycle, IntroMenusBattleResultAndBackTwiceThroughWinMain) {
  KitTestSetMessageHook(Player);
  int code = WinMain(nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(KitTestEndCalls(), 1);
  EXPECT_EQ(Seen.introFrames, 701);  // shown once, never again
  ASSERT_GE(Seen.matches, 1);
  // Both battles start from the preview's places with the chosen characters.
  EXPECT_EQ(Seen.battleStart[0][0], CHARA_PIBBON);
  EXPECT_EQ(Seen.battleStart[0][1], CHARA_PIBBON);
  EXPECT_EQ(Seen.battleStart[0][2], 100);
  EXPECT_EQ(Seen.battleStart[0][3], 440);
  EXPECT_EQ(Seen.twoPlayer[0], 0);
  ASSERT_FALSE(Seen.stuck) << "a battle or result screen never ended within " << STUCK_FRAMES
                            << " frames; matches " << Seen.matches << ", results " << Seen.results
                            << ", returns " << Seen.returns;
  ASSERT_EQ(Seen.matches, 2);
  EXPECT_EQ(Seen.results, 2);
  ASSERT_EQ(Seen.returns, 2);
  for (int r = 0; r < 2; r++) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Seen.returnState[r], MENU_MODE);
    EXPECT_EQ(Seen.returnCount[r], 0);
    EXPECT_EQ(Seen.returnFade[r], 0);
  }
  EXPECT_EQ(Seen.battleStart[1][0], CHARA_TEMBREL);
  EXPECT_EQ(Seen.battleStart[1][1], CHARA_TEMBREL);
  EXPECT_EQ(Seen.battleStart[1][2], 100);
  EXPECT_EQ(Seen.battleStart[1][3], 440);
  EXPECT_EQ(Seen.twoPlayer[1], 1);
  EXPECT_TRUE(Winner == 1 || Winner == 2);
}

// Esc pressed while a release wait holds the frame: the wait does not look at
// it; the frame loop sees it at the head of the pass after the release.
static void EscDuringWait(int call) {
  if (call == 3) KitTestSetKey(KEY_ESCAPE, 1);
  if (call == 6) KitTestSetKey(KEY_X, 0);
  if (call > 1000) KitTestCloseWindow();  // fail rather than hang
}

TEST_F(WholeCycle, EscDuringAReleaseWaitEndsTheProgramAtTheNextPassAfterTheRelease) {
  MenuState = MENU_SELECT1;
  MenuCount = 49;  // the first pass opens the choice, and B cancels it
  HoldPad(PAD_B);
  KitTestSetMessageHook(EscDuringWait);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
  // Pass 1's pump, the wait's five turns, then pass 2's pump and Esc test.
  EXPECT_EQ(KitTestMessageCalls(), 7);
  EXPECT_EQ(KitTestFramesPresented(), 1);  // the cancelled frame only
  EXPECT_EQ(MenuState, MENU_MODE);
  EXPECT_EQ(KitTestEndCalls(), 1);
}
