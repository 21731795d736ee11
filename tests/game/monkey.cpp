// monkey.cpp -- the monkey: random input through the message hook, the rules checked in the flip hook
#include "monkey.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "game.h"
#include "kit_internal.h"
#include "kit_test.h"
#include "menu_helpers.h"

// The gravity chord's letter keys.
static const int SC_G = 0x22;
static const int SC_R = 0x13;
static const int SC_V = 0x2F;

// A battle that has lasted this long is ended by letting the monkey's
// fighters sink (holding down), so that every run keeps making matches.
static const long FORCE_END_AFTER = 2500;

// A release wait longer than this is a hang: the monkey always lets go of B
// within a few turns.
static const int WAIT_TURNS_MAX = 1000;

// How each player of a battle leans: percent of new holds with up, with down.
// A fourth style aims instead: it keeps level with the other fighter and
// faces it, so that its shots and strikes hit and gauges grow high.
static const int STYLES[3][2] = {{10, 30}, {20, 20}, {30, 12}};
static const int AIMING = 3;

static struct {
  MonkeyRun run;
  MonkeyStats* st;
  uint64_t rng;
  bool atHead;
  long heads;
  int sceneAtHead, stateAtHead;
  int bits[3], hold[3], style[3];
  int chordLeft;
  int waitTurns, waitLimit;
  long battleFrames;
  int resultFrames;
  bool forcing;
  bool failed;
  char failure[640];

  // What the last frame left, for the rules that compare frames.
  int prevScene, prevFixedGravity, prevMsgTime, prevTwoPlayer, prevChara1P, prevChara2P;
  float prevGauge[3];
  GameObject prevShots[2][POOL_MAX];

  // Start-up's tables and constants, which nothing may change afterwards.
  GameObject pibBase, tmbBase;
  GameObject pools[5][POOL_MAX];
  int images[40];
  int colors[9];
} M;

// ---- the monkey's own generator (splitmix64): the kit's is the game's ----

static uint64_t NextRandom() {
  uint64_t z = (M.rng += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
static int Below(int n) { return (int)(NextRandom() % (uint64_t)n); }
static bool Chance(int percent) { return Below(100) < percent; }

static bool Fail(long frame, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
static bool Fail(long frame, const char* fmt, ...) {
  if (M.failed) return false;
  M.failed = true;
  int n = snprintf(M.failure, sizeof M.failure, "frame %ld (seed %llu, scene %d, menu state %d): ", frame,
                   (unsigned long long)M.run.seed, M.sceneAtHead, M.stateAtHead);
  if (n < 0 || n >= (int)sizeof M.failure) return false;
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(M.failure + n, sizeof M.failure - (size_t)n, fmt, ap);
  va_end(ap);
  return false;
}

#define RULE(cond, ...) \
  do {                  \
    if (!(cond)) return Fail(frame, __VA_ARGS__); \
  } while (0)

// ---- input ----

static int MenuBits() {
  int b = 0;
  if (Chance(55)) b |= PAD_A;  // choices confirm soon
  if (Chance(5)) b |= PAD_B;   // and are sometimes cancelled
  if (Chance(25)) b |= PAD_UP;
  if (Chance(25)) b |= PAD_DOWN;
  if (Chance(10)) b |= PAD_LEFT;
  if (Chance(10)) b |= PAD_RIGHT;
  return b;
}

static int AimingBits(int p) {
  const GameObject& me = Fighter[p];
  const GameObject& other = Fighter[3 - p];
  int b = 0;
  if (Chance(80)) {
    float dy = other.Y - me.Y;
    if (dy > 8.0f) b |= PAD_DOWN;
    if (dy < -8.0f) b |= PAD_UP;
  }
  if (Chance(60)) b |= other.X > me.X ? PAD_RIGHT : PAD_LEFT;
  if (Chance(30)) b |= PAD_A;
  if (Chance(25)) b |= PAD_B;
  return b;
}

static int BattleBits(int p) {
  if (M.style[p] == AIMING) return AimingBits(p);
  int b = 0;
  int h = Below(100);
  if (h < 30)
    b |= PAD_LEFT;
  else if (h < 60)
    b |= PAD_RIGHT;
  else if (h < 65)
    b |= PAD_LEFT | PAD_RIGHT;
  int up = STYLES[M.style[p]][0], down = STYLES[M.style[p]][1];
  int v = Below(100);
  if (v < up)
    b |= PAD_UP;
  else if (v < up + down)
    b |= PAD_DOWN;
  else if (v < up + down + 4)
    b |= PAD_UP | PAD_DOWN;
  if (Chance(25)) b |= PAD_A;
  if (Chance(20)) b |= PAD_B;
  return b;
}

// New bits for each player whose hold has run out; held keys act again in
// every frame, so holds of many frames make charges and long attacks.
static void ChooseInput() {
  for (int p = 1; p <= 2; p++) {
    if (--M.hold[p] > 0) continue;
    if (Scene == SCENE_MENU) {
      M.bits[p] = MenuBits();
      M.hold[p] = 1 + Below(6);
    } else if (Scene == SCENE_BATTLE) {
      M.bits[p] = BattleBits(p);
      M.hold[p] = 1 + Below(M.style[p] == AIMING ? 12 : 40);
    } else {
      M.bits[p] = (int)(NextRandom() & 0x3F);  // the result screen reads no keys
      M.hold[p] = 1 + Below(20);
    }
  }
  M.forcing = Scene == SCENE_BATTLE && M.battleFrames >= FORCE_END_AFTER;
  if (M.forcing) M.bits[1] = M.bits[2] = PAD_DOWN;

  // The chord now and then on the mode menu; it may stay held after it.
  if (Scene == SCENE_MENU && MenuState == MENU_MODE && M.chordLeft == 0 && Below(60) == 0)
    M.chordLeft = 1 + Below(160);
  bool chord = M.chordLeft > 0;
  if (chord) M.chordLeft--;

  HoldPad(M.bits[1]);
  KitTestSetKey(SC_G, chord);
  KitTestSetKey(SC_R, chord);
  KitTestSetKey(SC_V, chord);
  // Player 2's joypad is live in every scene; only the two-player mode reads it.
  KitTestSetJoypad(M.bits[2]);
}

static void Snapshot() {
  M.pibBase = PibbonBase;
  M.tmbBase = TembrelBase;
  memcpy(M.pools[0], PibbonShot, sizeof PibbonShot);
  memcpy(M.pools[1], StrikeA, sizeof StrikeA);
  memcpy(M.pools[2], StrikeB, sizeof StrikeB);
  memcpy(M.pools[3], TembrelShot, sizeof TembrelShot);
  memcpy(M.pools[4], Blast, sizeof Blast);
  int n = 0;
  M.images[n++] = ImgTitle;
  for (int i = 0; i < 14; i++) M.images[n++] = ImgPib[i];
  for (int i = 0; i < 6; i++) M.images[n++] = ImgPbx[i];
  for (int i = 0; i < 14; i++) M.images[n++] = ImgTmb[i];
  for (int i = 0; i < 5; i++) M.images[n++] = ImgTmx[i];
  int c[9] = {ColRed, ColGreen, ColBlue, ColYellow, ColBlack, ColWhite, ColDarkRed, ColDarkGreen, ColGray};
  memcpy(M.colors, c, sizeof c);
}

// The first pump call of a pass starts a frame; any other before the next
// present is a turn of a release wait.
static void OnMessage(int call) {
  if (call == 1) {
    // Start-up is done: fix the game's generator so the run can be replayed.
    kit::SeedRandom(M.run.seed * 0x2545F4914F6CDD1Dull + 1);
    Snapshot();
  }
  if (M.atHead) {
    M.atHead = false;
    M.heads++;
    M.sceneAtHead = Scene;
    M.stateAtHead = MenuState;
    M.waitTurns = 0;
    ChooseInput();
    return;
  }
  if (M.waitTurns == 0) {
    M.st->cancels++;
    M.waitLimit = Below(6);
  }
  M.waitTurns++;
  M.st->waitTurns++;
  if (M.waitTurns > M.waitLimit) {  // let go of B, on both devices
    M.bits[1] &= ~PAD_B;
    M.bits[2] &= ~PAD_B;
    KitTestSetKey(KEY_X, 0);
    KitTestSetJoypad(M.bits[2]);
  }
  if (M.waitTurns > WAIT_TURNS_MAX) {
    Fail(M.heads, "a release wait went on after B was let go");
    KitTestCloseWindow();
  }
}

// ---- the rules ----

static int Frame(int kind, int n, int facing) {
  const int* t = kind == CHARA_PIBBON ? ImgPib : ImgTmb;
  return facing == DIR_RIGHT ? t[n] : t[7 + n];
}

static bool WholeIn(float v, float lo, float hi) { return v >= lo && v <= hi && v == floorf(v); }

static bool CheckGlobals(long frame) {
  static const GameObject zero = {};
  RULE(Scene >= SCENE_MENU && Scene <= SCENE_RESULT, "Scene %d", Scene);
  RULE(MenuState >= MENU_INTRO && MenuState <= MENU_SELECT2, "MenuState %d", MenuState);
  RULE(memcmp(&Fighter[0], &zero, sizeof zero) == 0, "Fighter[0] is no longer all zero");
  RULE(Input[0] == 0, "Input[0] %d", Input[0]);
  RULE(Fade >= 0 && Fade <= 255, "Fade %d", Fade);
  if (Scene == SCENE_MENU) {
    // At a present: the intro's counter is reset on its 701st frame, the
    // mode menu's and the first choice's on their 151st, the second's on its 260th.
    int top = MenuState == MENU_INTRO ? 700 : MenuState == MENU_SELECT2 ? 259 : 150;
    RULE(MenuCount >= 0 && MenuCount <= top, "MenuCount %d in menu state %d", MenuCount, MenuState);
    RULE(MenuState != MENU_INTRO || M.st->matches == 0, "the intro ran again after a match");
  } else {
    // The switch to the battle left these, and neither battle nor result touches them.
    RULE(MenuState == MENU_INTRO && MenuCount == 0 && Fade == 0, "menu state %d, count %d, fade %d outside the menus",
         MenuState, MenuCount, Fade);
  }
  RULE(TwoPlayer == 0 || TwoPlayer == 1, "TwoPlayer %d", TwoPlayer);
  RULE(Chara1P == CHARA_PIBBON || Chara1P == CHARA_TEMBREL, "Chara1P %d", Chara1P);
  RULE(Chara2P == CHARA_PIBBON || Chara2P == CHARA_TEMBREL, "Chara2P %d", Chara2P);
  RULE(FixedGravity == 0 || FixedGravity == 1, "FixedGravity %d", FixedGravity);
  RULE(GravityMsgTime >= 0 && GravityMsgTime <= 256 && GravityMsgTime % 2 == 0, "GravityMsgTime %d", GravityMsgTime);
  RULE(ComRecover >= 0 && ComRecover <= 3, "ComRecover %d", ComRecover);
  RULE(ComCharging == 0 || ComCharging == 1, "ComCharging %d", ComCharging);
  RULE(ComHold <= 40, "ComHold %d", ComHold);  // the longest hold: a charge at gauge 1.0
  RULE((ComPad & ~0x3F) == 0 && (ComPad & (PAD_LEFT | PAD_RIGHT)) != (PAD_LEFT | PAD_RIGHT) &&
           (ComPad & (PAD_A | PAD_B)) != (PAD_A | PAD_B),
       "ComPad 0x%x", ComPad);
  RULE(Winner >= 0 && Winner <= 2 && (Winner != 0 || M.st->matches == 0), "Winner %d", Winner);
  RULE(ResultCount >= 0 && ResultCount <= 201, "ResultCount %d", ResultCount);
  for (int i = 0; i < 3; i++) {
    // Start places reach -470 and -432; a decoration past 800 comes back at once.
    RULE(Deco1X[i] >= -470 && Deco1X[i] <= 800 && Deco1Y[i] >= 0 && Deco1Y[i] <= 455 && Deco1Speed[i] >= 5 &&
             Deco1Speed[i] <= 10,
         "decoration 1.%d at (%d, %d) speed %d", i, Deco1X[i], Deco1Y[i], Deco1Speed[i]);
    RULE(Deco2X[i] >= -432 && Deco2X[i] <= 800 && Deco2Y[i] >= 0 && Deco2Y[i] <= 448 && Deco2Speed[i] >= 2 &&
             Deco2Speed[i] <= 7,
         "decoration 2.%d at (%d, %d) speed %d", i, Deco2X[i], Deco2Y[i], Deco2Speed[i]);
  }
  return true;
}

static bool CheckConstants(long frame) {
  RULE(memcmp(&PibbonBase, &M.pibBase, sizeof PibbonBase) == 0, "PibbonBase changed");
  RULE(memcmp(&TembrelBase, &M.tmbBase, sizeof TembrelBase) == 0, "TembrelBase changed");
  GameObject* pools[5] = {PibbonShot, StrikeA, StrikeB, TembrelShot, Blast};
  for (int k = 0; k < 5; k++)
    for (int r = 0; r < POOL_MAX; r++) {
      const GameObject& a = pools[k][r];
      const GameObject& b = M.pools[k][r];
      RULE(a.Width == b.Width && a.Height == b.Height && a.HitWidth == b.HitWidth && a.HitHeight == b.HitHeight &&
               a.Speed == b.Speed,
           "pool %d record %d lost a constant", k, r);
    }
  for (int r = 0; r < POOL_MAX; r++) RULE(PibbonShot[r].Image == ImgPbx[0], "PibbonShot[%d].Image %d", r, PibbonShot[r].Image);
  int n = 0;
  bool same = M.images[n++] == ImgTitle;
  for (int i = 0; i < 14; i++) same = same && M.images[n++] == ImgPib[i];
  for (int i = 0; i < 6; i++) same = same && M.images[n++] == ImgPbx[i];
  for (int i = 0; i < 14; i++) same = same && M.images[n++] == ImgTmb[i];
  for (int i = 0; i < 5; i++) same = same && M.images[n++] == ImgTmx[i];
  RULE(same, "the image table changed");
  int c[9] = {ColRed, ColGreen, ColBlue, ColYellow, ColBlack, ColWhite, ColDarkRed, ColDarkGreen, ColGray};
  RULE(memcmp(c, M.colors, sizeof c) == 0, "the colour table changed");
  return true;
}

static bool CheckShots(long frame, bool battleFrame) {
  GameObject* pools[2] = {PibbonShot, TembrelShot};
  for (int k = 0; k < 2; k++)
    for (int i = 0; i < POOL_MAX; i++) {
      const GameObject& s = pools[k][i];
      const GameObject& was = M.prevShots[k][i];
      RULE(s.Gauge == 0.0f || s.Gauge == 1.0f, "shot pool %d record %d Gauge %g", k, i, s.Gauge);
      if (s.Gauge != 1.0f) continue;
      RULE(s.Owner == 1 || s.Owner == 2, "shot pool %d record %d Owner %d", k, i, s.Owner);
      RULE(s.Dir == DIR_LEFT || s.Dir == DIR_RIGHT, "shot pool %d record %d Dir %d", k, i, s.Dir);
      RULE(Fighter[s.Owner].Kind == (k == 0 ? CHARA_PIBBON : CHARA_TEMBREL), "shot pool %d record %d made by a %d",
           k, i, Fighter[s.Owner].Kind);
      if (k == 1)
        RULE(s.Image == (s.Dir == DIR_RIGHT ? ImgTmx[2] : ImgTmx[3]), "TembrelShot[%d] shows %d", i, s.Image);
      // A shot wholly off the screen is freed by the pass that moved it there.
      RULE(s.X >= (float)-s.Width && s.X <= 640.0f, "shot pool %d record %d live at x %g", k, i, s.X);
      if (was.Gauge != 1.0f) {
        RULE(battleFrame, "shot pool %d record %d came to life outside a battle frame", k, i);
        continue;
      }
      // The same shot as last frame (a record freed in a frame cannot be
      // taken again in it): it flew level by its speed, or stood still
      // outside the battle.
      float x = !battleFrame ? was.X : was.Dir == DIR_RIGHT ? was.X + was.Speed : was.X - was.Speed;
      RULE(s.X == x && s.Y == was.Y && s.Dir == was.Dir && s.Owner == was.Owner,
           "shot pool %d record %d went from (%g, %g) to (%g, %g)", k, i, was.X, was.Y, s.X, s.Y);
    }
  return true;
}

// Where a live effect's pass put it this frame: beside its owner, on the
// side of its attack (StrikeB takes the side of its StrikeA).
static bool PlacedBeside(int k, int i) {
  const GameObject& e = k == 0 ? StrikeA[i] : k == 1 ? StrikeB[i] : Blast[i];
  float fx = Fighter[i].X, fy = Fighter[i].Y;
  bool right = (k == 2 ? Blast[i].Dir : StrikeA[i].Dir) == DIR_RIGHT;
  static const int dx[3][2] = {{10, 75}, {35, 90}, {40, 60}};  // left: fx - Width + dx; right: fx + dx
  static const int dy[3][2] = {{25, 30}, {30, 25}, {15, 15}};
  float x = right ? fx + dx[k][1] : fx - e.Width + dx[k][0];
  float y = fy + dy[k][right];
  static const int* const images[3][2] = {{&ImgPbx[4], &ImgPbx[3]}, {&ImgPbx[2], &ImgPbx[1]}, {&ImgTmx[1], &ImgTmx[0]}};
  return e.X == x && e.Y == y && e.Image == *images[k][right];
}

static bool CheckEffects(long frame, bool battleFrame) {
  GameObject* pools[3] = {StrikeA, StrikeB, Blast};
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < POOL_MAX; i++) {
      const GameObject& e = pools[k][i];
      if (i != 1 && i != 2) {
        RULE(e.Gauge == 0.0f, "effect pool %d record %d is live (Gauge %g)", k, i, e.Gauge);
        continue;
      }
      // Spawned at 10 and aged by the pass of the same frame.
      RULE(WholeIn(e.Gauge, 0.0f, 9.0f), "effect pool %d record %d Gauge %g", k, i, e.Gauge);
      if (k != 2) RULE(e.Power == 0.0f, "strike pool %d record %d Power %g", k, i, e.Power);
      if (k == 1) RULE(e.Dir == 0, "StrikeB[%d].Dir %d", i, e.Dir);
      if (!(e.Gauge > 0.0f)) continue;
      RULE(e.Owner == i, "effect pool %d record %d Owner %d", k, i, e.Owner);
      RULE(Fighter[i].Kind == (k == 2 ? CHARA_TEMBREL : CHARA_PIBBON), "effect pool %d record %d made by a %d", k, i,
           Fighter[i].Kind);
      if (k != 1) RULE(e.Dir == DIR_LEFT || e.Dir == DIR_RIGHT, "effect pool %d record %d Dir %d", k, i, e.Dir);
      if (k == 1) RULE(StrikeA[i].Owner == i, "StrikeB[%d] live with StrikeA[%d].Owner %d", i, i, StrikeA[i].Owner);
      if (k == 2) RULE(WholeIn(e.Power, 10.0f, 40.0f), "Blast[%d].Power %g", i, e.Power);
      if (battleFrame)
        RULE(PlacedBeside(k, i), "effect pool %d record %d at (%g, %g) beside its owner at (%g, %g)", k, i, e.X, e.Y,
             Fighter[i].X, Fighter[i].Y);
    }
  return true;
}

static bool CheckFighter(long frame, int p, bool battleFrame) {
  const GameObject& f = Fighter[p];
  const bool pib = f.Kind == CHARA_PIBBON;
  RULE(f.Kind == CHARA_PIBBON || f.Kind == CHARA_TEMBREL, "fighter %d Kind %d", p, f.Kind);
  RULE(f.Owner == p, "fighter %d Owner %d", p, f.Owner);
  RULE(f.Width == 100 && f.Height == 100 && f.HitWidth == (pib ? 60 : 50) && f.HitHeight == 80 && f.Power == 0.0f,
       "fighter %d lost its template's constants", p);
  RULE(f.State >= ST_FREE && f.State <= ST_FIRE, "fighter %d State %d", p, f.State);
  RULE(f.Dir == DIR_LEFT || f.Dir == DIR_RIGHT, "fighter %d Dir %d", p, f.Dir);
  RULE(f.AttackDir == 0 || f.AttackDir == DIR_LEFT || f.AttackDir == DIR_RIGHT, "fighter %d AttackDir %d", p,
       f.AttackDir);
  RULE(f.Speed == 6 || f.Speed == 12, "fighter %d Speed %d", p, f.Speed);
  RULE(f.Gauge >= 1.0f && isfinite(f.Gauge), "fighter %d Gauge %g", p, f.Gauge);
  RULE(f.X >= 0.0f && f.X <= 540.0f && f.Y >= 0.0f, "fighter %d at (%g, %g)", p, f.X, f.Y);
  if (Scene == SCENE_BATTLE) {
    RULE(f.Y <= 480.0f, "fighter %d at y %g still in the battle", p, f.Y);
    RULE(f.Kind == (p == 1 ? Chara1P : Chara2P), "fighter %d plays %d, not the choice", p, f.Kind);
    RULE(strcmp(f.Label, p == 1 ? "Player 1" : TwoPlayer == 0 ? "Computer" : "Player 2") == 0, "fighter %d label %s",
         p, f.Label);
  }
  // The action fields, state by state; at a present each state has run its step.
  const int turned = pib ? f.Dir : f.AttackDir;  // what charge and fire pictures face
  switch (f.State) {
    case ST_FREE:
      RULE(f.Timer == 0 && f.Speed == 12, "fighter %d free with Timer %d, Speed %d", p, f.Timer, f.Speed);
      if (pib) RULE(f.Charge == 0, "Pibbon %d free with Charge %d", p, f.Charge);
      break;
    case ST_ATTACK:
      RULE(f.Speed == 6 && f.Timer >= 1 && f.Timer <= 69 && f.AttackDir != 0, "fighter %d attacking: Speed %d Timer %d",
           p, f.Speed, f.Timer);
      break;
    case ST_CHARGE:
      RULE(f.Timer == 0 && f.Charge >= 1 && f.Speed == (pib ? 12 : 6), "fighter %d charging: Timer %d Charge %d Speed %d",
           p, f.Timer, f.Charge, f.Speed);
      if (!pib) RULE(f.AttackDir != 0, "Tembrel %d charging with no AttackDir", p);
      break;
    case ST_FIRE:
      RULE(f.Timer >= 1 && f.Timer <= 30 && f.Speed == (pib ? 12 : 6), "fighter %d firing: Timer %d Speed %d", p,
           f.Timer, f.Speed);
      // Pibbon's first shot leaves in the frame the charge ends.
      if (pib) RULE(f.Charge >= 0 && f.Charge <= 3, "Pibbon %d firing with %d shots left", p, f.Charge);
      break;
  }
  if (!pib && f.State != ST_CHARGE)
    RULE(f.Charge == 0 || (f.Charge >= 10 && f.Charge <= 40), "Tembrel %d Charge %d", p, f.Charge);
  if (!battleFrame) return true;

  // The picture the call left, by state.
  int img = f.Image;
  bool ok = false;
  switch (f.State) {
    case ST_FREE:
      ok = img == Frame(f.Kind, 0, f.Dir) || img == Frame(f.Kind, 1, f.Dir) || img == Frame(f.Kind, 2, f.Dir) ||
           img == Frame(f.Kind, 4, f.AttackDir) || img == Frame(f.Kind, 5, turned);
      break;
    case ST_ATTACK:
      ok = img == (f.Timer < 20   ? Frame(f.Kind, 3, f.AttackDir)
                   : f.Timer < 40 ? Frame(f.Kind, 4, f.AttackDir)
                                  : Frame(f.Kind, 0, f.Dir));
      break;
    case ST_CHARGE: ok = img == Frame(f.Kind, 6, turned); break;
    case ST_FIRE: ok = img == Frame(f.Kind, 5, turned); break;
  }
  RULE(ok, "fighter %d in state %d (Timer %d) shows picture %d", p, f.State, f.Timer, img);
  RULE(f.Gauge >= M.prevGauge[p], "fighter %d gauge fell from %g to %g", p, M.prevGauge[p], f.Gauge);
  return true;
}

// The match as the preview shows it, and as the first battle frame takes it.
static bool CheckMatchStart(long frame) {
  for (int p = 1; p <= 2; p++) {
    const GameObject& f = Fighter[p];
    RULE(f.X == (p == 1 ? 100.0f : 440.0f) && f.Y == 200.0f && f.Gauge == 1.0f && f.State == ST_FREE &&
             f.Dir == (p == 1 ? DIR_RIGHT : DIR_LEFT) && f.Charge == 0 && f.AttackDir == 0 &&
             f.Image == Frame(f.Kind, 0, f.Dir) && f.Kind == (p == 1 ? Chara1P : Chara2P),
         "fighter %d is not at its start in the preview", p);
  }
  GameObject* pools[5] = {PibbonShot, StrikeA, StrikeB, TembrelShot, Blast};
  for (int k = 0; k < 5; k++)
    for (int r = 0; r < POOL_MAX; r++) RULE(pools[k][r].Gauge == 0.0f, "pool %d record %d live in the preview", k, r);
  RULE(ComPad == 0 && ComHold == 0 && ComRecover == 0 && ComCharging == 0 && ResultCount == 0,
       "the computer or the result counter was not reset");
  return true;
}

// What the frame drew last: in a battle the labels and the two bars, by the
// gauges before this frame's hits; on the result screen the winner's text.
static bool CheckDrawn(long frame) {
  int n = KitTestDrawCount();
  if (M.sceneAtHead == SCENE_BATTLE) {
    RULE(n >= 5, "a battle frame drew %d things", n);
    KitDrawOp l1 = KitTestDrawAt(n - 4), l2 = KitTestDrawAt(n - 3);
    RULE(l1.kind == KIT_OP_TEXT && strcmp(l1.text, "[1]") == 0 && l2.kind == KIT_OP_TEXT &&
             strcmp(l2.text, TwoPlayer == 0 ? "[COM]" : "[2]") == 0,
         "the labels are not the battle frame's last texts");
    for (int p = 1; p <= 2; p++) {
      KitDrawOp bar = KitTestDrawAt(n - 3 + p);
      float g = M.prevGauge[p];
      int c = (int)(g * 17.0f);
      int x = p == 1 ? 5 : 625;
      RULE(bar.kind == KIT_OP_RECT && bar.x == x && bar.x2 == x + 10 && bar.y == (int)(460.0f - g * 36.0f) &&
               bar.y2 == 460 && bar.flag == 1 && bar.color == (p == 1 ? MakeColor(255, c, c) : MakeColor(c, c, 255)),
           "bar %d drawn at (%d, %d)-(%d, %d) colour %d for gauge %g", p, bar.x, bar.y, bar.x2, bar.y2, bar.color, g);
    }
  }
  if (M.sceneAtHead == SCENE_RESULT) {
    static const char* const texts[2][2] = {{"WIN", "LOSE"}, {"Player [1] win", "Player [2] win"}};
    const char* want = texts[TwoPlayer & 1][Winner == 1 ? 0 : 1];
    KitDrawOp shadow = KitTestDrawAt(1), text = KitTestDrawAt(2);
    RULE(n == 3 && strcmp(shadow.text, want) == 0 && strcmp(text.text, want) == 0 && shadow.color == ColDarkRed &&
             text.color == ColRed && text.textSize == 60,
         "a result frame drew %d things, not \"%s\"", n, want);
  }
  return true;
}

static bool CheckFrame(long frame) {
  const bool battleFrame = M.sceneAtHead == SCENE_BATTLE;
  RULE(M.heads == frame, "%ld passes began for %ld frames presented", M.heads, frame);
  if (!CheckGlobals(frame) || !CheckConstants(frame) || !CheckShots(frame, battleFrame) || !CheckEffects(frame, battleFrame))
    return false;
  for (int p = 1; p <= 2; p++)
    if (!CheckFighter(frame, p, battleFrame)) return false;
  if (!CheckDrawn(frame)) return false;
  if (battleFrame) {
    if (TwoPlayer == 0)
      RULE(Input[2] == ComPad, "fighter 2 got 0x%x, the computer said 0x%x", Input[2], ComPad);
    else
      RULE(ComPad == 0 && ComHold == 0 && ComRecover == 0 && ComCharging == 0, "the computer ran in a two-player battle");
  }
  if (M.sceneAtHead == SCENE_MENU && M.stateAtHead == MENU_SELECT2 && Scene == SCENE_MENU && MenuCount > 150 &&
      !CheckMatchStart(frame))
    return false;

  // Who may change the choices and the option.
  const bool modeFrame = M.sceneAtHead == SCENE_MENU && M.stateAtHead == MENU_MODE;
  RULE(modeFrame || (FixedGravity == M.prevFixedGravity && GravityMsgTime == M.prevMsgTime),
       "the gravity option changed outside the mode menu");
  RULE(modeFrame || TwoPlayer == M.prevTwoPlayer, "TwoPlayer changed outside the mode menu");
  RULE((M.sceneAtHead == SCENE_MENU && M.stateAtHead == MENU_SELECT1) || Chara1P == M.prevChara1P,
       "Chara1P changed outside the first choice");
  RULE((M.sceneAtHead == SCENE_MENU && M.stateAtHead == MENU_SELECT2) || Chara2P == M.prevChara2P,
       "Chara2P changed outside the second choice");
  if (modeFrame && FixedGravity != M.prevFixedGravity)
    RULE(M.prevMsgTime == 0 && GravityMsgTime == 254, "a toggle with the message timer at %d", M.prevMsgTime);

  // The scenes follow one another in one order only.
  if (Scene != M.prevScene) {
    if (M.prevScene == SCENE_MENU && Scene == SCENE_BATTLE) {
      RULE(M.stateAtHead == MENU_SELECT2, "the battle began from menu state %d", M.stateAtHead);
    } else if (M.prevScene == SCENE_BATTLE && Scene == SCENE_RESULT) {
      RULE(Winner == 1 || Winner == 2, "a match ended with Winner %d", Winner);
      const GameObject& loser = Fighter[3 - Winner];
      RULE(loser.Y > 480.0f || (FixedGravity == 1 && loser.Gauge > 12.0f), "fighter %d lost at y %g, gauge %g",
           3 - Winner, loser.Y, loser.Gauge);
    } else if (M.prevScene == SCENE_RESULT && Scene == SCENE_MENU) {
      RULE(MenuState == MENU_MODE && ResultCount == 201 && M.resultFrames == 201,
           "the result ended after %d frames into menu state %d", M.resultFrames, MenuState);
    } else {
      RULE(false, "scene %d went to scene %d", M.prevScene, Scene);
    }
  }
  return true;
}

// ---- bookkeeping ----

// Frames of the scene that ran, counted before the rules look at them.
static void CountSceneFrame() {
  if (M.sceneAtHead >= 0 && M.sceneAtHead <= 2) M.st->sceneFrames[M.sceneAtHead]++;
  if (M.sceneAtHead == SCENE_BATTLE) M.battleFrames++;
  if (M.sceneAtHead == SCENE_RESULT && ++M.resultFrames == 1 && Winner >= 1 && Winner <= 2)
    M.st->results[TwoPlayer & 1][Winner - 1]++;  // its text has been drawn now
}

static void CountFrame() {
  MonkeyStats* st = M.st;
  if (M.sceneAtHead == SCENE_MENU && M.stateAtHead == MENU_MODE) {
    if (FixedGravity != M.prevFixedGravity) st->toggles++;
    if (M.prevMsgTime > 0 || FixedGravity != M.prevFixedGravity) st->messages[FixedGravity & 1]++;
  }
  if (Scene == M.prevScene) return;
  if (Scene == SCENE_BATTLE) {
    M.battleFrames = 0;
    for (int p = 1; p <= 2; p++) {
      M.style[p] = Below(4);
      M.hold[p] = 0;
    }
  }
  if (Scene == SCENE_RESULT && Winner >= 1 && Winner <= 2) {
    st->matches++;
    st->byMode[TwoPlayer & 1]++;
    st->byPair[(Chara1P - 1) & 1][(Chara2P - 1) & 1]++;
    st->wins[Winner]++;
    if (FixedGravity == 1) {
      st->fixedGravity++;
      if (Fighter[3 - Winner].Y <= 480.0f) st->gaugeLosses++;
    }
    if (M.forcing) st->forcedEnds++;
    if (M.battleFrames > st->longestBattle) st->longestBattle = (int)M.battleFrames;
    for (int p = 1; p <= 2; p++)
      if (Fighter[p].Gauge > st->maxGauge) st->maxGauge = Fighter[p].Gauge;
    M.resultFrames = 0;
  }
}

static void Remember() {
  M.prevScene = Scene;
  M.prevFixedGravity = FixedGravity;
  M.prevMsgTime = GravityMsgTime;
  M.prevTwoPlayer = TwoPlayer;
  M.prevChara1P = Chara1P;
  M.prevChara2P = Chara2P;
  for (int p = 1; p <= 2; p++) M.prevGauge[p] = Fighter[p].Gauge;
  memcpy(M.prevShots[0], PibbonShot, sizeof PibbonShot);
  memcpy(M.prevShots[1], TembrelShot, sizeof TembrelShot);
}

static void OnFlip(int frame) {
  M.st->frames = frame;
  CountSceneFrame();
  if (!M.failed) CheckFrame(frame);
  CountFrame();
  Remember();
  if (M.run.onFrame) M.run.onFrame(frame);
  if (frame >= M.run.frames || M.failed) KitTestCloseWindow();
  M.atHead = true;
}

int RunMonkey(const MonkeyRun& run, MonkeyStats* stats) {
  memset(&M, 0, sizeof M);
  memset(stats, 0, sizeof *stats);
  M.run = run;
  M.st = stats;
  M.rng = run.seed;
  M.atHead = true;
  M.prevScene = Scene;
  M.prevChara1P = Chara1P;
  M.prevChara2P = Chara2P;
  M.prevTwoPlayer = TwoPlayer;
  for (int p = 1; p <= 2; p++) M.prevGauge[p] = 1.0f;
  // Start-up's 18 decoration draws come before the first pump call, where
  // the game's generator is seeded: give them from the monkey's own.
  static const int decoMax[6] = {5, 400, 455, 5, 400, 448};
  for (int i = 0; i < 18; i++) KitTestQueueRandom(Below(decoMax[i % 6] + 1));
  KitTestSetMessageHook(OnMessage);
  KitTestSetFlipHook(OnFlip);
  int code = WinMain(nullptr, nullptr, nullptr, 0);
  KitTestSetMessageHook(nullptr);
  KitTestSetFlipHook(nullptr);
  return code;
}

const char* MonkeyFailure() { return M.failure; }
