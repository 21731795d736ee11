// live_probe.cpp -- a small program on the live kit that the end-to-end tests drive under Xvfb
//
// live_probe MODE [args]. Each mode runs one check against a real X server
// and exits 0 when it holds; lines on stdout say what it saw, lines starting
// with "FAIL" say what went wrong.
//   draw                  full screen: draws the test picture and keeps presenting
//                         ("drawn" once it is up) until Esc or the window closes
//   compare SHOT.ppm      checks a screenshot of the whole X screen against the
//                         test picture as the kit should show it full screen
//   pace                  60 Hz presents, and no busy loop in ProcessMessage
//   joypad                first joystick, stick, hat, buttons, hot-plug (virtual pads)
//   keys                  every key of the table pressed through xdotool
//   focus                 ProcessMessage holds while the window is unmapped or minimised
//   reinit                a closed window stays closed; EndKit then InitKit works
#include <SDL.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../kit/image_fixtures.h"
#include "kit.h"
#include "kit_internal.h"

static int Failures;
static char Title[64];

static void Fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
static void Fail(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  printf("FAIL: ");
  vprintf(fmt, ap);
  printf("\n");
  va_end(ap);
  fflush(stdout);
  Failures++;
}

static void Say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
static void Say(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vprintf(fmt, ap);
  printf("\n");
  va_end(ap);
  fflush(stdout);
}

static double Now() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

static double ThreadCpu() {
  struct timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Runs a shell command (xdotool, wmctrl) and waits for it.
static bool Shell(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
static bool Shell(const char* fmt, ...) {
  char cmd[1024];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(cmd, sizeof cmd, fmt, ap);
  va_end(ap);
  int rc = system(cmd);
  if (rc != 0) Fail("command failed (%d): %s", rc, cmd);
  return rc == 0;
}

// Starts a shell command in the background; the caller polls Finished().
static pid_t ShellInBackground(const char* cmd) {
  pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", cmd, (char*)nullptr);
    _exit(127);
  }
  return pid;
}

static bool Finished(pid_t pid, int* status) {
  return waitpid(pid, status, WNOHANG) == pid;
}

// One frame of a loop that only waits: messages, then a present.
static int Frame() {
  int r = ProcessMessage();
  FlipScreen();
  return r;
}

static bool Start(int windowed) {
  snprintf(Title, sizeof Title, "live probe %d", (int)getpid());
  ChangeWindowMode(windowed);
  SetWindowTitle(Title);
  if (InitKit() != 0) {
    Fail("InitKit failed");
    return false;
  }
  SetDrawTarget(TARGET_BACK);
  return true;
}

// ---- the test picture ----

// A 24-bit BMP written here, so that the picture holds an image too. Its
// pixels: a red-to-blue gradient across, green rising down, black in one
// corner square so that the transparent draw shows the background.
static const int IMG_W = 20, IMG_H = 14;
static void ImagePixel(int x, int y, unsigned char* r, unsigned char* g, unsigned char* b) {
  bool hole = x < 6 && y < 6;
  *r = hole ? 0 : (unsigned char)(255 - x * 12);
  *g = hole ? 0 : (unsigned char)(y * 18);
  *b = hole ? 0 : (unsigned char)(x * 12);
}

static int LoadTestImage() {
  std::vector<uint32_t> rgb;
  for (int y = 0; y < IMG_H; y++)
    for (int x = 0; x < IMG_W; x++) {
      unsigned char r, g, b;
      ImagePixel(x, y, &r, &g, &b);
      rgb.push_back((uint32_t)r << 16 | (uint32_t)g << 8 | b);
    }
  if (!WriteFileBytes("probe_image.bmp", Bmp24(IMG_W, IMG_H, rgb))) return -1;
  return LoadImageFile("probe_image.bmp");
}

// Rectangles at the corners and edges (where an offset or a wrong scale
// shows), one-pixel checks (where blurring shows), an outline, a colour off
// the primaries, and the image drawn opaque and black-transparent.
static void DrawTestPicture(int image) {
  SetDrawTarget(TARGET_BACK);
  ClearScreen();
  int red = MakeColor(255, 0, 0), green = MakeColor(0, 255, 0), blue = MakeColor(0, 0, 255);
  int white = MakeColor(255, 255, 255), odd = MakeColor(200, 120, 40);
  DrawRect(0, 0, 10, 10, red, 1);
  DrawRect(630, 0, 640, 10, green, 1);
  DrawRect(0, 470, 10, 480, blue, 1);
  DrawRect(630, 470, 640, 480, white, 1);
  DrawRect(100, 50, 300, 150, odd, 1);
  DrawRect(320, 200, 420, 260, white, 0);
  for (int y = 300; y < 316; y++)
    for (int x = 40; x < 56; x++)
      if ((x + y) % 2) DrawRect(x, y, x + 1, y + 1, white, 1);
  DrawRect(500, 380, 501, 430, green, 1);
  DrawRect(0, 239, 640, 240, blue, 1);
  if (image > 0) {
    DrawImage(200, 320, image, 0);
    DrawRect(240, 320, 280, 340, blue, 1);
    DrawImage(250, 324, image, 1);
  }
}

static int ModeDraw() {
  if (!Start(0)) return 1;
  int image = LoadTestImage();
  Say(image > 0 ? "image loaded" : "image not loaded (no BMP decoder yet?)");
  DrawTestPicture(image);
  double end = Now() + 30;  // a safety net; the test ends it with Esc
  for (int frame = 1; Now() < end; frame++) {
    if (ProcessMessage() != 0) break;
    if (IsKeyDown(KEY_ESCAPE)) break;
    FlipScreen();  // the back buffer is drawn once and presented every frame
    if (frame == 5) Say("drawn");
  }
  EndKit();
  return 0;
}

// Reads a binary PPM (P6, maxval 255).
static bool ReadPpm(const char* path, int* w, int* h, std::vector<unsigned char>* rgb) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  int maxval = 0;
  bool ok = fscanf(f, "P6 %d %d %d", w, h, &maxval) == 3 && maxval == 255 && fgetc(f) != EOF;
  if (ok && *w > 0 && *h > 0 && *w <= 8192 && *h <= 8192) {
    rgb->resize((size_t)*w * *h * 3);
    ok = fread(rgb->data(), 1, rgb->size(), f) == rgb->size();
  } else {
    ok = false;
  }
  fclose(f);
  return ok;
}

// The screenshot must show the picture scaled by the largest whole factor
// that fits, centred, every pixel of it a square of that size, and black
// everywhere else. A colour may come out of the 16-bit picture with its low
// bits filled or zeroed, so each channel is allowed that much.
static int ModeCompare(const char* path) {
  int w = 0, h = 0;
  std::vector<unsigned char> shot;
  if (!ReadPpm(path, &w, &h, &shot)) {
    Fail("cannot read %s as a P6 PPM with maxval 255", path);
    return 1;
  }
  int image = LoadTestImage();
  DrawTestPicture(image);
  int scale = w / 640 < h / 480 ? w / 640 : h / 480;
  if (scale < 1) scale = 1;
  int ox = (w - 640 * scale) / 2, oy = (h - 480 * scale) / 2;
  Say("screen %dx%d: scale %d, picture at (%d, %d)%s", w, h, scale, ox, oy, image > 0 ? ", with image" : "");
  long bad = 0;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      int er = 0, eg = 0, eb = 0;
      int px = x - ox, py = y - oy;
      if (px >= 0 && py >= 0 && px < 640 * scale && py < 480 * scale) {
        unsigned c = kit::BackBuffer[(py / scale) * 640 + px / scale];
        unsigned r5 = c >> 11, g6 = (c >> 5) & 63, b5 = c & 31;
        er = (int)(r5 << 3 | r5 >> 2);
        eg = (int)(g6 << 2 | g6 >> 4);
        eb = (int)(b5 << 3 | b5 >> 2);
      }
      const unsigned char* p = &shot[((size_t)y * w + x) * 3];
      if (abs(p[0] - er) > 7 || abs(p[1] - eg) > 7 || abs(p[2] - eb) > 7) {
        if (bad < 5)
          Say("at screen (%d, %d): got (%d, %d, %d), want (%d, %d, %d)", x, y, p[0], p[1], p[2], er, eg, eb);
        bad++;
      }
    }
  }
  if (bad) {
    Fail("%ld pixels differ", bad);
    return 1;
  }
  Say("picture matches");
  return 0;
}

// ---- pacing ----

static int ModePace() {
  if (!Start(1)) return 1;
  Frame();
  double t0 = Now(), c0 = ThreadCpu();
  for (int i = 0; i < 120; i++) Frame();
  double wall = Now() - t0, cpu = ThreadCpu() - c0;
  Say("120 presents: %.3f s, %.3f s of the main thread's CPU", wall, cpu);
  // 120 frames of 1/60 s are 2 s; a little is allowed for the clock's grain.
  if (wall < 1.95) Fail("120 presents took %.3f s, faster than 60 Hz", wall);
  if (wall > 3.0) Fail("120 presents took %.3f s, far slower than 60 Hz", wall);
  if (cpu > wall * 0.5) Fail("the frame wait kept the CPU busy (%.3f s of %.3f s)", cpu, wall);

  // A release wait: ProcessMessage again and again with no present between.
  t0 = Now();
  c0 = ThreadCpu();
  for (int i = 0; i < 200; i++)
    if (ProcessMessage() != 0) Fail("ProcessMessage reported a close");
  wall = Now() - t0;
  cpu = ThreadCpu() - c0;
  Say("200 calls without a present: %.3f s, %.3f s of CPU", wall, cpu);
  // From the second call on each sleeps about a millisecond.
  if (wall < 0.15) Fail("200 calls took only %.3f s: the loop spins", wall);
  if (cpu > wall * 0.5) Fail("the calls kept the CPU busy (%.3f s of %.3f s)", cpu, wall);
  EndKit();
  return Failures ? 1 : 0;
}

// ---- joypad ----

static int PadNow() {
  ProcessMessage();  // SDL reads the (virtual) pads while pumping
  return GetPadBits(DEVICE_JOYPAD1);
}

static void ExpectPad(const char* what, int want) {
  int got = PadNow();
  if (got != want) Fail("%s: pad bits 0x%02x, want 0x%02x", what, got, want);
}

static int AttachPad(SDL_Joystick** js) {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 3, 1);
  if (index < 0) {
    Fail("cannot attach a virtual pad: %s", SDL_GetError());
    return -1;
  }
  *js = SDL_JoystickOpen(index);
  if (!*js) Fail("cannot open the virtual pad: %s", SDL_GetError());
  return index;
}

// Closes our hold on a virtual pad and pulls it out.
static void DetachPad(SDL_Joystick* js) {
  SDL_JoystickID id = SDL_JoystickInstanceID(js);
  SDL_JoystickClose(js);
  for (int i = 0; i < SDL_NumJoysticks(); i++)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
  Fail("virtual pad %d not found", (int)id);
}

static void Neutral(SDL_Joystick* js) {
  SDL_JoystickSetVirtualAxis(js, 0, 0);
  SDL_JoystickSetVirtualAxis(js, 1, 0);
  SDL_JoystickSetVirtualHat(js, 0, SDL_HAT_CENTERED);
  for (int b = 0; b < 3; b++) SDL_JoystickSetVirtualButton(js, b, 0);
}

static int ModeJoypad() {
  // SDL drops pad input while no window of the process has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (!Start(1)) return 1;
  for (int i = 0; i < 5; i++) Frame();
  ExpectPad("no pad connected", 0);
  if (GetPadBits(DEVICE_KEYBOARD) != 0) Fail("keyboard bits with no key held");

  // Plugged in after start-up.
  SDL_Joystick* js = nullptr;
  AttachPad(&js);
  if (!js) return 1;
  struct AxisCase {
    const char* what;
    int x, y, want;
  };
  // The threshold is half the travel, 16384 of 32767.
  static const AxisCase axes[] = {
      {"centre", 0, 0, 0x00},
      {"x just short of right", 16383, 0, 0x00},
      {"x right", 16384, 0, 0x04},
      {"x full right", 32767, 0, 0x04},
      {"x just short of left", 0 - 16383, 0, 0x00},
      {"x left", -16384, 0, 0x02},
      {"x full left", -32768, 0, 0x02},
      {"y just short of down", 0, 16383, 0x00},
      {"y down", 0, 16384, 0x01},
      {"y just short of up", 0, -16383, 0x00},
      {"y up", 0, -32768, 0x08},
      {"down-left", -20000, 20000, 0x03},
      {"up-right", 32767, -32768, 0x0C},
  };
  for (const AxisCase& c : axes) {
    SDL_JoystickSetVirtualAxis(js, 0, (Sint16)c.x);
    SDL_JoystickSetVirtualAxis(js, 1, (Sint16)c.y);
    ExpectPad(c.what, c.want);
  }
  Neutral(js);
  struct HatCase {
    const char* what;
    Uint8 hat;
    int want;
  };
  static const HatCase hats[] = {
      {"hat up", SDL_HAT_UP, 0x08},         {"hat down", SDL_HAT_DOWN, 0x01},
      {"hat left", SDL_HAT_LEFT, 0x02},     {"hat right", SDL_HAT_RIGHT, 0x04},
      {"hat up-left", SDL_HAT_LEFTUP, 0x0A}, {"hat down-right", SDL_HAT_RIGHTDOWN, 0x05},
      {"hat centred", SDL_HAT_CENTERED, 0x00},
  };
  for (const HatCase& c : hats) {
    SDL_JoystickSetVirtualHat(js, 0, c.hat);
    ExpectPad(c.what, c.want);
  }
  struct ButtonCase {
    const char* what;
    int b0, b1, b2, want;
  };
  static const ButtonCase buttons[] = {
      {"button 1", 1, 0, 0, 0x10},
      {"button 2", 0, 1, 0, 0x20},
      {"buttons 1 and 2", 1, 1, 0, 0x30},
      {"button 3 alone", 0, 0, 1, 0x00},
      {"none", 0, 0, 0, 0x00},
  };
  for (const ButtonCase& c : buttons) {
    SDL_JoystickSetVirtualButton(js, 0, (Uint8)c.b0);
    SDL_JoystickSetVirtualButton(js, 1, (Uint8)c.b1);
    SDL_JoystickSetVirtualButton(js, 2, (Uint8)c.b2);
    ExpectPad(c.what, c.want);
  }
  SDL_JoystickSetVirtualAxis(js, 0, -32768);
  SDL_JoystickSetVirtualButton(js, 0, 1);
  SDL_JoystickSetVirtualHat(js, 0, SDL_HAT_DOWN);
  ExpectPad("stick, hat and button together", 0x13);
  if (GetPadBits(DEVICE_KEYBOARD) != 0) Fail("the pad leaks into the keyboard's bits");
  if (GetPadBits(DEVICE_KEYBOARD | DEVICE_JOYPAD1) != 0x13) Fail("both devices together do not give the pad's bits");

  // Only the first pad counts; when it goes, the one left takes over.
  SDL_Joystick* second = nullptr;
  AttachPad(&second);
  if (!second) return 1;
  SDL_JoystickSetVirtualButton(second, 1, 1);
  ExpectPad("a second pad changes nothing", 0x13);
  DetachPad(js);
  ExpectPad("first pad pulled out, the second takes over", 0x20);
  DetachPad(second);
  ExpectPad("every pad pulled out", 0);
  for (int i = 0; i < 3; i++)
    if (Frame() != 0) Fail("the window closed after a pad went");

  // And plugged in again.
  AttachPad(&js);
  if (!js) return 1;
  SDL_JoystickSetVirtualButton(js, 0, 1);
  ExpectPad("plugged in again", 0x10);
  DetachPad(js);
  ExpectPad("pulled out again", 0);
  EndKit();
  Say(Failures ? "joypad checks failed" : "joypad checks passed");
  return Failures ? 1 : 0;
}

// ---- keyboard ----

struct KeyCase {
  int code;          // the scan code IsKeyDown takes
  const char* name;  // the X key name xdotool presses
  int pad;           // GetPadBits(DEVICE_KEYBOARD) while it is held alone
};

// Every key of the kit's table. A name is an X key name or, where xdotool
// would press more than the one key (it adds the left Shift to the right
// one, and so on) or the US map has no name, the key's X keycode under
// Xvfb's evdev key codes.
static const KeyCase Keys[] = {
    {0x01, "Escape", 0},
    {0x02, "1", 0}, {0x03, "2", 0}, {0x04, "3", 0}, {0x05, "4", 0}, {0x06, "5", 0},
    {0x07, "6", 0}, {0x08, "7", 0}, {0x09, "8", 0}, {0x0A, "9", 0}, {0x0B, "0", 0},
    {0x0C, "minus", 0}, {0x0D, "equal", 0}, {0x0E, "BackSpace", 0}, {0x0F, "Tab", 0},
    {0x10, "q", 0}, {0x11, "w", 0}, {0x12, "e", 0}, {0x13, "r", 0}, {0x14, "t", 0},
    {0x15, "y", 0}, {0x16, "u", 0}, {0x17, "i", 0}, {0x18, "o", 0}, {0x19, "p", 0},
    {0x1A, "bracketleft", 0}, {0x1B, "bracketright", 0}, {0x1C, "Return", 0}, {0x1D, "Control_L", 0},
    {0x1E, "a", 0}, {0x1F, "s", 0}, {0x20, "d", 0}, {0x21, "f", 0}, {0x22, "g", 0},
    {0x23, "h", 0}, {0x24, "j", 0}, {0x25, "k", 0}, {0x26, "l", 0},
    {0x27, "semicolon", 0}, {0x28, "apostrophe", 0}, {0x29, "grave", 0},
    {0x2A, "Shift_L", 0}, {0x2B, "backslash", 0},
    {0x2C, "z", 0x10}, {0x2D, "x", 0x20}, {0x2E, "c", 0}, {0x2F, "v", 0}, {0x30, "b", 0},
    {0x31, "n", 0}, {0x32, "m", 0}, {0x33, "comma", 0}, {0x34, "period", 0}, {0x35, "slash", 0},
    {0x36, "62", 0}, {0x37, "KP_Multiply", 0}, {0x38, "Alt_L", 0}, {0x39, "space", 0},
    {0x3B, "F1", 0}, {0x3C, "F2", 0}, {0x3D, "F3", 0}, {0x3E, "F4", 0}, {0x3F, "F5", 0},
    {0x40, "F6", 0}, {0x41, "F7", 0}, {0x42, "F8", 0}, {0x43, "F9", 0}, {0x44, "F10", 0},
    {0x57, "F11", 0}, {0x58, "F12", 0}, {0x56, "94", 0},  // the extra key left of Z
    // Japanese keyboards: Kana, Ro, Henkan, Muhenkan, Yen.
    {0x70, "101", 0}, {0x73, "97", 0}, {0x79, "100", 0}, {0x7B, "102", 0}, {0x7D, "132", 0},
    // The keypad as X names it with NumLock off.
    {0x47, "KP_Home", 0}, {0x48, "KP_Up", 0x08}, {0x49, "KP_Prior", 0}, {0x4A, "KP_Subtract", 0},
    {0x4B, "KP_Left", 0x02}, {0x4C, "KP_Begin", 0}, {0x4D, "KP_Right", 0x04}, {0x4E, "KP_Add", 0},
    {0x4F, "KP_End", 0}, {0x50, "KP_Down", 0x01}, {0x51, "KP_Next", 0}, {0x52, "KP_Insert", 0},
    {0x53, "KP_Delete", 0}, {0x9C, "KP_Enter", 0}, {0xB5, "KP_Divide", 0},
    {0x9D, "105", 0}, {0xB7, "Print", 0}, {0xB8, "108", 0}, {0xC5, "Pause", 0},
    {0xC7, "Home", 0}, {0xC8, "Up", 0x08}, {0xC9, "Prior", 0}, {0xCB, "Left", 0x02},
    {0xCD, "Right", 0x04}, {0xCF, "End", 0}, {0xD0, "Down", 0x01}, {0xD1, "Next", 0},
    {0xD2, "Insert", 0}, {0xD3, "Delete", 0}, {0xDB, "Super_L", 0}, {0xDC, "134", 0},
    {0xDD, "Menu", 0},
};

// The scan codes held now, as text ("2c 2d"), from IsKeyDown over every code.
static std::string HeldCodes() {
  std::string s;
  for (int code = 0; code < 256; code++) {
    if (!IsKeyDown(code)) continue;
    char buf[8];
    snprintf(buf, sizeof buf, "%s%02x", s.empty() ? "" : " ", code);
    s += buf;
  }
  return s;
}

// Pumps frames until the held codes read `want`, for at most two seconds.
static bool WaitHeld(const std::string& want) {
  double end = Now() + 2;
  std::string got;
  do {
    if (Frame() != 0) {
      Fail("the window closed");
      return false;
    }
    got = HeldCodes();
    if (got == want) return true;
  } while (Now() < end);
  Fail("held keys \"%s\", want \"%s\"", got.c_str(), want.c_str());
  return false;
}

static std::string Codes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) {
    char buf[8];
    snprintf(buf, sizeof buf, "%s%02x", s.empty() ? "" : " ", c);
    s += buf;
  }
  return s;
}

static void ExpectKeyboardBits(const char* what, int want) {
  int got = GetPadBits(DEVICE_KEYBOARD);
  if (got != want) Fail("%s: keyboard pad bits 0x%02x, want 0x%02x", what, got, want);
  if (GetPadBits(DEVICE_JOYPAD1) != 0) Fail("%s: the keyboard shows on the joypad", what);
}

static int ModeKeys() {
  if (!Start(1)) return 1;
  if (!WaitHeld("")) return 1;
  for (const KeyCase& k : Keys) {
    if (!Shell("xdotool keydown %s", k.name)) break;
    if (WaitHeld(Codes({k.code}))) ExpectKeyboardBits(k.name, k.pad);
    if (!Shell("xdotool keyup %s", k.name)) break;
    if (WaitHeld("")) ExpectKeyboardBits(k.name, 0);
  }
  // The lock keys: each press toggles a light, but the key itself reads as
  // any other. Pressed twice to leave the lock as it was.
  static const KeyCase locks[] = {{0x3A, "Caps_Lock", 0}, {0x45, "Num_Lock", 0}, {0x46, "Scroll_Lock", 0}};
  for (const KeyCase& k : locks) {
    for (int i = 0; i < 2; i++) {
      Shell("xdotool keydown %s", k.name);
      WaitHeld(Codes({k.code}));
      Shell("xdotool keyup %s", k.name);
      WaitHeld("");
    }
  }
  // With NumLock on the keypad keys are digits to X, and the same keys here.
  Shell("xdotool key Num_Lock");
  static const KeyCase numpad[] = {{0x50, "KP_Down", 0x01}, {0x4B, "KP_Left", 0x02},
                                   {0x4D, "KP_Right", 0x04}, {0x48, "KP_Up", 0x08}};
  for (const KeyCase& k : numpad) {
    Shell("xdotool keydown %s", k.name);
    if (WaitHeld(Codes({k.code}))) ExpectKeyboardBits("numpad with NumLock on", k.pad);
    Shell("xdotool keyup %s", k.name);
    WaitHeld("");
  }
  Shell("xdotool key Num_Lock");
  WaitHeld("");

  // Several at once: a three-letter chord, and every pad bit together.
  Shell("xdotool keydown g keydown r keydown v");
  WaitHeld(Codes({0x13, 0x22, 0x2F}));
  Shell("xdotool keyup g keyup r keyup v");
  WaitHeld("");
  Shell("xdotool keydown Down keydown Left keydown z keydown x");
  if (WaitHeld(Codes({0x2C, 0x2D, 0xCB, 0xD0}))) ExpectKeyboardBits("down, left, Z and X", 0x33);
  Shell("xdotool keyup Down keyup Left keyup z keyup x");
  Shell("xdotool keydown KP_Right keydown KP_Up");
  if (WaitHeld(Codes({0x48, 0x4D}))) ExpectKeyboardBits("numpad 6 and 8", 0x0C);
  Shell("xdotool keyup KP_Right keyup KP_Up");
  WaitHeld("");
  ExpectKeyboardBits("all released", 0);
  EndKit();
  Say(Failures ? "key checks failed" : "key checks passed");
  return Failures ? 1 : 0;
}

// ---- window life ----

// Runs frames while a shell command works on the window in the background;
// returns the longest ProcessMessage call in seconds.
static double LongestCallDuring(const char* cmd) {
  pid_t helper = ShellInBackground(cmd);
  int status = 0;
  double longest = 0;
  double end = Now() + 20;
  while (!Finished(helper, &status)) {
    double t = Now();
    if (ProcessMessage() != 0) Fail("the window closed");
    double d = Now() - t;
    if (d > longest) longest = d;
    FlipScreen();
    if (Now() > end) {
      Fail("the helper did not finish: %s", cmd);
      break;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) Fail("helper failed: %s", cmd);
  for (int i = 0; i < 10; i++) Frame();  // and the game goes on
  return longest;
}

static int ModeFocus() {
  if (!Start(1)) return 1;
  for (int i = 0; i < 10; i++) Frame();
  char cmd[1024];
  // While unmapped the game must stand in ProcessMessage; the helper maps the
  // window again after a second, and the window manager gives it back the
  // focus (asked for, in case it does not do so by itself).
  snprintf(cmd, sizeof cmd,
           "w=$(xdotool search --name '^%s$' | head -n 1) && xdotool windowunmap --sync $w && sleep 1 && "
           "xdotool windowmap --sync $w && xdotool windowactivate --sync $w",
           Title);
  double held = LongestCallDuring(cmd);
  Say("unmapped for a second: ProcessMessage held %.3f s", held);
  if (held < 0.9) Fail("ProcessMessage did not wait while the window was unmapped");
  snprintf(cmd, sizeof cmd,
           "w=$(xdotool search --name '^%s$' | head -n 1) && xdotool windowminimize --sync $w && sleep 1 && "
           "xdotool windowactivate --sync $w",
           Title);
  held = LongestCallDuring(cmd);
  Say("minimised for a second: ProcessMessage held %.3f s", held);
  if (held < 0.9) Fail("ProcessMessage did not wait while the window was minimised");
  EndKit();
  return Failures ? 1 : 0;
}

static int ModeReinit() {
  if (ProcessMessage() != -1) Fail("ProcessMessage before InitKit does not report a closed window");
  for (int round = 1; round <= 2; round++) {
    if (!Start(1)) return 1;
    // ChangeWindowMode(1): a window of the picture's own size.
    Shell("xwininfo -name '%s' | grep -q 'Width: 640' && xwininfo -name '%s' | grep -q 'Height: 480'", Title, Title);
    for (int i = 0; i < 5; i++)
      if (Frame() != 0) Fail("round %d: ProcessMessage reports a close on a fresh window", round);
    // The window manager asks the window to close, as its close button does.
    Shell("wmctrl -F -c '%s'", Title);
    double end = Now() + 5;
    while (Frame() == 0 && Now() < end) {
    }
    if (Now() >= end) Fail("round %d: the close was not seen", round);
    for (int i = 0; i < 5; i++)
      if (Frame() != -1) Fail("round %d: ProcessMessage forgot the close", round);
    EndKit();
    Say("round %d: closed and ended", round);
  }
  if (ProcessMessage() != -1) Fail("ProcessMessage after EndKit does not report a closed window");
  return Failures ? 1 : 0;
}

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IOLBF, 0);
  const char* mode = argc > 1 ? argv[1] : "";
  if (!strcmp(mode, "draw")) return ModeDraw();
  if (!strcmp(mode, "compare") && argc > 2) return ModeCompare(argv[2]);
  if (!strcmp(mode, "pace")) return ModePace();
  if (!strcmp(mode, "joypad")) return ModeJoypad();
  if (!strcmp(mode, "keys")) return ModeKeys();
  if (!strcmp(mode, "focus")) return ModeFocus();
  if (!strcmp(mode, "reinit")) return ModeReinit();
  fprintf(stderr, "usage: live_probe draw|compare SHOT.ppm|pace|joypad|keys|focus|reinit\n");
  return 2;
}
