// computer.cpp -- the computer opponent (to be written)
#include "game.h"

int ComputerInput(int p) { (void)p; return 0; }
