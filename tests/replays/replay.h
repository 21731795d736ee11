// replay.h -- golden replays: input scripts, frame hashes and checkpoint files
//
// A replay runs the whole program through WinMain on the headless kit, with a
// fixed random seed and the keys and joypad bits an input script holds, and
// hashes the presented frame at checkpoints. The file formats are described
// at the top of replay_test.cpp.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// From this step of the message pump on, exactly these are held.
struct ReplayEvent {
  int step;    // call number of ProcessMessage, from 1
  int keys;    // bits of the key table in replay.cpp
  int joypad;  // pad bits of the first joypad
  int line;    // where it stands in the script
};

struct ReplayScript {
  unsigned long long seed = 1;
  int frames = 0;  // the window closes once this many frames are presented
  int every = 0;   // a checkpoint every this many frames
  std::vector<ReplayEvent> events;
};

struct Checkpoint {
  int frame = 0;
  uint64_t hash = 0;
  std::string scene;  // the scene (menu state) the frame was drawn in
};

// Each returns false with the line and reason in why.
bool ParseReplayScript(const std::string& text, ReplayScript* out, std::string* why);
bool ParseGolden(const std::string& text, std::vector<Checkpoint>* out, std::string* why);
std::string FormatGolden(const std::vector<Checkpoint>& checkpoints, const std::string& scriptName);

// 64-bit FNV-1a over the 640x480 RGB565 pixels, each as its low then high byte.
uint64_t HashFrame(const uint16_t* pixels);
// A 24-bit bottom-up BMP of a 640x480 RGB565 frame.
bool WriteFrameBmp(const std::string& path, const uint16_t* pixels);

struct ReplayOutcome {
  int result = 0;            // WinMain's
  int framesPresented = 0;
  bool hung = false;         // the pump ran far past the frame count
  std::vector<Checkpoint> checkpoints;
  int firstMismatch = -1;    // index into checkpoints of the first one unlike the golden, or -1
  std::string mismatchBmp;   // where that frame was written
};

struct ReplayOptions {
  std::string outDir;     // where frames are written
  std::string name;       // the replay's name, for the frames' file names
  bool dumpAll = false;   // write every checkpoint frame, not only a differing one
  int traceEvery = 0;     // print the fighters' state every this many frames (0: never)
};

// Runs the script through WinMain in the current working directory (which
// must hold img/), on a kit and game fresh from KitTestReset and a reset of
// the globals, since steps count the pump's calls from the kit's reset. When expected is given, each checkpoint is compared as it
// is taken, and the first one that differs is written as a BMP into outDir.
void RunReplay(const ReplayScript& script, const std::vector<Checkpoint>* expected,
               const ReplayOptions& options, ReplayOutcome* outcome);
