// menu_select_test.cpp -- the character choices, the release waits, the preview and the countdown
#include "menu_helpers.h"

class MenuSelect : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Stand-in handles for the standing frames: nothing is drawn for them,
    // but the log shows which one was asked for.
    for (int i = 0; i < 14; i++) {
      ImgPib[i] = 1000 + i;
      ImgTmb[i] = 2000 + i;
    }
  }
  void TearDown() override {
    KitTestSetMessageHook(nullptr);
    KitTestSetFlipHook(nullptr);
    GameTest::TearDown();
  }
  // The state's next frame is its 50th, the first with the choice open.
  static void OpenChoice(int state, int twoPlayer) {
    Scene = SCENE_MENU;
    MenuState = state;
    TwoPlayer = twoPlayer;
    MenuCount = 49;
    Fade = 0;
  }
};

// Lets go of both players' B at the first call of the message pump, so a
// release wait ends after one turn.
static void ReleaseBOnFirstMessage(int) {
  KitTestSetKey(KEY_X, 0);
  KitTestSetJoypad(0);
}

// ---- the choice step ----

struct HeaderCase {
  int state, twoPlayer;
  const char* header;
  int shadow;  // pixels right and down
};

class ChoiceHeader : public MenuSelect, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(ChoiceHeader, OpensInTheFiftiethFrameWithHeaderAndNames) {
  const HeaderCase& c = GetParam();
  Scene = SCENE_MENU;
  MenuState = c.state;
  TwoPlayer = c.twoPlayer;
  for (int n = 1; n <= 49; n++) {  // the wait shows the title block alone
    SCOPED_TRACE(n);
    MenuStep();
    ASSERT_EQ(KitTestDrawCount(), HEAD_OPS + 4);
    ExpectTitleBlockAt(HEAD_OPS);
  }
  MenuStep();
  EXPECT_EQ(MenuCount, 50);
  ExpectTitleBlockAt(HEAD_OPS);
  int i = HEAD_OPS + 4;
  EXPECT_TRUE(TextOpIs(i, c.header, 210 + c.shadow, 320 + c.shadow, ColDarkRed, 18));
  EXPECT_TRUE(TextOpIs(i + 1, c.header, 210, 320, ColRed, 18));
  EXPECT_TRUE(TextOpIs(i + 2, "Pibbon", 270, 350, ColRed, 18));  // the first choice of a run
  EXPECT_TRUE(TextOpIs(i + 3, "Tembrel", 275, 380, ColGray, 18));
  EXPECT_EQ(KitTestDrawCount(), i + 4);
}

INSTANTIATE_TEST_SUITE_P(
    States, ChoiceHeader,
    ::testing::Values(HeaderCase{MENU_SELECT1, 0, "Player「1」キャラ選択", 3},
                      HeaderCase{MENU_SELECT1, 1, "Player「1」キャラ選択", 3},
                      HeaderCase{MENU_SELECT2, 0, "Computer キャラ選択", 3},
                      HeaderCase{MENU_SELECT2, 1, "Player「2」キャラ選択", 5}));

struct ChoiceCase {
  const char* rule;
  int state, twoPlayer;
  int keys;    // player 1's keyboard pad bits
  int joypad;  // the first joypad's bits
  int before;  // the choice before the frame
  int after;
  int count;   // MenuCount after the frame: 50 open, 102 confirmed, 0 cancelled
  int stateAfter;
};

class Choice : public MenuSelect, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, SelectsConfirmsAndCancelsWithTheRightPlayersPad) {
  const ChoiceCase& c = GetParam();
  OpenChoice(c.state, c.twoPlayer);
  int* choice = c.state == MENU_SELECT1 ? &Chara1P : &Chara2P;
  int* other = c.state == MENU_SELECT1 ? &Chara2P : &Chara1P;
  *choice = c.before;
  *other = CHARA_PIBBON;
  HoldPad(c.keys);
  KitTestSetJoypad(c.joypad);
  KitTestSetMessageHook(ReleaseBOnFirstMessage);
  MenuStep();
  EXPECT_EQ(*choice, c.after);
  EXPECT_EQ(*other, CHARA_PIBBON);
  EXPECT_EQ(MenuCount, c.count);
  EXPECT_EQ(MenuState, c.stateAfter);
  if (c.count == 0) {
    EXPECT_EQ(Fade, 0);
  }
  // The names show the choice as it stands after this frame's selection.
  int p = FindText("Pibbon");
  ASSERT_GE(p, 0);
  EXPECT_TRUE(TextOpIs(p, "Pibbon", 270, 350, c.after == CHARA_PIBBON ? ColRed : ColGray, 18));
  EXPECT_TRUE(TextOpIs(p + 1, "Tembrel", 275, 380, c.after == CHARA_PIBBON ? ColGray : ColRed, 18));
  // Player 2's bits are read in the two-player choice, and again in its release wait.
  if (c.state == MENU_SELECT2 && c.twoPlayer) {
    EXPECT_EQ(Input[2], (c.joypad & PAD_B) ? 0 : c.joypad);
  }
}

const int S1 = MENU_SELECT1, S2 = MENU_SELECT2, MODE = MENU_MODE;
const int PIB = CHARA_PIBBON, TEM = CHARA_TEMBREL;

INSTANTIATE_TEST_SUITE_P(
    Player1, Choice,
    ::testing::Values(ChoiceCase{"DownSelectsTembrel", S1, 0, PAD_DOWN, 0, PIB, TEM, 50, S1},
                      ChoiceCase{"UpSelectsPibbon", S1, 0, PAD_UP, 0, TEM, PIB, 50, S1},
                      ChoiceCase{"UpWinsOverDown", S1, 0, PAD_UP | PAD_DOWN, 0, TEM, PIB, 50, S1},
                      ChoiceCase{"OpensOnLastSelection", S1, 0, 0, 0, TEM, TEM, 50, S1},
                      ChoiceCase{"AConfirms", S1, 0, PAD_A, 0, TEM, TEM, 102, S1},
                      ChoiceCase{"JoypadDoesNothing", S1, 1, 0, PAD_DOWN | PAD_A | PAD_B, PIB, PIB, 50, S1},
                      ChoiceCase{"BGoesBackToModeMenu", S1, 0, PAD_B, 0, PIB, PIB, 0, MODE},
                      ChoiceCase{"BOverridesA", S1, 0, PAD_A | PAD_B, 0, PIB, PIB, 0, MODE},
                      ChoiceCase{"SelectionKeptThroughCancel", S1, 0, PAD_DOWN | PAD_B, 0, PIB, TEM, 0, MODE}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.rule); });

INSTANTIATE_TEST_SUITE_P(
    Computer, Choice,
    ::testing::Values(ChoiceCase{"KeyboardDownSelects", S2, 0, PAD_DOWN, 0, PIB, TEM, 50, S2},
                      ChoiceCase{"KeyboardUpWinsOverDown", S2, 0, PAD_UP | PAD_DOWN, 0, TEM, PIB, 50, S2},
                      ChoiceCase{"OpensOnLastSelection", S2, 0, 0, 0, TEM, TEM, 50, S2},
                      ChoiceCase{"KeyboardAConfirms", S2, 0, PAD_A, 0, PIB, PIB, 102, S2},
                      ChoiceCase{"JoypadDoesNothing", S2, 0, 0, PAD_DOWN | PAD_A | PAD_B, PIB, PIB, 50, S2},
                      ChoiceCase{"KeyboardBGoesBack", S2, 0, PAD_B, 0, PIB, PIB, 0, S1},
                      ChoiceCase{"KeyboardBOverridesA", S2, 0, PAD_A | PAD_B, 0, PIB, PIB, 0, S1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.rule); });

INSTANTIATE_TEST_SUITE_P(
    Player2, Choice,
    ::testing::Values(ChoiceCase{"JoypadDownSelects", S2, 1, 0, PAD_DOWN, PIB, TEM, 50, S2},
                      ChoiceCase{"JoypadUpWinsOverDown", S2, 1, 0, PAD_UP | PAD_DOWN, TEM, PIB, 50, S2},
                      ChoiceCase{"OpensOnLastSelection", S2, 1, 0, 0, TEM, TEM, 50, S2},
                      ChoiceCase{"JoypadAConfirms", S2, 1, 0, PAD_A, PIB, PIB, 102, S2},
                      ChoiceCase{"KeyboardUpDownADoNothing", S2, 1, PAD_DOWN | PAD_A, 0, PIB, PIB, 50, S2},
                      ChoiceCase{"KeyboardBStillGoesBack", S2, 1, PAD_B, 0, PIB, PIB, 0, S1},
                      ChoiceCase{"JoypadBGoesBack", S2, 1, 0, PAD_B, PIB, PIB, 0, S1},
                      ChoiceCase{"JoypadBOverridesA", S2, 1, 0, PAD_A | PAD_B | PAD_DOWN, PIB, TEM, 0, S1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.rule); });

// ---- the release wait ----

static int HookBase;
static int HookReleaseAt;
static int HookCloseAt;
static int HookJoypadReleaseAt;

static void ScriptedRelease(int call) {
  int n = call - HookBase;
  if (n == HookReleaseAt) KitTestSetKey(KEY_X, 0);
  if (n == HookJoypadReleaseAt) KitTestSetJoypad(0);
  if (n == HookCloseAt) KitTestCloseWindow();
  if (n > 1000) {  // a wait that ignores the closed window fails instead of hanging
    KitTestSetKey(KEY_X, 0);
    KitTestSetJoypad(0);
  }
}

static void ScriptRelease(int keyboardAt, int joypadAt, int closeAt) {
  HookBase = KitTestMessageCalls();
  HookReleaseAt = keyboardAt;
  HookJoypadReleaseAt = joypadAt;
  HookCloseAt = closeAt;
  KitTestSetMessageHook(ScriptedRelease);
}

static int FrameLog[64];
static int FrameLogCount;
static int FrameLogTexts[64];

// Keeps the presented frame's last text, to see what the cancel frame showed.
static void KeepLastText(int) {
  int last = -1;
  for (int i = 0; i < KitTestDrawCount(); i++)
    if (KitTestDrawAt(i).kind == KIT_OP_TEXT) last = i;
  if (FrameLogCount < 64) {
    FrameLog[FrameLogCount] = KitTestDrawCount();
    FrameLogTexts[FrameLogCount++] = last;
  }
}

TEST_F(MenuSelect, ReleaseWaitHoldsTheFrameUntilBIsLetGoThenGoesBackOneStateOnly) {
  OpenChoice(MENU_SELECT2, 0);
  Deco1X[0] = 0;
  Deco1Speed[0] = 7;
  HoldPad(PAD_B);
  // The frame's own pump call is 1; the wait's calls are 2 and on.
  ScriptRelease(11, -1, -1);
  FrameLogCount = 0;
  KitTestSetFlipHook(KeepLastText);
  int frames = KitTestFramesPresented();
  StepFrame();
  EXPECT_EQ(KitTestMessageCalls() - HookBase, 11);  // ten turns of the wait
  EXPECT_EQ(KitTestFramesPresented(), frames + 1);  // nothing presented meanwhile
  EXPECT_EQ(Deco1X[0], 7);                          // the head ran once
  EXPECT_EQ(MenuState, MENU_SELECT1);
  EXPECT_EQ(MenuCount, 0);
  EXPECT_EQ(Input[1], 0);
  // The presented frame is the open choice as drawn before the cancel.
  ASSERT_EQ(FrameLogCount, 1);
  EXPECT_EQ(FrameLog[0], HEAD_OPS + 4 + 4);
  EXPECT_EQ(FrameLogTexts[0], HEAD_OPS + 7);

  // The state gone back to starts its own wait; the released B acts no more.
  StepFrame();
  EXPECT_EQ(MenuState, MENU_SELECT1);
  EXPECT_EQ(MenuCount, 1);
}

TEST_F(MenuSelect, ClosedWindowEndsTheReleaseWaitAtOnce) {
  OpenChoice(MENU_SELECT1, 0);
  HoldPad(PAD_B);
  ScriptRelease(-1, -1, 3);  // B is never let go
  StepFrame();
  EXPECT_EQ(KitTestMessageCalls() - HookBase, 3);
  EXPECT_EQ(MenuState, MENU_MODE);
  EXPECT_EQ(MenuCount, 0);
  EXPECT_NE(Input[1] & PAD_B, 0);
}

TEST_F(MenuSelect, ClosedWindowEndsBothPlayersWaits) {
  OpenChoice(MENU_SELECT2, 1);
  HoldPad(PAD_B);
  KitTestSetJoypad(PAD_B);
  ScriptRelease(-1, -1, 2);
  StepFrame();
  // Player 1's wait stops at its first pump call; player 2's at its own first.
  EXPECT_EQ(KitTestMessageCalls() - HookBase, 3);
  EXPECT_EQ(MenuState, MENU_SELECT1);
}

TEST_F(MenuSelect, BothPlayersCancelPlayer1sWaitRunsFirst) {
  OpenChoice(MENU_SELECT2, 1);
  HoldPad(PAD_B);
  KitTestSetJoypad(PAD_B);
  // Joypad B goes up in the wait's first turn, keyboard B in its fourth.
  // Player 1 waiting first takes four turns, then player 2 one more (its bits
  // still hold the B read when the choice opened); the other order would
  // take only four in all.
  ScriptRelease(5, 2, -1);
  StepFrame();
  EXPECT_EQ(KitTestMessageCalls() - HookBase, 6);
  EXPECT_EQ(MenuState, MENU_SELECT1);
  EXPECT_EQ(Input[1], 0);
  EXPECT_EQ(Input[2], 0);
}

// ---- the confirm animations ----

TEST_F(MenuSelect, FirstChoiceAnimatesFiftyFramesUnderTheTitleThenSecondOpens) {
  const int choices[] = {CHARA_PIBBON, CHARA_TEMBREL};
  for (int chara : choices) {
    SCOPED_TRACE(chara);
    OpenChoice(MENU_SELECT1, 0);
    Chara1P = chara;
    HoldPad(PAD_A);
    for (int k = 0; k < 50; k++) {  // k = 0 is the confirm frame
      SCOPED_TRACE(k);
      EXPECT_EQ(MenuState, MENU_SELECT1);
      MenuStep();
      ExpectTitleBlockAt(HEAD_OPS);
      int last = KitTestDrawCount() - 1;
      if (chara == CHARA_PIBBON)
        EXPECT_TRUE(TextOpIs(last, "Pibbon", 270 + 2 * k, 350, MakeColor(255 - 4 * k, 0, 0), 20));
      else
        EXPECT_TRUE(TextOpIs(last, "Tembrel", 275 + 2 * k, 380, MakeColor(255 - 4 * k, 0, 0), 20));
      // Header and names only in the confirm frame.
      EXPECT_EQ(CountKind(KIT_OP_TEXT), 2 + 4 + (k == 0 ? 4 : 0) + 1);
    }
    EXPECT_EQ(MenuState, MENU_SELECT2);
    EXPECT_EQ(MenuCount, 0);
    EXPECT_EQ(Fade, 0);
    EXPECT_EQ(Chara1P, chara);
  }
}

TEST_F(MenuSelect, SecondChoiceDropsTheTitleAfterTheConfirmAndThePreviewWipesTheLastDrawing) {
  OpenChoice(MENU_SELECT2, 0);
  Chara2P = CHARA_TEMBREL;
  HoldPad(PAD_A);
  for (int k = 0; k < 48; k++) {
    SCOPED_TRACE(k);
    MenuStep();
    int last = KitTestDrawCount() - 1;
    EXPECT_TRUE(TextOpIs(last, "Tembrel", 275 + 2 * k, 380, MakeColor(255 - 4 * k, 0, 0), 20));
    if (k == 0) {
      ExpectTitleBlockAt(HEAD_OPS);
      EXPECT_EQ(CountKind(KIT_OP_TEXT), 2 + 4 + 4 + 1);
    } else {
      EXPECT_EQ(KitTestDrawCount(), HEAD_OPS + 1);  // the animation alone
    }
    EXPECT_EQ(LastClear(), 0);
  }
  // The 49th drawing (Fade 192) is wiped by the first preview frame's clear.
  Fighter[1].X = 3.0f;  // ResetBattle is about to put them back
  MenuStep();
  EXPECT_EQ(MenuCount, 151);
  int wiped = FindText("Tembrel");
  ASSERT_GE(wiped, 0);
  EXPECT_TRUE(TextOpIs(wiped, "Tembrel", 275 + 96, 380, MakeColor(255 - 192, 0, 0), 20));
  EXPECT_GT(LastClear(), wiped);
  EXPECT_FLOAT_EQ(Fighter[1].X, 100.0f);
  EXPECT_EQ(Fighter[2].Kind, CHARA_TEMBREL);
}

// ---- the preview and the countdown ----

struct PreviewCase {
  int chara1, chara2, image1, image2;
};

class Preview : public MenuSelect, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(Preview, ShowsBothStandingAtTheirStartPlacesFacingEachOther) {
  const PreviewCase& c = GetParam();
  MenuState = MENU_SELECT2;
  MenuCount = 150;  // the frame that resets the match and opens the preview
  Chara1P = c.chara1;
  Chara2P = c.chara2;
  Fighter[1].Image = Fighter[2].Image = 5;
  MenuStep();
  int clear = LastClear();
  ASSERT_EQ(clear, HEAD_OPS);  // right after the head
  KitDrawOp f1 = KitTestDrawAt(clear + 1);
  KitDrawOp f2 = KitTestDrawAt(clear + 2);
  EXPECT_EQ(f1.kind, KIT_OP_IMAGE);
  EXPECT_EQ(f1.image, c.image1);
  EXPECT_EQ(f1.x, 100);
  EXPECT_EQ(f1.y, 200);
  EXPECT_EQ(f1.flag, 1);
  EXPECT_EQ(f2.kind, KIT_OP_IMAGE);
  EXPECT_EQ(f2.image, c.image2);
  EXPECT_EQ(f2.x, 440);
  EXPECT_EQ(f2.y, 200);
  EXPECT_EQ(f2.flag, 1);
  EXPECT_EQ(Fighter[1].Image, c.image1);
  EXPECT_EQ(Fighter[2].Image, c.image2);
}

// Fighter 1 faces right (frame 0), fighter 2 left (frame 7).
INSTANTIATE_TEST_SUITE_P(Characters, Preview,
                         ::testing::Values(PreviewCase{CHARA_PIBBON, CHARA_PIBBON, 1000, 1007},
                                           PreviewCase{CHARA_PIBBON, CHARA_TEMBREL, 1000, 2007},
                                           PreviewCase{CHARA_TEMBREL, CHARA_PIBBON, 2000, 1007},
                                           PreviewCase{CHARA_TEMBREL, CHARA_TEMBREL, 2000, 2007}));

// The countdown's drawing in this frame: a white text at y 240, or -1.
static int CountdownOp() {
  int found = -1;
  for (int i = 0; i < KitTestDrawCount(); i++) {
    KitDrawOp op = KitTestDrawAt(i);
    if (op.kind == KIT_OP_TEXT && op.y == 240 && (op.x == 320 || op.x == 315)) {
      EXPECT_EQ(found, -1) << "two countdown texts in one frame";
      found = i;
    }
  }
  return found;
}

TEST_F(MenuSelect, CountdownShowsThreeTwoOneGoByMenuCountThenSwitchesToTheBattle) {
  MenuState = MENU_SELECT2;
  MenuCount = 150;
  TwoPlayer = 1;
  Chara1P = CHARA_TEMBREL;
  HoldPad(PAD_A | PAD_B);  // no input is read in the preview
  KitTestSetJoypad(PAD_A | PAD_B);
  for (int m = 151; m <= 260; m++) {  // MenuCount after the preview's increment
    SCOPED_TRACE(m);
    ASSERT_EQ(Scene, SCENE_MENU);
    ASSERT_EQ(MenuState, MENU_SELECT2);
    MenuStep();
    EXPECT_EQ(MenuCount, m == 260 ? 0 : m);
    const char* text = nullptr;
    int x = 320, size = 16;
    if (m > 180 && m < 200) text = "3", size = 20;
    if (m > 200 && m < 220) text = "2";
    if (m > 220 && m < 240) text = "1";
    if (m > 240 && m < 260) text = "GO!", x = 315;
    int op = CountdownOp();
    if (!text) {
      EXPECT_EQ(op, -1);
      continue;
    }
    ASSERT_GE(op, 0);
    EXPECT_TRUE(TextOpIs(op, text, x, 240, ColWhite, size));
    EXPECT_EQ(op, KitTestDrawCount() - 1);  // over the preview
    // Nothing moves in the preview.
    EXPECT_FLOAT_EQ(Fighter[1].X, 100.0f);
    EXPECT_FLOAT_EQ(Fighter[2].Y, 200.0f);
  }
  // The switch comes in the frame that reached 260.
  EXPECT_EQ(Scene, SCENE_BATTLE);
  EXPECT_EQ(MenuState, MENU_INTRO);
  EXPECT_EQ(MenuCount, 0);
  EXPECT_EQ(Fade, 0);
  EXPECT_EQ(Input[2], 0);  // the preview reads no pad
  // The first battle frame starts from the preview's places and facings.
  EXPECT_FLOAT_EQ(Fighter[1].X, 100.0f);
  EXPECT_FLOAT_EQ(Fighter[1].Y, 200.0f);
  EXPECT_EQ(Fighter[1].Dir, DIR_RIGHT);
  EXPECT_EQ(Fighter[1].Image, ImgTmb[0]);
  EXPECT_FLOAT_EQ(Fighter[2].X, 440.0f);
  EXPECT_FLOAT_EQ(Fighter[2].Y, 200.0f);
  EXPECT_EQ(Fighter[2].Dir, DIR_LEFT);
  EXPECT_EQ(Fighter[2].Image, ImgPib[7]);
  EXPECT_FLOAT_EQ(Fighter[1].Gauge, 1.0f);
  EXPECT_STREQ(Fighter[2].Label, "Player 2");
  KitTestSetJoypad(0);
  HoldPad(0);
  StepFrame();
  EXPECT_NE(Scene, SCENE_MENU);  // that frame was the battle's
  EXPECT_EQ(MenuCount, 0);
}

TEST_F(MenuSelect, HeldConfirmRunsBothChoicesAndTheBattleBeginsInThe159thFrameFromTheSecondConfirm) {
  MenuState = MENU_SELECT1;
  HoldPad(PAD_A);
  int frames = 0;
  while (MenuState == MENU_SELECT1 && frames < 1000) {
    StepFrame();
    frames++;
  }
  EXPECT_EQ(frames, 49 + 50);  // wait, then the confirm frame and 49 more
  ASSERT_EQ(MenuState, MENU_SELECT2);
  frames = 0;
  while (Scene == SCENE_MENU && frames < 1000) {
    StepFrame();
    frames++;
  }
  EXPECT_EQ(frames, 49 + 158);
}

// Whatever the status display draws comes after both fighters, and leaves
// the font size at 16 for the countdown's "2".
TEST_F(MenuSelect, PreviewDrawsTheStatusOverTheFighters) {
  MenuState = MENU_SELECT2;
  MenuCount = 150;
  MenuStep();
  int clear = LastClear();
  EXPECT_EQ(KitTestDrawAt(clear + 1).kind, KIT_OP_IMAGE);
  EXPECT_EQ(KitTestDrawAt(clear + 2).kind, KIT_OP_IMAGE);
  EXPECT_GT(KitTestDrawCount(), clear + 3);
  MenuCount = 200;
  MenuStep();  // 201: "2" with no size of its own
  int op = CountdownOp();
  ASSERT_GE(op, 0);
  EXPECT_EQ(KitTestDrawAt(op).textSize, 16);
}
