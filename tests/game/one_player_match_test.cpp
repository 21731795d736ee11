// one_player_match_test.cpp -- a whole one-player match against the computer,
// from the battle reset through the result screen back to the mode menu
//
// It needs the fighters' controllers: while they are missing, fighter 1 never
// sinks and the test skips itself.
#include <string.h>

#include "fixture.h"

namespace {

// What one presented frame drew, gathered by the flip hook.
struct FrameSeen {
  int labelOne, labelCom, barOne, barTwo;
  int texts;
  char lastText[128];
};
FrameSeen Seen;

void RecordFrame(int) {
  memset(&Seen, 0, sizeof Seen);
  for (int i = 0; i < KitTestDrawCount(); i++) {
    KitDrawOp op = KitTestDrawAt(i);
    if (op.kind == KIT_OP_TEXT) {
      Seen.texts++;
      strcpy(Seen.lastText, op.text);
      if (strcmp(op.text, "[1]") == 0 && op.color == ColRed) Seen.labelOne++;
      if (strcmp(op.text, "[COM]") == 0 && op.color == ColBlue) Seen.labelCom++;
    }
    if (op.kind == KIT_OP_RECT && op.flag == 1 && op.y2 == 460) {
      if (op.x == 5 && op.x2 == 15) Seen.barOne++;
      if (op.x == 625 && op.x2 == 635) Seen.barTwo++;
    }
  }
}

// The computer's draws come from a fixed stream of 0s and 1s, valid for every
// max it uses, so the match plays out the same way on every run.
unsigned StreamState;
void TopUpRandoms() {
  while (KitTestQueuedRandoms() < 16) {
    StreamState = StreamState * 1103515245u + 12345u;
    KitTestQueueRandom((int)((StreamState >> 16) & 1));
  }
}

}  // namespace

class OnePlayerMatch : public GameTest {};

TEST_F(OnePlayerMatch, IdlePlayerSinksOutAndTheResultScreenSaysLose) {
  const int computerCharas[] = {CHARA_PIBBON, CHARA_TEMBREL};
  for (int chara : computerCharas) {
    SCOPED_TRACE(::testing::Message() << "computer plays " << chara);
    StreamState = 1;
    TwoPlayer = 0;
    Chara1P = CHARA_PIBBON;
    Chara2P = chara;
    ResetBattle();
    // As the countdown leaves things when the battle starts.
    MenuState = MENU_INTRO;
    MenuCount = 0;
    Fade = 0;
    Scene = SCENE_BATTLE;
    KitTestSetFlipHook(RecordFrame);

    // Player 1 holds nothing, so its fighter sinks 1 pixel a frame from y 200
    // and falls out on the 281st frame at the latest (sooner if it is hit).
    int battleFrames = 0;
    while (Scene == SCENE_BATTLE && battleFrames < 281) {
      TopUpRandoms();
      StepFrame();
      battleFrames++;
      ASSERT_EQ(Seen.labelOne, 1) << "battle frame " << battleFrames;
      ASSERT_EQ(Seen.labelCom, 1) << "battle frame " << battleFrames;
      ASSERT_EQ(Seen.barOne, 1) << "battle frame " << battleFrames;
      ASSERT_EQ(Seen.barTwo, 1) << "battle frame " << battleFrames;
    }
    ASSERT_EQ(Scene, SCENE_RESULT) << "no fall-out in " << battleFrames << " frames";
    // The computer climbs back whenever it sinks low, so fighter 1 goes first.
    EXPECT_EQ(Winner, 2);
    EXPECT_GT(Fighter[1].Y, 480.0f);
    EXPECT_LT(Fighter[2].Y, 480.0f);

    int resultFrames = 0;
    while (Scene == SCENE_RESULT && resultFrames < 300) {
      StepFrame();
      resultFrames++;
      ASSERT_EQ(Seen.texts, 2) << "result frame " << resultFrames;
      ASSERT_STREQ(Seen.lastText, "LOSE") << "result frame " << resultFrames;
    }
    EXPECT_EQ(resultFrames, 201);
    EXPECT_EQ(Scene, SCENE_MENU);
    EXPECT_EQ(MenuState, MENU_MODE);
    KitTestSetFlipHook(nullptr);
  }
}
