// result_test.cpp -- the result screen: its texts, its length, its return
#include <string.h>

#include "fixture.h"

class Result : public GameTest {};

namespace {

struct ResultCase {
  int twoPlayer, winner;
  const char* text;
  int x, y;  // the text; its shadow lies 5 pixels right and down
};

const ResultCase kTexts[] = {
    {0, 1, "WIN", 250, 200},
    {0, 2, "LOSE", 240, 200},
    {0, 0, "LOSE", 240, 200},              // anything but 1 is fighter 2's win
    {1, 1, "Player [1] win", 120, 200},
    {1, 2, "Player [2] win", 120, 200},
    {3, 1, "Player [1] win", 120, 200},    // any non-zero TwoPlayer
};

// Frame-by-frame record of what each presented frame drew.
int FramesWithText;
char LastText[128];

void CountTextFrames(int) {
  for (int i = 0; i < KitTestDrawCount(); i++) {
    KitDrawOp op = KitTestDrawAt(i);
    if (op.kind == KIT_OP_TEXT) {
      FramesWithText++;
      strcpy(LastText, op.text);
      return;
    }
  }
}

}  // namespace

TEST_F(Result, DrawsTheWinnersTextOverItsShadowAtSize60) {
  for (const ResultCase& c : kTexts) {
    SCOPED_TRACE(::testing::Message() << "TwoPlayer " << c.twoPlayer << " Winner " << c.winner);
    TwoPlayer = c.twoPlayer;
    Winner = c.winner;
    ResultCount = 0;
    KitTestClearLog();
    ResultFrame();

    ASSERT_EQ(KitTestDrawCount(), 2);
    KitDrawOp shadow = KitTestDrawAt(0), text = KitTestDrawAt(1);
    EXPECT_EQ(shadow.kind, KIT_OP_TEXT);
    EXPECT_STREQ(shadow.text, c.text);
    EXPECT_EQ(shadow.x, c.x + 5);
    EXPECT_EQ(shadow.y, c.y + 5);
    EXPECT_EQ(shadow.color, ColDarkRed);
    EXPECT_EQ(shadow.textSize, 60);
    EXPECT_EQ(text.kind, KIT_OP_TEXT);
    EXPECT_STREQ(text.text, c.text);
    EXPECT_EQ(text.x, c.x);
    EXPECT_EQ(text.y, c.y);
    EXPECT_EQ(text.color, ColRed);
    EXPECT_EQ(text.textSize, 60);
  }
  EXPECT_EQ(ColRed, MakeColor(255, 0, 0));
  EXPECT_EQ(ColDarkRed, MakeColor(100, 0, 0));
}

// Held keys, A and B among them, neither shorten nor end the screen: it shows
// for 201 frames, then the mode menu (never the intro) runs from the next.
TEST_F(Result, Lasts201FramesWhateverIsHeldThenReturnsToTheModeMenu) {
  const int keys[] = {KEY_Z, KEY_X, 0xC8, 0xD0, 0xCB, 0xCD};  // Z, X, the four arrows
  for (int key : keys) KitTestSetKey(key, 1);
  KitTestSetJoypad(PAD_A + PAD_B);
  KitTestSetFlipHook(CountTextFrames);

  // Two matches in a row: the reset before each battle starts the count over.
  for (int match = 0; match < 2; match++) {
    SCOPED_TRACE(::testing::Message() << "match " << match + 1);
    ResetBattle();
    // As the switch into the battle left the menu.
    MenuState = MENU_INTRO;
    MenuCount = 0;
    Fade = 0;
    Winner = 2;
    Scene = SCENE_RESULT;
    FramesWithText = 0;

    for (int frame = 1; frame <= 200; frame++) {
      StepFrame();
      ASSERT_EQ(Scene, SCENE_RESULT) << "frame " << frame;
      ASSERT_EQ(MenuState, MENU_INTRO) << "frame " << frame;
    }
    EXPECT_EQ(Input[1], PAD_DOWN + PAD_LEFT + PAD_RIGHT + PAD_UP + PAD_A + PAD_B);
    StepFrame();  // the 201st is still drawn and presented
    EXPECT_EQ(FramesWithText, 201);
    EXPECT_STREQ(LastText, "LOSE");
    EXPECT_EQ(Scene, SCENE_MENU);
    EXPECT_EQ(MenuState, MENU_MODE);
    EXPECT_EQ(ResultCount, 201);
    EXPECT_EQ(MenuCount, 0);
    EXPECT_EQ(Fade, 0);
  }
  KitTestSetFlipHook(nullptr);
}
