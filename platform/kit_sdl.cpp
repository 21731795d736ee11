// kit_sdl.cpp -- the live kit over SDL2: window, presentation, frame clock, window messages
//
// The 640x480 picture is uploaded each frame into a streaming RGB565 texture
// and shown either in a 640x480 window or full screen in the desktop's own
// mode, scaled up in whole steps with nearest-neighbour sampling and centred
// on black. Input is in sdl_input.cpp.
#include <sched.h>
#include <stdlib.h>
#include <time.h>

#include "kit.h"
#include "kit_internal.h"
#include "sdl_input.h"

using namespace kit;

namespace {

int WantWindowed;                      // ChangeWindowMode: 0 full screen, 1 a window
char WindowTitle[256] = "Quorrel Action";

bool Ready;                            // between a successful InitKit and EndKit
SDL_Window* Window;
SDL_Renderer* Renderer;
SDL_Texture* Texture;
Uint32 WindowId;
bool Closed;                           // the window has been closed; stays so until EndKit
bool NeedRepaint;                      // exposed or resized: show the visible picture again
int CallsSinceFlip;                    // ProcessMessage calls since the last FlipScreen

// The frame clock: frame n of it falls at ClockOrigin + n/60 s. Deadlines are
// absolute, so short delays are made up and the rate never drifts.
const int FRAMES_PER_SECOND = 60;
// Further behind than this, the clock starts afresh. Kept small: while the
// game catches up its frames come faster than 60 a second.
const Uint64 STALL_FRAMES = 2;
Uint64 TickRate;                       // performance counter ticks per second
Uint64 ClockOrigin;
Uint64 ClockFrame;

Uint64 FrameTicks(Uint64 frames) {
  // Whole seconds and the rest apart, so that nothing overflows.
  return frames / FRAMES_PER_SECOND * TickRate + frames % FRAMES_PER_SECOND * TickRate / FRAMES_PER_SECOND;
}

void StartClock() {
  TickRate = SDL_GetPerformanceFrequency();
  ClockOrigin = SDL_GetPerformanceCounter();
  ClockFrame = 0;
}

// Waits for the next tick of the clock. The renderer's vsync and the
// display's refresh rate are not used: software renderers and virtual
// displays fake them, and a 120 or 144 Hz display would run the game fast.
void WaitForNextFrame() {
  ClockFrame++;
  Uint64 deadline = ClockOrigin + FrameTicks(ClockFrame);
  Uint64 now = SDL_GetPerformanceCounter();
  if (now >= deadline) {
    // Up to two frames late: the next ones follow without a wait and catch up.
    // After a real stall (loading, a suspended process) rushing through the
    // missed frames would make the game jump, so the clock starts again here.
    if (now - deadline > FrameTicks(STALL_FRAMES)) {
      ClockOrigin = now;
      ClockFrame = 0;
    }
    return;
  }
  // Sleep for most of the wait; a sleep may overshoot a little, so the last
  // quarter of a millisecond is yielded away in small steps.
  for (;;) {
    now = SDL_GetPerformanceCounter();
    if (now >= deadline) break;
    Uint64 leftNs = (deadline - now) * 1000000000 / TickRate;
    if (leftNs > 400000) {
      struct timespec nap;
      nap.tv_sec = (time_t)((leftNs - 250000) / 1000000000);
      nap.tv_nsec = (long)((leftNs - 250000) % 1000000000);
      nanosleep(&nap, nullptr);
    } else {
      sched_yield();
    }
  }
}

// Shows ScreenBuffer: the picture scaled into the window, black around it.
void Present() {
  SDL_UpdateTexture(Texture, nullptr, ScreenBuffer, SCREEN_W * (int)sizeof ScreenBuffer[0]);
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
  SDL_RenderPresent(Renderer);
  NeedRepaint = false;
}

// Inactive: hidden (unmapped), minimised, or without the keyboard focus.
bool Inactive() {
  Uint32 flags = SDL_GetWindowFlags(Window);
  if (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return true;
  return (flags & SDL_WINDOW_INPUT_FOCUS) == 0;
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Closed = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != WindowId) break;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Closed = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        NeedRepaint = true;
      break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      InputEvent(e);
      break;
    default:
      break;
  }
}

void PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

// Reports why the kit cannot start, in the log and on standard error, so
// that a player who started the game from a terminal sees it.
void InitFailed(const char* what) {
  SetLogToStderr(true);
  Log("video: %s: %s", what, SDL_GetError());
  SetLogToStderr(false);
}

// The same when no display could be opened at all, with the likely cause.
void NoDisplay(const char* why) {
  SetLogToStderr(true);
  Log("video: cannot open a window: %s", why);
  const char* display = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland))
    Log("video: no display is set (neither DISPLAY nor WAYLAND_DISPLAY); "
        "the game needs a graphical desktop session");
  else if (display && *display)
    Log("video: the X display \"%s\" (DISPLAY) cannot be reached", display);
  SetLogToStderr(false);
}

void FreeVideo() {
  InputClose();
  if (Texture) SDL_DestroyTexture(Texture);
  if (Renderer) SDL_DestroyRenderer(Renderer);
  if (Window) SDL_DestroyWindow(Window);
  Texture = nullptr;
  Renderer = nullptr;
  Window = nullptr;
  WindowId = 0;
}

// A failed start: frees what was made and leaves SDL and the kit as
// before InitKit.
int InitAbandoned() {
  FreeVideo();
  CoreShutdown();
  SDL_Quit();
  return -1;
}

}  // namespace

int ChangeWindowMode(int windowed) {
  WantWindowed = windowed != 0;
  return 0;
}

int SetWindowTitle(const char* title) {
  if (!title) return -1;
  SDL_strlcpy(WindowTitle, title, sizeof WindowTitle);
  if (Window) SDL_SetWindowTitle(Window, WindowTitle);
  return 0;
}

int InitKit(void) {
  if (Ready) return 0;
  CoreInit();
  ResetScreen();
  Closed = false;
  NeedRepaint = false;
  CallsSinceFlip = 0;

  // Whole pixels: nearest-neighbour sampling for the scaled picture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    NoDisplay(SDL_GetError());
    return InitAbandoned();
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) driver = "";
  // With no display SDL falls back to drivers that show nothing; a player
  // would face a game running unseen. Only someone who asks for one by name
  // (SDL_VIDEODRIVER) gets it.
  const char* asked = getenv("SDL_VIDEODRIVER");
  if ((!SDL_strcmp(driver, "offscreen") || !SDL_strcmp(driver, "dummy")) && (!asked || !*asked)) {
    NoDisplay("no display found");
    return InitAbandoned();
  }
  Log("video: driver %s", driver);

  // Hidden until the renderer is made: a renderer that needs OpenGL has SDL
  // make the window anew, which should not flash on the desktop.
  Uint32 flags = SDL_WINDOW_HIDDEN | (WantWindowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Window = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_W, SCREEN_H, flags);
  if (!Window) {
    InitFailed("cannot open the window");
    return InitAbandoned();
  }
  WindowId = SDL_GetWindowID(Window);
  Renderer = SDL_CreateRenderer(Window, -1, 0);
  if (!Renderer) {
    InitFailed("no renderer for the window");
    return InitAbandoned();
  }
  // The picture keeps its 640x480 shape, scaled by a whole factor where the
  // window allows one, and centred; the rest of the window stays black.
  SDL_RenderSetLogicalSize(Renderer, SCREEN_W, SCREEN_H);
  SDL_RenderSetIntegerScale(Renderer, SDL_TRUE);
  Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
  if (!Texture) {
    InitFailed("cannot make the screen texture");
    return InitAbandoned();
  }
  SDL_SetTextureScaleMode(Texture, SDL_ScaleModeNearest);
  SDL_ShowWindow(Window);
  if (!WantWindowed) SDL_ShowCursor(SDL_DISABLE);

  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(Renderer, &info) == 0) Log("video: renderer %s", info.name);
  int w = 0, h = 0;
  SDL_GetWindowSize(Window, &w, &h);
  Log("video: %s, window %dx%d", WantWindowed ? "windowed" : "full screen", w, h);

  // A pad is welcome but not needed: without the joystick part the game
  // still runs on the keyboard.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0)
    InputOpen();
  else
    Log("input: no joypad support: %s", SDL_GetError());

  Ready = true;
  Present();  // the visible screen, black, until the first frame
  StartClock();
  return 0;
}

int EndKit(void) {
  if (!Ready) return 0;
  FreeVideo();
  CoreShutdown();
  SDL_Quit();
  Ready = false;
  Closed = false;
  return 0;
}

int ProcessMessage(void) {
  if (!Ready) return -1;
  if (Closed) return -1;
  // A loop that calls this again and again without presenting (waiting for
  // a key's release) must not keep a core busy.
  if (++CallsSinceFlip >= 2) SDL_Delay(1);
  PumpEvents();
  // While the window is hidden, minimised or not focused the game stands
  // still: wait here for the events that make it active again.
  while (!Closed && Inactive()) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 250)) HandleEvent(e);
    if (NeedRepaint && !Closed) Present();
  }
  if (NeedRepaint && !Closed) Present();
  return Closed ? -1 : 0;
}

int FlipScreen(void) {
  CopyBackToScreen();
  if (!Ready) return -1;
  Present();
  CallsSinceFlip = 0;
  WaitForNextFrame();
  return 0;
}
