// records.cpp -- the game's global state, its tables, and the match set-up
#include "game.h"

// Holds the state that the menus, the battle and the result screen share, and fills it in two
// stages. At start-up the colours and image handles are made first, then InitGameData stores
// constants meant to last the whole run: the two character templates and the boxes and speeds of
// the pools. ResetBattle then builds a match by copying a template over each fighter and marking
// the pool records free, so it needs InitGameData to have run before it. It runs once at start-up
// and again after the second character choice, just before the preview is drawn.
int Scene = SCENE_MENU;
int MenuState = MENU_INTRO;
int MenuCount, Fade;
int TwoPlayer;
int Chara1P = CHARA_PIBBON, Chara2P = CHARA_PIBBON;
int FixedGravity, GravityMsgTime;
// Indexed by player number, like Fighter: entries 1 and 2 hold the pad bits.
int Input[3];
int Winner;
int ComPad, ComHold, ComRecover, ComCharging;
int Deco1Speed[3], Deco1X[3], Deco1Y[3];
int Deco2Speed[3], Deco2X[3], Deco2Y[3];
int ResultCount;

GameObject Fighter[3];
GameObject PibbonBase, TembrelBase;
GameObject PibbonShot[POOL_MAX], StrikeA[POOL_MAX], StrikeB[POOL_MAX];
GameObject TembrelShot[POOL_MAX], Blast[POOL_MAX];

int ImgTitle, ImgPib[14], ImgPbx[6], ImgTmb[14], ImgTmx[5];

int ColRed, ColGreen, ColBlue, ColYellow, ColBlack, ColWhite;
int ColDarkRed, ColDarkGreen, ColGray;

void InitColors(void) {
  ColRed = MakeColor(255, 0, 0);
  ColGreen = MakeColor(0, 255, 0);
  ColBlue = MakeColor(0, 0, 255);
  ColYellow = MakeColor(255, 255, 0);
  ColBlack = MakeColor(0, 0, 0);
  ColWhite = MakeColor(255, 255, 255);
  ColDarkRed = MakeColor(100, 0, 0);
  ColDarkGreen = MakeColor(0, 100, 0);
  ColGray = MakeColor(100, 100, 100);
}

// The 40 pictures, in table order. A file that fails leaves -1 and the rest load.
void LoadImages(void) {
  // Entries 0 to 6 face right and 7 to 13 face left, the layout FighterImage relies on: frame 3
  // facing left is entry 7 + 3 = 10, pib_103.bmp.
  static const char* const PibFiles[14] = {
      "img\\pib_000.bmp", "img\\pib_001.bmp", "img\\pib_002.bmp", "img\\pib_003.bmp",
      "img\\pib_004.bmp", "img\\pib_005.bmp", "img\\pib_006.bmp", "img\\pib_100.bmp",
      "img\\pib_101.bmp", "img\\pib_102.bmp", "img\\pib_103.bmp", "img\\pib_104.bmp",
      "img\\pib_105.bmp", "img\\pib_106.bmp"};
  static const char* const PbxFiles[6] = {"img\\pbx_000.bmp", "img\\pbx_001.bmp",
                                          "img\\pbx_002.bmp", "img\\pbx_003.bmp",
                                          "img\\pbx_004.bmp", "img\\pbx_005.bmp"};
  static const char* const TmbFiles[14] = {
      "img\\tmb_000.bmp", "img\\tmb_001.bmp", "img\\tmb_002.bmp", "img\\tmb_003.bmp",
      "img\\tmb_004.bmp", "img\\tmb_005.bmp", "img\\tmb_006.bmp", "img\\tmb_100.bmp",
      "img\\tmb_101.bmp", "img\\tmb_102.bmp", "img\\tmb_103.bmp", "img\\tmb_104.bmp",
      "img\\tmb_105.bmp", "img\\tmb_106.bmp"};
  static const char* const TmxFiles[5] = {"img\\tmx_000.bmp", "img\\tmx_001.bmp",
                                          "img\\tmx_002.bmp", "img\\tmx_003.bmp",
                                          "img\\tmx_004.bmp"};
  ImgTitle = LoadImageFile("img\\zorp.jpg");
  for (int i = 0; i < 14; i++) ImgPib[i] = LoadImageFile(PibFiles[i]);
  for (int i = 0; i < 6; i++) ImgPbx[i] = LoadImageFile(PbxFiles[i]);
  for (int i = 0; i < 14; i++) ImgTmb[i] = LoadImageFile(TmbFiles[i]);
  for (int i = 0; i < 5; i++) ImgTmx[i] = LoadImageFile(TmxFiles[i]);
}

static void SetBox(GameObject* o, int width, int height, int hitWidth, int hitHeight) {
  o->Width = width;
  o->Height = height;
  o->HitWidth = hitWidth;
  o->HitHeight = hitHeight;
}

// The decorations' start places (the run's first 18 random draws) and the
// constants of the templates and pools.
void InitGameData(void) {
  for (int i = 0; i < 3; i++) {
    Deco1Speed[i] = GetRandom(5) + 5;
    // Starts left of the screen at a random distance, so the decorations drift in one by one.
    Deco1X[i] = -GetRandom(400) - 70;
    Deco1Y[i] = GetRandom(455);
    Deco2Speed[i] = GetRandom(5) + 2;
    Deco2X[i] = -GetRandom(400) - 32;
    Deco2Y[i] = GetRandom(448);
  }
  PibbonBase.Kind = CHARA_PIBBON;
  PibbonBase.Speed = 12;
  // HitBox centres the smaller box: (100 - 60) / 2 = 20, so it spans X + 20 to X + 80.
  SetBox(&PibbonBase, 100, 100, 60, 80);
  TembrelBase.Kind = CHARA_TEMBREL;
  TembrelBase.Speed = 12;
  SetBox(&TembrelBase, 100, 100, 50, 80);
  for (int r = 0; r < POOL_MAX; r++) {
    PibbonShot[r].Speed = 12;
    PibbonShot[r].Image = ImgPbx[0];
    SetBox(&PibbonShot[r], 32, 32, 20, 20);
    SetBox(&StrikeA[r], 60, 32, 56, 28);
    SetBox(&StrikeB[r], 79, 32, 75, 28);
    TembrelShot[r].Speed = 12;
    SetBox(&TembrelShot[r], 70, 25, 64, 20);
    SetBox(&Blast[r], 90, 55, 80, 45);
  }
}

// Sets a match up from the current choices: fighters from their templates at
// their start places, every shot and effect freed, the computer's memory cleared.
void ResetBattle(void) {
  Fade = 0;
  ComPad = ComHold = ComRecover = ComCharging = 0;
  ResultCount = 0;
  // The copy replaces the whole record, which also restores Speed to 12; a match that ended during
  // an attack leaves it halved at 6.
  Fighter[1] = Chara1P == CHARA_PIBBON ? PibbonBase : TembrelBase;
  Fighter[2] = Chara2P == CHARA_PIBBON ? PibbonBase : TembrelBase;

  Fighter[1].Label = "Player 1";
  Fighter[1].Owner = 1;
  Fighter[1].X = 100.0f;
  Fighter[1].Y = 200.0f;
  Fighter[1].Gauge = 1.0f;
  Fighter[1].Dir = DIR_RIGHT;
  Fighter[1].State = ST_FREE;
  Fighter[1].Charge = 0;
  Fighter[1].Timer = 0;
  Fighter[1].AttackDir = 0;

  Fighter[2].Label = TwoPlayer == 0 ? "Computer" : "Player 2";
  Fighter[2].Owner = 2;
  // The sprite is 100 wide, so its right edge lies at 540, as far from the screen's side as
  // fighter 1's left edge.
  Fighter[2].X = 440.0f;
  Fighter[2].Y = 200.0f;
  Fighter[2].Gauge = 1.0f;
  Fighter[2].Dir = DIR_LEFT;
  Fighter[2].State = ST_FREE;
  Fighter[2].Charge = 0;
  Fighter[2].Timer = 0;
  Fighter[2].AttackDir = 0;

  // HitsFighter skips a record whose Gauge is 0, so nothing left from the last match can hit.
  // Boxes and speeds stay as InitGameData set them.
  for (int r = 0; r < POOL_MAX; r++) {
    PibbonShot[r].Gauge = 0.0f;
    StrikeA[r].Gauge = 0.0f;
    StrikeB[r].Gauge = 0.0f;
    TembrelShot[r].Gauge = 0.0f;
    Blast[r].Gauge = 0.0f;
  }
  SetTextSize(16);
}
