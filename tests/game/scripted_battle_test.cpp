// scripted_battle_test.cpp -- whole battles from the reset to a fall-out
#include <string>

#include "battle_fixture.h"

class ScriptedBattleTest : public BattleTest {};

// An attacker that keeps level with its victim (and well clear of the
// bottom) and attacks all the time: Pibbon by charging full and firing its
// four shots, Tembrel by holding A (two shots per attack).
static int AttackerPad(int a, int v) {
  const GameObject& me = Fighter[a];
  int pad = 0;
  float target = Fighter[v].Y < 250.0f ? Fighter[v].Y : 250.0f;
  if (me.Y > target + 8.0f) pad |= PAD_UP;
  if (me.Y < target - 8.0f) pad |= PAD_DOWN;
  if (me.Kind == CHARA_PIBBON) {
    if (me.State == ST_FREE || (me.State == ST_CHARGE && me.Charge < 40)) pad |= PAD_B;
  } else {
    pad |= PAD_A;
  }
  return pad;
}

struct BattleCase {
  int chara1, chara2, attacker;
};

TEST_F(ScriptedBattleTest, TheDamagedFighterSinksFasterAndFallsOutFirst) {
  const int charas[2] = {CHARA_PIBBON, CHARA_TEMBREL};
  for (int c1 : charas)
    for (int c2 : charas)
      for (int attacker = 1; attacker <= 2; attacker++) {
        SCOPED_TRACE(std::string(CharaName(c1)) + " v " + CharaName(c2) + ", attacker " +
                     std::to_string(attacker));
        int victim = 3 - attacker;
        NewMatch(c1, c2);
        Scene = SCENE_BATTLE;
        Winner = 0;
        int frame = 0;
        float victimY = 0.0f;
        while (Scene == SCENE_BATTLE && frame < 400) {
          frame++;
          victimY = Fighter[victim].Y;
          int pad = AttackerPad(attacker, victim);
          if (attacker == 1)
            Frame(pad, 0);
          else
            Frame(0, pad);
        }
        EXPECT_EQ(Scene, SCENE_RESULT);
        EXPECT_EQ(Winner, attacker);
        // Hits sped the victim's sinking: an unhurt fighter lasts 280 frames.
        EXPECT_LT(frame, 281);
        EXPECT_GT(Fighter[victim].Gauge, 1.0f);
        EXPECT_EQ(Fighter[attacker].Gauge, 1.0f);
        EXPECT_LE(Fighter[attacker].Y, 480.0f);
        // The loss came on the first frame whose sinking took it past 480.
        EXPECT_LE(victimY, 480.0f);
        EXPECT_GT(Fighter[victim].Y, 480.0f);
      }
}
