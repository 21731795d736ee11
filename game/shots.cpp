// shots.cpp -- the pools of shots and attack effects (to be written)
#include "game.h"

void SpawnPibbonShot(int p) { (void)p; }
void SpawnTembrelShot(int p) { (void)p; }
void SpawnStrikeA(int p) { (void)p; }
void SpawnStrikeB(int p) { (void)p; }
void SpawnBlast(int p) { (void)p; }
void UpdatePibbonShots(void) {}
void UpdateStrikeA(void) {}
void UpdateStrikeB(void) {}
void UpdateTembrelShots(void) {}
void UpdateBlasts(void) {}
