// sdl_input.h -- what the live kit's window code and its input code share
#pragma once
#include <SDL.h>

namespace kit {

void InputOpen();                      // after SDL's joystick start: takes the first pad if one is there
void InputClose();                     // lets the pad go
void InputEvent(const SDL_Event& e);   // pad plugged in or pulled out

}  // namespace kit
