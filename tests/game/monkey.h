// monkey.h -- random play of the whole program through WinMain, with the rules every frame must keep
//
// The monkey holds random keys for player 1 and random joypad bits for
// player 2 from a generator of its own, biased so that menus confirm and
// battles end, and checks the game's state after every presented frame.
// It allocates nothing while it runs, so the allocation test can drive it too.
#pragma once
#include <stdint.h>

struct MonkeyStats {
  long frames;            // frames presented
  long sceneFrames[3];    // frames run in each scene
  int matches;            // battles ended by a fall-out
  int byMode[2];          // by TwoPlayer
  int byPair[2][2];       // by Chara1P - 1, Chara2P - 1
  int fixedGravity;       // matches played with FixedGravity 1
  int gaugeLosses;        // matches lost by a gauge above 12 under FixedGravity 1
  int wins[3];            // by Winner
  int results[2][2];      // result screens drawn, by TwoPlayer and Winner - 1
  int cancels;            // frames in which a release wait ran
  int waitTurns;          // message pump calls inside release waits
  int toggles;            // gravity option toggles
  int messages[2];        // mode-menu frames showing the gravity message, by FixedGravity
  int forcedEnds;         // battles the monkey had to end by letting its fighters sink
  int longestBattle;      // frames
  float maxGauge;
};

struct MonkeyRun {
  uint64_t seed;
  long frames;                  // the window is closed after this many presented frames
  void (*onFrame)(long frame);  // after each frame's checks; may close the window itself
};

// Runs WinMain from the program's start in the working directory (the caller
// chooses it and resets kit and globals first). Returns WinMain's result.
int RunMonkey(const MonkeyRun& run, MonkeyStats* stats);

// The first rule broken, with its frame and the seed; "" when none was.
const char* MonkeyFailure();
