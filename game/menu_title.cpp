// menu_title.cpp -- the menu scene's head, the title intro and the mode menu (to be written)
#include "game.h"

void MenuFrame(void) {}
