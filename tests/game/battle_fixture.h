// battle_fixture.h -- a battle under way, with pictures told apart by handle
#pragma once
#include <vector>

#include "fixture.h"

// Fake image handles, distinct per table entry, so that a test can tell which
// picture a fighter, shot or effect shows. No image is loaded, so drawing any
// of them draws nothing; the draw log still records the handle.
inline void SetFakeImageHandles() {
  for (int i = 0; i < 14; i++) ImgPib[i] = 100 + i;
  for (int i = 0; i < 6; i++) ImgPbx[i] = 200 + i;
  for (int i = 0; i < 14; i++) ImgTmb[i] = 300 + i;
  for (int i = 0; i < 5; i++) ImgTmx[i] = 400 + i;
  for (int r = 0; r < POOL_MAX; r++) PibbonShot[r].Image = ImgPbx[0];
}

// Picture frame 00..06 of a character by facing: right entry n, left 7 + n.
inline int PibFrame(int n, int dir) { return dir == DIR_RIGHT ? ImgPib[n] : ImgPib[7 + n]; }
inline int TmbFrame(int n, int dir) { return dir == DIR_RIGHT ? ImgTmb[n] : ImgTmb[7 + n]; }
inline int CharaFrame(int chara, int n, int dir) {
  return chara == CHARA_PIBBON ? PibFrame(n, dir) : TmbFrame(n, dir);
}

inline int Opposite(int dir) { return dir == DIR_RIGHT ? DIR_LEFT : DIR_RIGHT; }

inline const char* CharaName(int chara) { return chara == CHARA_PIBBON ? "Pibbon" : "Tembrel"; }

// Two players (player 2 on the joypad), in the battle scene, after a reset.
class BattleTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetFakeImageHandles();
    TwoPlayer = 1;
    Scene = SCENE_BATTLE;
  }
  void NewMatch(int chara1, int chara2) {
    Chara1P = chara1;
    Chara2P = chara2;
    ResetBattle();
  }
  // One controller call for fighter p with these pad bits.
  void Control(int p, int pad) {
    Input[p] = pad;
    if (Fighter[p].Kind == CHARA_PIBBON)
      UpdatePibbon(p);
    else
      UpdateTembrel(p);
  }
  // One whole battle frame; player 2's bits come through the joypad.
  void Frame(int pad1, int pad2) {
    Input[1] = pad1;
    KitTestSetJoypad(pad2);
    KitTestClearLog();
    BattleFrame();
  }
};

// Every field of two records, one by one (the record has padding).
inline void ExpectSameRecord(const GameObject& a, const GameObject& b) {
  EXPECT_STREQ(a.Label, b.Label);
  EXPECT_EQ(a.Owner, b.Owner);
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.X, b.X);
  EXPECT_EQ(a.Y, b.Y);
  EXPECT_EQ(a.Speed, b.Speed);
  EXPECT_EQ(a.Image, b.Image);
  EXPECT_EQ(a.Gauge, b.Gauge);
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.HitWidth, b.HitWidth);
  EXPECT_EQ(a.HitHeight, b.HitHeight);
  EXPECT_EQ(a.Dir, b.Dir);
  EXPECT_EQ(a.State, b.State);
  EXPECT_EQ(a.Charge, b.Charge);
  EXPECT_EQ(a.Timer, b.Timer);
  EXPECT_EQ(a.AttackDir, b.AttackDir);
  EXPECT_EQ(a.Power, b.Power);
}

// The images drawn since the log was last cleared, in order.
inline std::vector<int> DrawnImages() {
  std::vector<int> out;
  for (int i = 0; i < KitTestDrawCount(); i++) {
    KitDrawOp op = KitTestDrawAt(i);
    if (op.kind == KIT_OP_IMAGE) out.push_back(op.image);
  }
  return out;
}
