// kit.h -- the platform operations the game calls
//
// One thread calls these. Coordinates are pixels of the 640x480 screen, origin
// top left. A colour value is whatever MakeColor returns for the screen format.
// Results the game does not look at are 0 on success and -1 on failure.
#pragma once

#define TARGET_BACK (-2)          // SetDrawTarget: the back buffer that FlipScreen presents
#define TARGET_SCREEN (-1)        // SetDrawTarget: the visible screen (the target after InitKit)
#define DEVICE_KEYBOARD 0x1000    // GetPadBits: the keyboard alone
#define DEVICE_JOYPAD1 1          // GetPadBits: the first joypad alone

// Keyboard scan codes (the PC set-1 codes DirectInput uses) that IsKeyDown takes.
#define KEY_ESCAPE 0x01
#define KEY_Z 0x2C
#define KEY_X 0x2D

// The platform's program entry calls the game's entry with stand-ins for the
// Windows arguments and exits with its result.
int WinMain(void* instance, void* prevInstance, char* cmdLine, int showCmd);

int ChangeWindowMode(int windowed);    // before InitKit: 0 full screen (default), 1 a 640x480 window
int SetWindowTitle(const char* title); // before InitKit: the window's title
int InitKit(void);                     // 0 ready (screen, input, random seeded); -1 failed, reason in AppLog.txt
int EndKit(void);                      // frees window, images, fonts; the kit may be initialised again
int ProcessMessage(void);              // pumps window events, waits while inactive; 0, or -1 once closed (and ever after)
int IsKeyDown(int scanCode);           // 1 while that key is held, else 0
int GetPadBits(int device);            // pad bits held now: 0x01 down, 0x02 left, 0x04 right, 0x08 up, 0x10 A, 0x20 B; 0 with no such device
int ClearScreen(void);                 // fills the draw target with black
int FlipScreen(void);                  // presents the back buffer, then waits for the next 1/60 s frame
int SetDrawTarget(int target);         // TARGET_BACK or TARGET_SCREEN
int DrawImage(int x, int y, int image, int transparent); // whole image, top-left at (x, y), clipped; 1: black not drawn; bad handle draws nothing
int DrawRect(int x1, int y1, int x2, int y2, int color, int fill); // fill 1: x1 <= x < x2, y1 <= y < y2, clipped; fill 0: the outline
int DrawTextAt(int x, int y, const char* text, int color, int edgeColor); // Shift-JIS text, top-left at (x, y), current size; edge 0: none
int DrawTextFormat(int x, int y, int color, const char* format, ...);     // printf-style into a bounded buffer, then DrawTextAt
int SetTextSize(int size);             // pixel size of the default font for later texts
int MakeColor(int red, int green, int blue); // colour value from the low 8 bits of each component
int GetRandom(int max);                // uniform over 0..max inclusive (0 when max <= 0)
int LoadImageFile(const char* path);   // BMP or JPEG; path relative to the working directory, '\' or '/'; handle, or -1
