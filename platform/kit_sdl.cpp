// kit_sdl.cpp -- the live kit over SDL2 (to be written)
#include "kit.h"
#include "kit_internal.h"

using namespace kit;

int ChangeWindowMode(int) { return 0; }
int SetWindowTitle(const char*) { return 0; }
int InitKit(void) {
  LogOpen();
  SetLogToStderr(true);
  Log("kit: the live display is not built yet");
  LogClose();
  return -1;
}
int EndKit(void) { CoreShutdown(); return 0; }
int ProcessMessage(void) { return -1; }
int IsKeyDown(int) { return 0; }
int GetPadBits(int) { return 0; }
int FlipScreen(void) { return 0; }
