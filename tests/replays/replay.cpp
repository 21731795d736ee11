// replay.cpp -- parses replay scripts and golden files, runs a replay through WinMain
#include "replay.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <sstream>

#include "../kit/image_fixtures.h"
#include "game.h"
#include "kit_internal.h"
#include "kit_test.h"

// ---- names in the scripts ----

struct NamedKey {
  const char* name;
  int scanCode;
};

// Player 1's keys, the quit key and the letters of the gravity chord.
static const NamedKey Keys[] = {
    {"Up", 0xC8}, {"Down", 0xD0}, {"Left", 0xCB}, {"Right", 0xCD}, {"Z", KEY_Z},
    {"X", KEY_X}, {"Esc", KEY_ESCAPE}, {"G", 0x22}, {"R", 0x13}, {"V", 0x2F},
};
// A key's place in Keys is its bit in ReplayEvent::keys, so "Up+Z" gives 1 | 16 = 17. ParseKeys
// and ApplyEvent both go by this order, and the table must stay short enough for its bits to fit
// in an int.
static const int KEY_COUNT = (int)(sizeof Keys / sizeof Keys[0]);

struct NamedBit {
  const char* name;
  int bit;
};

// Unlike Keys, each entry carries the kit's own mask, so the parsed value goes to KitTestSetJoypad
// as it is and the order here does not matter.
static const NamedBit PadBits[] = {
    {"Down", PAD_DOWN}, {"Left", PAD_LEFT}, {"Right", PAD_RIGHT},
    {"Up", PAD_UP},     {"A", PAD_A},       {"B", PAD_B},
};

// "-" or names joined by '+'. Keys give bits of the table's order.
static bool ParseKeys(const std::string& word, int* bits, std::string* bad) {
  *bits = 0;
  if (word == "-") return true;
  std::stringstream parts(word);
  std::string name;
  // "Up++Z" yields an empty name between the signs, which matches no key and is refused. A name
  // given twice sets the same bit again.
  while (std::getline(parts, name, '+')) {
    int i = 0;
    while (i < KEY_COUNT && strcasecmp(Keys[i].name, name.c_str()) != 0) i++;
    if (i == KEY_COUNT) {
      *bad = name;
      return false;
    }
    *bits |= 1 << i;
  }
  return true;
}

static bool ParsePad(const std::string& word, int* bits, std::string* bad) {
  *bits = 0;
  if (word == "-") return true;
  std::stringstream parts(word);
  std::string name;
  while (std::getline(parts, name, '+')) {
    bool found = false;
    for (const NamedBit& b : PadBits)
      if (strcasecmp(b.name, name.c_str()) == 0) {
        *bits |= b.bit;
        found = true;
      }
    if (!found) {
      *bad = name;
      return false;
    }
  }
  return true;
}

// A whole non-negative decimal number.
static bool ParseCount(const std::string& word, long long* value) {
  // Eighteen digits always fit a long long, so atoll cannot overflow. The empty word has to be
  // refused here because the digit loop would let it through.
  if (word.empty() || word.size() > 18) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  *value = atoll(word.c_str());
  return true;
}

// The words of a line, with a '#' comment cut off.
static std::vector<std::string> Words(std::string line) {
  size_t hash = line.find('#');
  if (hash != std::string::npos) line.resize(hash);
  std::stringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Returns false so that a parser can fill in the reason and give up in one statement.
static bool Fail(std::string* why, int line, const std::string& what) {
  *why = "line " + std::to_string(line) + ": " + what;
  return false;
}

// A line is either a setting with one number or an event of three words. Settings may stand
// anywhere, and a repeated one replaces the earlier value. On failure, out keeps what was read
// before the bad line.
bool ParseReplayScript(const std::string& text, ReplayScript* out, std::string* why) {
  *out = ReplayScript();
  std::stringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    long long value = 0;
    if (w[0] == "seed" || w[0] == "frames" || w[0] == "every") {
      if (w.size() != 2 || !ParseCount(w[1], &value)) return Fail(why, number, w[0] + " needs one number");
      if (w[0] == "seed") out->seed = (unsigned long long)value;
      if (w[0] == "frames") out->frames = (int)value;
      if (w[0] == "every") out->every = (int)value;
      continue;
    }
    if (w.size() != 3) return Fail(why, number, "expected: step keys joypad");
    ReplayEvent e;
    std::string bad;
    if (!ParseCount(w[0], &value) || value < 1 || value > 100000000)
      return Fail(why, number, "bad step " + w[0]);
    e.step = (int)value;
    // OnMessage walks the events with a single index and stops at the first step not yet reached,
    // so an earlier step placed later would be applied late, and two equal steps would leave only
    // the second in effect.
    if (!out->events.empty() && e.step <= out->events.back().step)
      return Fail(why, number, "steps must rise");
    if (!ParseKeys(w[1], &e.keys, &bad)) return Fail(why, number, "unknown key " + bad);
    if (!ParsePad(w[2], &e.joypad, &bad)) return Fail(why, number, "unknown pad bit " + bad);
    e.line = number;
    out->events.push_back(e);
  }
  if (out->frames < 1) return Fail(why, number, "no frame count");
  // OnFlip divides by this interval, so zero must not get past the parser.
  if (out->every < 1) return Fail(why, number, "no checkpoint interval");
  return true;
}

// Reads back what FormatGolden writes; its header lines start with '#', so Words leaves nothing of
// them.
bool ParseGolden(const std::string& text, std::vector<Checkpoint>* out, std::string* why) {
  out->clear();
  std::stringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    long long frame = 0;
    if (w.size() != 3 || !ParseCount(w[0], &frame) || w[1].size() != 16)
      return Fail(why, number, "expected: frame hash scene");
    char* end = nullptr;
    Checkpoint c;
    c.frame = (int)frame;
    // The word is exactly 16 characters long, so the hex value cannot exceed 64 bits. strtoull
    // stops at the first character that is no hex digit, which the next check catches.
    c.hash = strtoull(w[1].c_str(), &end, 16);
    if (*end != 0) return Fail(why, number, "bad hash " + w[1]);
    c.scene = w[2];
    out->push_back(c);
  }
  return true;
}

std::string FormatGolden(const std::vector<Checkpoint>& checkpoints, const std::string& scriptName) {
  std::string text =
      "# Checkpoints of " + scriptName +
      ": frame, 64-bit FNV-1a of the presented frame\n"
      "# (640x480 RGB565), and the scene it was drawn in. Written by replay_tests\n"
      "# with QUORREL_UPDATE_GOLDEN=1; see tests/replays/replay_test.cpp.\n";
  char buf[96];
  for (const Checkpoint& c : checkpoints) {
    // The hash is padded with zeros to 16 digits because ParseGolden refuses any other length.
    snprintf(buf, sizeof buf, "%6d %016llx %s\n", c.frame, (unsigned long long)c.hash, c.scene.c_str());
    text += buf;
  }
  return text;
}

// ---- frames ----

uint64_t HashFrame(const uint16_t* pixels) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int i = 0; i < kit::SCREEN_W * kit::SCREEN_H; i++) {
    // Low byte first, taken by mask and shift, so the hash is the same whatever the machine's byte
    // order. Any change here makes the stored golden hashes useless.
    h = (h ^ (pixels[i] & 0xFFu)) * 0x100000001b3ull;
    h = (h ^ (pixels[i] >> 8)) * 0x100000001b3ull;
  }
  return h;
}

bool WriteFrameBmp(const std::string& path, const uint16_t* pixels) {
  const int w = kit::SCREEN_W, h = kit::SCREEN_H;
  std::vector<uint32_t> rgb((size_t)w * h);
  for (size_t i = 0; i < rgb.size(); i++) {
    unsigned v = pixels[i];
    // Five bits of red, six of green, five of blue. A red of 16 becomes 128 | 4 = 132, and 31
    // becomes 248 | 7 = 255, so full brightness stays full.
    unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    // Each channel widened back to 8 bits, its top bits repeated below.
    rgb[i] = (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
  }
  return WriteFileBytes(path, Bmp24(w, h, rgb));
}

// ---- the run ----

// The run in progress, for the two hooks.
static struct {
  const ReplayScript* script;
  // Null when there is nothing to compare with; checkpoints are still collected.
  const std::vector<Checkpoint>* expected;
  const ReplayOptions* options;
  ReplayOutcome* outcome;
  // Index of the first event not yet applied.
  size_t nextEvent;
  std::string sceneAtStart;  // the scene the frame being drawn started in
  std::string lastScene;     // the scene of the frame before it
} Run;

// MenuState counts only while Scene is the menu. A value without a name gives its number, such as
// "scene7". Names must hold no spaces, since ParseGolden splits its lines at them.
static std::string SceneName() {
  if (Scene == SCENE_BATTLE) return "battle";
  if (Scene == SCENE_RESULT) return "result";
  if (Scene != SCENE_MENU) return "scene" + std::to_string(Scene);
  switch (MenuState) {
    case MENU_INTRO: return "intro";
    case MENU_MODE: return "mode";
    case MENU_SELECT1: return "select1";
    case MENU_SELECT2: return "select2";
    default: return "menu" + std::to_string(MenuState);
  }
}

static void ApplyEvent(const ReplayEvent& e) {
  // Every key is set, pressed or released, so an event is the whole input state from its step on:
  // "-" lets go of everything held before.
  for (int i = 0; i < KEY_COUNT; i++) KitTestSetKey(Keys[i].scanCode, (e.keys >> i) & 1);
  KitTestSetJoypad(e.joypad);
}

static void OnMessage(int call) {
  const std::vector<ReplayEvent>& events = Run.script->events;
  // Steps count message calls, while the script's length below counts presented frames.
  while (Run.nextEvent < events.size() && events[Run.nextEvent].step <= call)
    ApplyEvent(events[Run.nextEvent++]);
  if (KitTestFramesPresented() >= Run.script->frames) KitTestCloseWindow();
  // A release wait that the script never ends would spin here for ever.
  if (call > Run.script->frames + 100000) {
    // With 600 frames this is reached at call 100601.
    Run.outcome->hung = true;
    KitTestCloseWindow();
  }
}

static std::string FramePath(int frame) {
  char buf[32];
  snprintf(buf, sizeof buf, "-%06d.bmp", frame);
  return Run.options->outDir + "/" + Run.options->name + buf;
}

// A line of the fighters' state, for writing scripts.
static void TraceLine(int frame, const std::string& scene) {
  printf("%6d %-7s", frame, scene.c_str());
  for (int p = 1; p <= 2; p++) {
    const GameObject& f = Fighter[p];
    printf("  [%d] x %4d y %4d gauge %5.2f state %d", p, (int)f.X, (int)f.Y, f.Gauge, f.State);
  }
  printf("  pad %02x %02x\n", Input[1], Input[2]);
}

static void OnFlip(int frame) {
  // The game may have changed Scene while drawing this frame, so the name saved at the previous
  // flip is the one that fits the picture.
  const std::string drawnIn = Run.sceneAtStart;
  if (Run.options->traceEvery > 0 && frame % Run.options->traceEvery == 0) TraceLine(frame, drawnIn);
  Run.sceneAtStart = SceneName();  // what the next frame starts in
  bool sceneBegins = drawnIn != Run.lastScene;
  // Must come before the return below, or the frames after a scene change would go on counting as
  // its beginning.
  Run.lastScene = drawnIn;
  // With every = 60, frames = 200 and a new scene at frame 75, the checkpoints are the first
  // frame, 60, 75, 120, 180 and 200.
  if (!(frame % Run.script->every == 0 || sceneBegins || frame == Run.script->frames)) return;

  ReplayOutcome* o = Run.outcome;
  Checkpoint c;
  c.frame = frame;
  c.hash = HashFrame(kit::ScreenBuffer);
  c.scene = drawnIn;
  // Taken before the push, so it is this checkpoint's own position, compared with the same
  // position in the golden list.
  size_t i = o->checkpoints.size();
  o->checkpoints.push_back(c);
  if (Run.options->dumpAll) WriteFrameBmp(FramePath(frame), kit::ScreenBuffer);
  // Only the first difference is kept and pictured: one extra checkpoint shifts all later
  // positions, so further mismatches would say little.
  if (Run.expected && o->firstMismatch < 0) {
    const std::vector<Checkpoint>& e = *Run.expected;
    if (i >= e.size() || e[i].frame != c.frame || e[i].hash != c.hash || e[i].scene != c.scene) {
      o->firstMismatch = (int)i;
      o->mismatchBmp = FramePath(frame);
      if (!WriteFrameBmp(o->mismatchBmp, kit::ScreenBuffer)) o->mismatchBmp += " (could not be written)";
    }
  }
}

// Scene and MenuState are read before WinMain runs, so the caller must have put the game's globals
// in their starting state. The hooks then do the work during WinMain, through Run.
void RunReplay(const ReplayScript& script, const std::vector<Checkpoint>* expected,
               const ReplayOptions& options, ReplayOutcome* outcome) {
  *outcome = ReplayOutcome();
  Run.script = &script;
  Run.expected = expected;
  Run.options = &options;
  Run.outcome = outcome;
  Run.nextEvent = 0;
  Run.sceneAtStart = SceneName();
  Run.lastScene = "";  // so the first frame is a checkpoint

  KitTestSetSeed(script.seed);
  KitTestSetMessageHook(OnMessage);
  KitTestSetFlipHook(OnFlip);
  static char noCommandLine[] = "";
  outcome->result = WinMain(nullptr, nullptr, noCommandLine, 1);
  outcome->framesPresented = KitTestFramesPresented();
  // Run still points at the caller's script, options and outcome, which may be gone after the
  // return, so no later flip or message may reach the hooks.
  KitTestSetMessageHook(nullptr);
  KitTestSetFlipHook(nullptr);
}
