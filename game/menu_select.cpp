// menu_select.cpp -- character choice, preview and countdown (to be written)
#include "game.h"

void CharaSelect1Frame(void) {}
void CharaSelect2Frame(void) {}
