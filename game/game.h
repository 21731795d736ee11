// game.h -- the game's record type, named values, globals and functions
//
// All game state is global and lives for the whole run. Every file of the
// game includes this header; so do the tests, which read and set the globals.
#pragma once
#include "kit.h"

// Scenes (Scene)
#define SCENE_MENU 0
#define SCENE_BATTLE 1
#define SCENE_RESULT 2

// Menu states (MenuState)
#define MENU_INTRO 0
#define MENU_MODE 1
#define MENU_SELECT1 2
#define MENU_SELECT2 3

// Action states (State)
#define ST_FREE 0
#define ST_CHARGE 1
#define ST_ATTACK 2
#define ST_FIRE 3

// Directions (Dir, AttackDir)
#define DIR_LEFT 1
#define DIR_RIGHT 2

// Characters (Kind, Chara1P, Chara2P)
#define CHARA_PIBBON 1
#define CHARA_TEMBREL 2

// Pad bits
#define PAD_DOWN 0x01
#define PAD_LEFT 0x02
#define PAD_RIGHT 0x04
#define PAD_UP 0x08
#define PAD_A 0x10
#define PAD_B 0x20

#define POOL_MAX 20   // records in each pool of shots and effects

// The one record for fighters, character templates, shots and effects.
struct GameObject {
  const char* Label;  // a fighter's label text; written, never read
  int Owner;          // a fighter's player number; a shot's or effect's maker
  int Kind;           // CHARA_PIBBON or CHARA_TEMBREL (fighters, templates)
  float X;            // left edge
  float Y;            // top edge
  int Speed;          // pixels per frame
  int Image;          // image handle drawn for it
  float Gauge;        // fighter: damage factor; shot: 1.0 live / 0.0 free; effect: frames of life left
  int Width;
  int Height;
  int HitWidth;       // hit box, centred in the sprite
  int HitHeight;
  int Dir;            // facing, travel direction or side
  int State;          // a fighter's action state
  int Charge;         // frames of B held (Pibbon: then shots left to fire)
  int Timer;          // frames in the current action
  int AttackDir;      // facing latched when an attack (Tembrel: a charge) began
  float Power;        // a blast's charge
};

// ---- globals (records.cpp) ----
extern int Scene, MenuState, MenuCount, Fade;
extern int TwoPlayer, Chara1P, Chara2P;
extern int FixedGravity, GravityMsgTime;
extern int Input[3];
extern int Winner;
extern int ComPad, ComHold, ComRecover, ComCharging;
extern int Deco1Speed[3], Deco1X[3], Deco1Y[3];
extern int Deco2Speed[3], Deco2X[3], Deco2Y[3];
extern int ResultCount;

extern GameObject Fighter[3];
extern GameObject PibbonBase, TembrelBase;
extern GameObject PibbonShot[POOL_MAX], StrikeA[POOL_MAX], StrikeB[POOL_MAX];
extern GameObject TembrelShot[POOL_MAX], Blast[POOL_MAX];

extern int ImgTitle, ImgPib[14], ImgPbx[6], ImgTmb[14], ImgTmx[5];

extern int ColRed, ColGreen, ColBlue, ColYellow, ColBlack, ColWhite;
extern int ColDarkRed, ColDarkGreen, ColGray;

// ---- records and state (records.cpp) ----
void InitColors(void);
void LoadImages(void);
void InitGameData(void);
void ResetBattle(void);

// ---- start-up, frame loop and battle frame (frame_loop.cpp) ----
void BattleFrame(void);
void DrawFighters(void);

// ---- fighters (fighter.cpp) ----
void UpdatePibbon(int p);
void UpdateTembrel(int p);

// ---- shots and attack effects (shots.cpp) ----
void SpawnPibbonShot(int p);
void SpawnTembrelShot(int p);
void SpawnStrikeA(int p);
void SpawnStrikeB(int p);
void SpawnBlast(int p);
void UpdatePibbonShots(void);
void UpdateStrikeA(void);
void UpdateStrikeB(void);
void UpdateTembrelShots(void);
void UpdateBlasts(void);

// ---- hits (hits.cpp) ----
int HitTest(GameObject a, GameObject b);
void ResolveHits(void);

// ---- status display (status.cpp) ----
void DrawStatus(void);

// ---- computer opponent (computer.cpp) ----
int ComputerInput(int p);

// ---- result screen (result.cpp) ----
void ResultFrame(void);

// ---- menu scene (menu_title.cpp, menu_select.cpp) ----
void MenuFrame(void);
void DrawTitleBlock(void);     // the game's title and version, shared by the menus
void CharaSelect1Frame(void);  // MENU_SELECT1: player 1's choice
void CharaSelect2Frame(void);  // MENU_SELECT2: the second choice, preview and countdown
