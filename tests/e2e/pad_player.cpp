// pad_player.cpp -- the game on the live kit, with player 2 on an SDL virtual joypad
//
// main plugs a virtual pad in and runs the game's own WinMain, so the pad's
// input reaches the game through SDL and the live kit as a real pad's would.
// FlipScreen and ProcessMessage are wrapped at link time (--wrap): after each
// frame the wrapper plays player 2's part from the state the game is in and
// checks what the game made of the previous frame's input. Player 1 plays on
// the keyboard, from the test script (xdotool).
//
// Player 2's part, in a two-player match:
//   choice:  stick down chooses Tembrel; button 2 cancels back to player 1's
//            choice (held through the release wait, then let go); on the next
//            visit the choice opens on Tembrel and button 1 confirms it
//   battle:  stick up and right with button 1 (rise, turn away from fighter 1,
//            attack A), then stick up alone; the pad is pulled out while the
//            stick is held, so fighter 2 only sinks, and plugged in again,
//            after which it rises again; fighter 1, left alone, falls out and
//            player 2 wins
// Where the script takes a screenshot first, the wrapper waits for a file
// "go.NAME" in the working directory. Lines on stdout start with "p2:" (what
// was done) or "FAIL:" (what the game did wrong); the exit status is 1 after
// any failure.
#include <SDL.h>
#include <stdarg.h>
#include <stdio.h>
#include <unistd.h>

#include "game.h"

extern "C" int __real__Z10FlipScreenv(void);
extern "C" int __real__Z14ProcessMessagev(void);

namespace {

int Failures;
SDL_Joystick* Pad;          // our own hold on the virtual pad, to set its inputs
int CallsSinceFlip;         // ProcessMessage calls since the last present

void Say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  printf("p2: ");
  vprintf(fmt, ap);
  printf("\n");
  va_end(ap);
  fflush(stdout);
}

void Fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The first few failures tell the story; a broken pad would repeat its line
// in every frame.
void Fail(const char* fmt, ...) {
  if (++Failures > 20) return;
  va_list ap;
  va_start(ap, fmt);
  printf("FAIL: ");
  vprintf(fmt, ap);
  printf("\n");
  va_end(ap);
  fflush(stdout);
}

bool Go(const char* name) {
  char path[64];
  snprintf(path, sizeof path, "go.%s", name);
  return access(path, F_OK) == 0;
}

void PlugIn() {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
  if (index < 0) {
    Fail("cannot attach a virtual pad: %s", SDL_GetError());
    return;
  }
  Pad = SDL_JoystickOpen(index);
  if (!Pad) Fail("cannot open the virtual pad: %s", SDL_GetError());
}

void PullOut() {
  if (!Pad) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(Pad);
  SDL_JoystickClose(Pad);
  Pad = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); i++)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
  Fail("the virtual pad is gone before it was pulled out");
}

Sint16 Travel(int direction) { return (Sint16)(direction < 0 ? -32768 : direction > 0 ? 32767 : 0); }

// Stick x and y: -1 left or up, 0 centre, 1 right or down. Buttons 1 and 2
// are SDL's 0 and 1.
void SetPad(int stickX, int stickY, int button1, int button2) {
  if (!Pad) return;
  SDL_JoystickSetVirtualAxis(Pad, 0, Travel(stickX));
  SDL_JoystickSetVirtualAxis(Pad, 1, Travel(stickY));
  SDL_JoystickSetVirtualButton(Pad, 0, (Uint8)button1);
  SDL_JoystickSetVirtualButton(Pad, 1, (Uint8)button2);
}

enum Step {
  WAIT_CHOICE,        // player 2's choice opens
  GO_CHOICE,          // screenshot of the open choice
  DOWN,               // stick down until Tembrel is chosen
  GO_TEMBREL,         // screenshot of Tembrel chosen
  CANCEL,             // button 2 held through the release wait
  WAIT_CHOICE_AGAIN,  // player 1 confirms again; player 2's choice opens again
  GO_AGAIN,
  CONFIRM,            // button 1
  WAIT_BATTLE,
  BATTLE,
  DONE,
};

Step Now = WAIT_CHOICE;
int StepFrames;            // frames since the step began
bool CancelReleased;       // button 2 let go during the release wait
int ReleaseWaitCalls;      // ProcessMessage calls the release wait made
int LastScene = SCENE_MENU;
int BattleFrames;          // battle frames run so far
float LastY2;

const int ATTACK_UNTIL = 40;   // battle frames with stick up and button 1
const int PULL_AT = 80;        // the pad is pulled out after this battle frame ...
const int PLUG_AT = 150;       // ... and plugged in again after this one
const int REPLUG_FRAMES = 5;   // frames the kit may take to see the pad again
bool InputBack;

void Enter(Step s) {
  Now = s;
  StepFrames = 0;
}

// One battle frame has run; b is its number from 1.
void BattleStep(int b) {
  int in = Input[2];
  float y = Fighter[2].Y;
  if (b <= ATTACK_UNTIL) {
    if (in != (PAD_UP | PAD_RIGHT | PAD_A))
      Fail("battle frame %d: Input[2] is 0x%02x with the stick up and right and button 1, want 0x1c", b, in);
    if (b == ATTACK_UNTIL) {
      if (y >= 200.0f) Fail("fighter 2 did not rise: Y %.1f after %d frames of stick up", y, b);
      Say("stick up and right, button 1 for %d frames: fighter 2 at (%.1f, %.1f)", b, Fighter[2].X, y);
      SetPad(0, -1, 0, 0);
    }
    if (b == 1 && Fighter[2].State != ST_ATTACK) Fail("button 1 did not start an attack (State %d)", Fighter[2].State);
    if (b == 1 && Fighter[2].Dir != DIR_RIGHT) Fail("the stick right did not turn fighter 2 (Dir %d)", Fighter[2].Dir);
  } else if (b <= PULL_AT) {
    if (in != PAD_UP) Fail("battle frame %d: Input[2] is 0x%02x with the stick up, want 0x08", b, in);
    if (b == PULL_AT) {
      PullOut();
      Say("pad pulled out at battle frame %d with the stick held up; fighter 2 at Y %.1f", b, y);
    }
  } else if (b <= PLUG_AT) {
    if (in != 0) Fail("battle frame %d: Input[2] is 0x%02x with the pad pulled out, want 0", b, in);
    // No input: fighter 2 only sinks, by its gauge.
    if (y != LastY2 + Fighter[2].Gauge)
      Fail("battle frame %d: fighter 2 went from Y %.1f to %.1f without input", b, LastY2, y);
    if (Scene != SCENE_BATTLE) Fail("the battle ended while the pad was out");
    if (b == PLUG_AT) {
      Say("no input for %d frames: fighter 2 sank to Y %.1f", PLUG_AT - PULL_AT, y);
      PlugIn();
      SetPad(0, -1, 0, 0);
      Say("pad plugged in again at battle frame %d, stick up", b);
    }
  } else if (!InputBack) {
    if (in == PAD_UP) {
      InputBack = true;
      Say("input back %d frames after the plug-in", b - PLUG_AT);
    } else if (in != 0) {
      Fail("battle frame %d: Input[2] is 0x%02x after the plug-in, want 0x08", b, in);
    } else if (b - PLUG_AT >= REPLUG_FRAMES) {
      Fail("battle frame %d: still no input %d frames after the plug-in", b, b - PLUG_AT);
      InputBack = true;
    }
  } else if (in != PAD_UP) {
    Fail("battle frame %d: Input[2] is 0x%02x with the stick up, want 0x08", b, in);
  } else if (y > LastY2) {
    Fail("battle frame %d: fighter 2 sank from Y %.1f to %.1f with the stick up", b, LastY2, y);
  }
  LastY2 = y;
}

// Called after every frame, before it is presented: checks what the frame
// did with the input set after the previous one, and sets the next input.
void AfterFrame() {
  StepFrames++;
  bool ranBattle = LastScene == SCENE_BATTLE;
  LastScene = Scene;
  bool choiceOpen = Scene == SCENE_MENU && MenuState == MENU_SELECT2 && MenuCount == 50 && TwoPlayer == 1;
  switch (Now) {
    case WAIT_CHOICE:
      if (!choiceOpen) break;
      Say("choice open on %s", Chara2P == CHARA_PIBBON ? "Pibbon" : "Tembrel");
      if (Chara2P != CHARA_PIBBON) Fail("player 2's first choice of the run opens on %d, not Pibbon", Chara2P);
      Enter(GO_CHOICE);
      break;
    case GO_CHOICE:
      if (!Go("choice")) break;
      SetPad(0, 1, 0, 0);
      Enter(DOWN);
      break;
    case DOWN:
      if (Chara2P == CHARA_TEMBREL) {
        SetPad(0, 0, 0, 0);
        Say("stick down chose Tembrel");
        Enter(GO_TEMBREL);
      } else if (StepFrames > 10) {
        Fail("the stick held down for %d frames did not choose Tembrel", StepFrames);
        Enter(DONE);
      }
      break;
    case GO_TEMBREL:
      if (!Go("tembrel")) break;
      SetPad(0, 0, 0, 1);
      CancelReleased = false;
      Enter(CANCEL);
      break;
    case CANCEL:
      if (MenuState == MENU_SELECT2 && MenuCount == 50) {
        if (StepFrames > 10) {
          Fail("button 2 held for %d frames did not cancel player 2's choice", StepFrames);
          Enter(DONE);
        }
        break;
      }
      if (!CancelReleased) Fail("the cancel did not wait for button 2's release");
      if (MenuState != MENU_SELECT1 || MenuCount != 0)
        Fail("after the cancel: MenuState %d, MenuCount %d; want player 1's choice from its start", MenuState, MenuCount);
      Say("button 2 cancelled back to player 1's choice; the release wait made %d calls", ReleaseWaitCalls);
      Enter(WAIT_CHOICE_AGAIN);
      break;
    case WAIT_CHOICE_AGAIN:
      if (!choiceOpen) break;
      Say("choice open again on %s", Chara2P == CHARA_PIBBON ? "Pibbon" : "Tembrel");
      if (Chara2P != CHARA_TEMBREL) Fail("after the cancel the choice opens on %d, not on Tembrel", Chara2P);
      Enter(GO_AGAIN);
      break;
    case GO_AGAIN:
      if (!Go("again")) break;
      SetPad(0, 0, 1, 0);
      Enter(CONFIRM);
      break;
    case CONFIRM:
      if (MenuState == MENU_SELECT2 && MenuCount > 50) {
        SetPad(0, 0, 0, 0);
        Say("button 1 confirmed %s", Chara2P == CHARA_PIBBON ? "Pibbon" : "Tembrel");
        Enter(WAIT_BATTLE);
      } else if (StepFrames > 10) {
        Fail("button 1 held for %d frames did not confirm player 2's choice", StepFrames);
        Enter(DONE);
      }
      break;
    case WAIT_BATTLE:
      if (Scene != SCENE_BATTLE) break;
      // The last countdown frame: the first battle frame reads what is set now.
      // Facing right, fighter 2's shots fly away from fighter 1.
      SetPad(1, -1, 1, 0);
      BattleFrames = 0;
      LastY2 = Fighter[2].Y;
      Say("battle begins: stick up and right, button 1");
      Enter(BATTLE);
      break;
    case BATTLE:
      if (!ranBattle) break;
      BattleStep(++BattleFrames);
      if (Scene == SCENE_RESULT) {
        Say("fighter %d won in battle frame %d", Winner, BattleFrames);
        // Fighter 1 is left alone: it sinks one pixel a frame from Y 200 and
        // is out in the 281st frame; fighter 2 stays in play.
        if (Winner != 2 || BattleFrames != 281)
          Fail("Winner %d after %d battle frames; want 2 after 281", Winner, BattleFrames);
        SetPad(0, 0, 0, 0);
        Enter(DONE);
      }
      break;
    case DONE:
      break;
  }
}

}  // namespace

extern "C" int __wrap__Z10FlipScreenv(void) {
  AfterFrame();
  CallsSinceFlip = 0;
  return __real__Z10FlipScreenv();
}

// A release wait calls ProcessMessage again and again without presenting;
// button 2 is let go once it has waited a while.
extern "C" int __wrap__Z14ProcessMessagev(void) {
  CallsSinceFlip++;
  if (Now == CANCEL && CallsSinceFlip > 1) {
    ReleaseWaitCalls = CallsSinceFlip - 1;
    if (ReleaseWaitCalls == 30 && !CancelReleased) {
      SetPad(0, 0, 0, 0);
      CancelReleased = true;
    }
  }
  return __real__Z14ProcessMessagev();
}

int main() {
  // The pad is plugged in before the game starts, as a player's would be.
  if (SDL_Init(SDL_INIT_JOYSTICK) != 0) {
    printf("FAIL: no SDL joystick support: %s\n", SDL_GetError());
    return 1;
  }
  PlugIn();
  if (Pad) Say("pad plugged in before start-up");
  static char noCommandLine[] = "";
  int status = WinMain(nullptr, nullptr, noCommandLine, 1);
  Say("the game ended with %d after step %d, %d failures", status, (int)Now, Failures);
  if (status != 0) return status;
  return Failures ? 1 : 0;
}
