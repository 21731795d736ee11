// menu_title_test.cpp -- the menu head, the title intro, the mode menu and the gravity chord
#include "menu_helpers.h"

// The chord the mode menu listens for: G, R and V.
constexpr int SC_G = 0x22;
constexpr int SC_R = 0x13;
constexpr int SC_V = 0x2F;

static void HoldChord(bool held) {
  KitTestSetKey(SC_G, held);
  KitTestSetKey(SC_R, held);
  KitTestSetKey(SC_V, held);
}

class MenuTitle : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Stand-in handles: nothing is drawn for them, but the log shows which one.
    ImgTitle = 900;
    ImgTmx[4] = 901;
    ImgPbx[5] = 902;
  }
};

// ---- the intro ----

// The grey level of the intro's one full-screen box in its frame n.
static int IntroGrey(int n) {
  if (n <= 128) return 2 * (n - 1);        // fade in from black
  if (n <= 500) return 255;                // white
  if (n <= 628) return 255 - 2 * (n - 501);  // fade out
  return 0;
}

class IntroTimeline : public MenuTitle, public ::testing::WithParamInterface<bool> {};

TEST_P(IntroTimeline, ShowsItsPartsByFrameNumberAndHandsOverAfter701) {
  if (GetParam()) {  // no key skips or changes the intro
    HoldPad(PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT | PAD_A | PAD_B);
    HoldChord(true);
    KitTestSetJoypad(PAD_A | PAD_B);
  }
  int randoms = KitTestRandomCalls();
  for (int n = 1; n <= 701; n++) {
    SCOPED_TRACE(n);
    ASSERT_EQ(MenuState, MENU_INTRO);
    MenuStep();
    int last = KitTestDrawCount() - 1;
    int grey = IntroGrey(n);

    // Exactly one full-screen box, and in the fade-out it covers everything.
    ASSERT_EQ(CountKind(KIT_OP_RECT), 1);
    int box = -1;
    for (int i = 0; i <= last; i++)
      if (KitTestDrawAt(i).kind == KIT_OP_RECT) box = i;
    KitDrawOp rect = KitTestDrawAt(box);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.x2, 640);
    EXPECT_EQ(rect.y2, 480);
    EXPECT_EQ(rect.flag, 1);
    EXPECT_EQ(rect.color, MakeColor(grey, grey, grey));
    EXPECT_EQ(KitTestPixel(0, 0), MakeColor(grey, grey, grey));
    EXPECT_EQ(KitTestPixel(639, 479), MakeColor(grey, grey, grey));
    if (n > 500) {
      EXPECT_EQ(box, last);
    }

    // The title picture from frame 181, opaque; no decorations in the intro.
    int images = CountKind(KIT_OP_IMAGE);
    ASSERT_EQ(images, n > 180 ? 1 : 0);
    if (images) {
      KitDrawOp img = KitTestDrawAt(n <= 500 ? 2 : 1);  // after the box, or under the covering one
      EXPECT_EQ(img.kind, KIT_OP_IMAGE);
      EXPECT_EQ(img.image, ImgTitle);
      EXPECT_EQ(img.x, 160);
      EXPECT_EQ(img.y, 120);
      EXPECT_EQ(img.flag, 0);
    }

    // The series and credit lines from frame 231; no Esc hint in the intro.
    ASSERT_EQ(CountKind(KIT_OP_TEXT), n > 230 ? 2 : 0);
    if (n > 230) {
      int s = FindText("\"Quorrelゲームシリーズ\"");
      ASSERT_GE(s, 0);
      EXPECT_TRUE(TextOpIs(s, "\"Quorrelゲームシリーズ\"", 200, 400, ColGray, 16));
      KitDrawOp credit = KitTestDrawAt(s + 1);
      EXPECT_EQ(credit.kind, KIT_OP_TEXT);
      EXPECT_EQ(credit.x, 250);
      EXPECT_EQ(credit.y, 460);
      EXPECT_EQ(credit.color, ColGray);
      EXPECT_EQ(credit.textSize, 16);
      EXPECT_GT(strlen(credit.text), 0u);
      EXPECT_EQ(strchr(credit.text, '\n'), nullptr);  // one line
    }
    if (n <= 700) {
      EXPECT_EQ(MenuCount, n);
    }
  }
  // After its 701st frame the mode menu takes over from a clean start.
  EXPECT_EQ(MenuState, MENU_MODE);
  EXPECT_EQ(MenuCount, 0);
  EXPECT_EQ(Fade, 0);
  EXPECT_EQ(FixedGravity, 0);
  EXPECT_EQ(KitTestRandomCalls(), randoms);
}

INSTANTIATE_TEST_SUITE_P(KeysUpOrHeld, IntroTimeline, ::testing::Bool());

// ---- the head: decorations and Esc hint ----

TEST_F(MenuTitle, HeadDrawsDecorationsThenEscHintInEveryStateAboveIntro) {
  const int states[] = {MENU_MODE, MENU_SELECT1, MENU_SELECT2};
  for (int state : states) {
    SCOPED_TRACE(state);
    for (int i = 0; i < 3; i++) {
      Deco1X[i] = 10 * i;
      Deco1Y[i] = 100 + i;
      Deco1Speed[i] = 5 + i;
      Deco2X[i] = -50 + i;
      Deco2Y[i] = 200 + i;
      Deco2Speed[i] = 2 + i;
    }
    MenuState = state;
    MenuCount = 0;
    MenuStep();
    // Kind 1 number 0, kind 2 number 0, kind 1 number 1, ... each moved first.
    for (int i = 0; i < 3; i++) {
      KitDrawOp d1 = KitTestDrawAt(1 + 2 * i);
      KitDrawOp d2 = KitTestDrawAt(2 + 2 * i);
      EXPECT_EQ(d1.kind, KIT_OP_IMAGE);
      EXPECT_EQ(d1.image, ImgTmx[4]);
      EXPECT_EQ(d1.x, 10 * i + 5 + i);
      EXPECT_EQ(d1.y, 100 + i);
      EXPECT_EQ(d1.flag, 1);
      EXPECT_EQ(d2.kind, KIT_OP_IMAGE);
      EXPECT_EQ(d2.image, ImgPbx[5]);
      EXPECT_EQ(d2.x, -50 + i + 2 + i);
      EXPECT_EQ(d2.y, 200 + i);
      EXPECT_EQ(d2.flag, 1);
    }
    EXPECT_TRUE(TextOpIs(7, "[ESC]キーで終了", 8, 463, ColDarkRed, 16));
    EXPECT_TRUE(TextOpIs(8, "[ESC]キーで終了", 5, 460, ColRed, 16));
  }
}

TEST_F(MenuTitle, DecorationRespawnsOnlyOncePast800) {
  for (int i = 0; i < 3; i++) {  // the others stay far off to the left
    Deco1X[i] = Deco2X[i] = -10000;
    Deco1Speed[i] = Deco2Speed[i] = 1;
  }
  Deco1X[0] = 790;  // 800 after the first move: not yet
  Deco1Speed[0] = 10;
  Deco2X[1] = 799;  // 801 after the first move: respawned at once
  Deco2Speed[1] = 2;
  MenuState = MENU_MODE;
  int base = KitTestRandomCalls();

  KitTestQueueRandom(0);  // x -32
  KitTestQueueRandom(0);  // y 0
  KitTestQueueRandom(0);  // speed 2
  MenuStep();
  EXPECT_EQ(KitTestDrawAt(1).x, 800);
  EXPECT_EQ(Deco1X[0], 800);
  EXPECT_EQ(KitTestDrawAt(4).x, 801);  // still drawn where it went off
  EXPECT_EQ(Deco2X[1], -32);
  EXPECT_EQ(Deco2Y[1], 0);
  EXPECT_EQ(Deco2Speed[1], 2);
  ASSERT_EQ(KitTestRandomCalls(), base + 3);
  EXPECT_EQ(KitTestRandomMax(base), 200);
  EXPECT_EQ(KitTestRandomMax(base + 1), 448);
  EXPECT_EQ(KitTestRandomMax(base + 2), 5);

  KitTestQueueRandom(200);  // x -270
  KitTestQueueRandom(455);  // y 455
  KitTestQueueRandom(5);    // speed 10
  MenuStep();
  EXPECT_EQ(KitTestDrawAt(1).x, 810);
  EXPECT_EQ(Deco1X[0], -270);
  EXPECT_EQ(Deco1Y[0], 455);
  EXPECT_EQ(Deco1Speed[0], 10);
  EXPECT_EQ(KitTestDrawAt(4).x, -30);  // the respawned one enters from its new place
  EXPECT_EQ(KitTestDrawAt(4).y, 0);
  ASSERT_EQ(KitTestRandomCalls(), base + 6);
  EXPECT_EQ(KitTestRandomMax(base + 3), 200);
  EXPECT_EQ(KitTestRandomMax(base + 4), 455);
  EXPECT_EQ(KitTestRandomMax(base + 5), 5);

  MenuStep();
  EXPECT_EQ(KitTestDrawAt(1).x, -260);
  EXPECT_EQ(KitTestDrawAt(1).y, 455);
  EXPECT_EQ(KitTestRandomCalls(), base + 6);
}

// ---- the mode menu ----

TEST_F(MenuTitle, ModeMenuShowsItsItemsInItsFiftiethFrameAndAHeldConfirmActsThen) {
  MenuState = MENU_MODE;
  HoldPad(PAD_A);  // held from before the menu opened
  for (int n = 1; n <= 49; n++) {
    SCOPED_TRACE(n);
    MenuStep();
    EXPECT_EQ(MenuCount, n);
    ASSERT_EQ(KitTestDrawCount(), HEAD_OPS + 4);  // the title block alone
    ExpectTitleBlockAt(HEAD_OPS);
  }
  MenuStep();
  ExpectTitleBlockAt(HEAD_OPS);
  int i = HEAD_OPS + 4;
  EXPECT_TRUE(TextOpIs(i, "1P対戦", 280, 350, ColRed, 20));
  EXPECT_TRUE(TextOpIs(i + 1, "2P対戦", 280, 380, ColGray, 20));
  // Confirmed in the same frame: the first animation drawing lies on the item.
  EXPECT_TRUE(TextOpIs(i + 2, "1P対戦", 280, 350, MakeColor(255, 0, 0), 20));
  EXPECT_EQ(KitTestDrawCount(), i + 3);
  EXPECT_EQ(MenuCount, 102);
  EXPECT_EQ(Fade, 4);
}

struct ModeCase {
  const char* rule;
  int keys;       // player 1's held pad bits
  int joypad;
  int before;     // TwoPlayer before the frame
  int after;
  bool confirms;
};

class ModeSelection : public MenuTitle, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSelection, SelectsWithUpAndDownAndConfirmsWithA) {
  const ModeCase& c = GetParam();
  MenuState = MENU_MODE;
  MenuCount = 49;  // the next frame is the first with live items
  TwoPlayer = c.before;
  HoldPad(c.keys);
  KitTestSetJoypad(c.joypad);
  MenuStep();
  EXPECT_EQ(TwoPlayer, c.after);
  int i = HEAD_OPS + 4;
  EXPECT_TRUE(TextOpIs(i, "1P対戦", 280, 350, c.after == 0 ? ColRed : ColGray, 20));
  EXPECT_TRUE(TextOpIs(i + 1, "2P対戦", 280, 380, c.after == 0 ? ColGray : ColRed, 20));
  if (c.confirms) {
    EXPECT_EQ(MenuCount, 102);
    EXPECT_TRUE(TextOpIs(i + 2, c.after == 0 ? "1P対戦" : "2P対戦", 280, c.after == 0 ? 350 : 380,
                         MakeColor(255, 0, 0), 20));
  } else {
    EXPECT_EQ(MenuCount, 50);
    EXPECT_EQ(KitTestDrawCount(), i + 2);
  }
  EXPECT_EQ(MenuState, MENU_MODE);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeSelection,
    ::testing::Values(ModeCase{"NothingKeeps1P", 0, 0, 0, 0, false},
                      ModeCase{"NothingKeeps2P", 0, 0, 1, 1, false},
                      ModeCase{"DownSelects2P", PAD_DOWN, 0, 0, 1, false},
                      ModeCase{"UpSelects1P", PAD_UP, 0, 1, 0, false},
                      ModeCase{"UpWinsOverDown", PAD_UP | PAD_DOWN, 0, 1, 0, false},
                      ModeCase{"DownAndAConfirm2P", PAD_DOWN | PAD_A, 0, 0, 1, true},
                      ModeCase{"BLeftRightDoNothing", PAD_B | PAD_LEFT | PAD_RIGHT, 0, 0, 0, false},
                      ModeCase{"JoypadDoesNothing", 0, PAD_DOWN | PAD_A, 0, 0, false}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.rule); });

class ModeConfirm : public MenuTitle, public ::testing::WithParamInterface<int> {};

TEST_P(ModeConfirm, ItemSlidesRightAndDarkensForFiftyFramesThenFirstChoiceOpens) {
  TwoPlayer = GetParam();
  MenuState = MENU_MODE;
  MenuCount = 49;
  HoldPad(PAD_A);  // kept held: the animation reads no input
  const char* item = TwoPlayer == 0 ? "1P対戦" : "2P対戦";
  int y = TwoPlayer == 0 ? 350 : 380;
  for (int k = 0; k < 50; k++) {  // k = 0 is the confirming frame
    SCOPED_TRACE(k);
    EXPECT_EQ(MenuState, MENU_MODE);
    MenuStep();
    ExpectTitleBlockAt(HEAD_OPS);
    int last = KitTestDrawCount() - 1;
    EXPECT_TRUE(TextOpIs(last, item, 280 + 2 * k, y, MakeColor(255 - 4 * k, 0, 0), 20));
    EXPECT_EQ(CountKind(KIT_OP_TEXT), 2 + 4 + (k == 0 ? 3 : 1));
  }
  EXPECT_EQ(MenuState, MENU_SELECT1);
  EXPECT_EQ(MenuCount, 0);
  EXPECT_EQ(Fade, 0);
}

INSTANTIATE_TEST_SUITE_P(BothItems, ModeConfirm, ::testing::Values(0, 1));

// ---- the gravity chord ----

static bool IsGravityMessage(const KitDrawOp& op) {
  return IsText(op, "[重力増]無効") || IsText(op, "[重力増]有効");
}

static int GravityMessages() {
  int n = 0;
  for (int i = 0; i < KitTestDrawCount(); i++)
    if (IsGravityMessage(KitTestDrawAt(i))) n++;
  return n;
}

TEST_F(MenuTitle, HeldChordTogglesOncePer128FramesWithAFadingMessage) {
  MenuState = MENU_MODE;
  HoldChord(true);
  int toggles[8];
  int count = 0;
  int before = FixedGravity;
  for (int f = 1; f <= 400; f++) {
    SCOPED_TRACE(f);
    MenuStep();
    if (FixedGravity != before && count < 8) toggles[count++] = f;
    before = FixedGravity;
    // k counts the frames since the last toggle, the toggling frame as 1.
    int k = (f - 1) % 128 + 1;
    int last = KitTestDrawCount() - 1;
    const char* text = FixedGravity == 1 ? "[重力増]無効" : "[重力増]有効";
    EXPECT_TRUE(TextOpIs(last, text, 5, 5, MakeColor(256 - 2 * k, 0, 0), 16));
    EXPECT_EQ(GravityMsgTime, 256 - 2 * k);
  }
  ASSERT_EQ(count, 4);
  EXPECT_EQ(toggles[0], 1);  // first toggle of a run: fixed gravity on
  EXPECT_EQ(toggles[1], 129);
  EXPECT_EQ(toggles[2], 257);
  EXPECT_EQ(toggles[3], 385);
  EXPECT_EQ(FixedGravity, 0);
}

TEST_F(MenuTitle, ChordNeedsAllThreeKeys) {
  const int codes[3] = {SC_G, SC_R, SC_V};
  MenuState = MENU_MODE;
  for (int missing = 0; missing < 3; missing++) {
    SCOPED_TRACE(missing);
    for (int j = 0; j < 3; j++) KitTestSetKey(codes[j], j != missing);
    for (int f = 0; f < 5; f++) MenuStep();
    EXPECT_EQ(FixedGravity, 0);
    EXPECT_EQ(GravityMsgTime, 0);
    EXPECT_EQ(GravityMessages(), 0);
  }
}

TEST_F(MenuTitle, MessageTimerStandsStillOutsideTheModeMenuAndBarsTheChordUntilItRunsOut) {
  FixedGravity = 1;
  GravityMsgTime = 100;  // left over from an earlier visit of the mode menu
  HoldChord(true);
  struct Where {
    int scene, state;
  };
  const Where outside[] = {{SCENE_MENU, MENU_INTRO},   {SCENE_MENU, MENU_SELECT1},
                           {SCENE_MENU, MENU_SELECT2}, {SCENE_BATTLE, MENU_INTRO},
                           {SCENE_RESULT, MENU_MODE}};
  for (const Where& w : outside) {
    SCOPED_TRACE(w.scene * 10 + w.state);
    Scene = w.scene;
    MenuState = w.state;
    MenuCount = 0;
    for (int f = 0; f < 5; f++) {
      if (Scene == SCENE_MENU) {
        MenuStep();
        EXPECT_EQ(GravityMessages(), 0);
      } else {
        StepFrame();
      }
    }
    EXPECT_EQ(GravityMsgTime, 100);
    EXPECT_EQ(FixedGravity, 1);
  }

  // Back in the mode menu the message goes on from where it stood.
  Scene = SCENE_MENU;
  MenuState = MENU_MODE;
  MenuCount = 0;
  for (int f = 1; f <= 50; f++) {
    SCOPED_TRACE(f);
    MenuStep();
    EXPECT_TRUE(TextOpIs(KitTestDrawCount() - 1, "[重力増]無効", 5, 5, MakeColor(100 - 2 * f, 0, 0), 16));
    EXPECT_EQ(FixedGravity, 1);
  }
  MenuStep();  // the timer ran out in frame 50: the chord acts now
  EXPECT_EQ(FixedGravity, 0);
  EXPECT_TRUE(TextOpIs(KitTestDrawCount() - 1, "[重力増]有効", 5, 5, MakeColor(254, 0, 0), 16));
}

TEST_F(MenuTitle, ChordStillActsInTheFrameThatEndsTheConfirmAnimation) {
  MenuState = MENU_MODE;
  MenuCount = 150;  // the 50th animation frame
  Fade = 196;
  HoldChord(true);
  MenuStep();
  EXPECT_EQ(MenuState, MENU_SELECT1);
  EXPECT_EQ(FixedGravity, 1);
  EXPECT_EQ(GravityMsgTime, 254);
  EXPECT_TRUE(TextOpIs(KitTestDrawCount() - 1, "[重力増]無効", 5, 5, MakeColor(254, 0, 0), 16));
}
