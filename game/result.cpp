// result.cpp -- the result screen (to be written)
#include "game.h"

void ResultFrame(void) {}
