// fighter.cpp -- the fighters' controllers (to be written)
#include "game.h"

void UpdatePibbon(int p) { (void)p; }
void UpdateTembrel(int p) { (void)p; }
