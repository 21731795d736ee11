// entry.cpp -- the program entry: runs the game's WinMain and exits with its result
#include "kit.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  static char noCommandLine[] = "";
  return WinMain(nullptr, nullptr, noCommandLine, 1);
}
