// status.cpp -- labels and damage bars (to be written)
#include "game.h"

void DrawStatus(void) {}
