// hits.cpp -- the overlap test and hit resolution (to be written)
#include "game.h"

int HitTest(GameObject a, GameObject b) { (void)a; (void)b; return 0; }
void ResolveHits(void) {}
