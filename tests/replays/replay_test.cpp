// replay_test.cpp -- golden replays: whole runs through WinMain, frame hashes against committed files
//
// Each replay is a script tests/replays/NAME.txt and its golden file
// tests/replays/NAME.golden. The program runs from start-up through WinMain
// on the headless kit, with the random generator seeded from the script
// before the game's first draw and the font pinned to IPA Gothic, so every
// frame comes out the same on every run. At checkpoints (every `every`
// frames, the first frame of each scene or menu state, and the last frame)
// the presented frame is hashed and compared with the golden file.
//
// Script lines ('#' starts a comment):
//   seed N          the random seed (default 1)
//   frames N        the window is closed once N frames have been presented
//   every N         a checkpoint every N frames
//   STEP KEYS PAD   from the STEP-th call of the message pump on, exactly
//                   these are held: KEYS on the keyboard (Up Down Left Right
//                   Z X Esc G R V, joined by '+', or '-'), PAD on the first
//                   joypad (Up Down Left Right A B, or '-').
// The pump runs once per frame, and once more for each turn of a release
// wait (a cancel with B held), so while no cancel waits STEP is the number
// of the frame being drawn.
//
// Golden lines: frame, the 64-bit FNV-1a of the 640x480 RGB565 frame in hex,
// and the scene the frame was drawn in (intro, mode, select1, select2,
// battle, result).
//
// When a replay fails, the first differing checkpoint is reported, that
// frame is written as a BMP into the build folder (build/tests/replays/), and
// NAME.actual there lists every checkpoint of the run.
//
// Updating the hashes after a deliberate change of picture or play:
//   QUORREL_UPDATE_GOLDEN=1 QUORREL_REPLAY_FRAMES=1 build/tests/replays/replay_tests
// rewrites every NAME.golden in the source tree; it refuses a replay that no
// longer takes the path its table entry below expects (scenes, characters,
// winner). QUORREL_REPLAY_FRAMES=1 writes every checkpoint frame as
// build/tests/replays/NAME-FRAME.bmp. Find the checkpoints that changed with
// git diff on the golden files, look at those frames, and commit the golden
// files together with the change that caused them. When a change of play
// makes a script's battle go another way, QUORREL_REPLAY_TRACE=30 prints
// the fighters' places, gauges and pads every 30 frames, to mend the script by.
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "fixture.h"
#include "replay.h"
#include "scratch.h"

namespace {

// Pinned so that the text pixels do not depend on which fonts are installed.
const char* const PINNED_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

struct ReplayCase {
  const char* name;
  // The scenes the checkpoints pass through, each change once.
  const char* path;
  // How the run leaves the game: the mode, the two characters, the winner.
  int twoPlayer, chara1, chara2, winner;
};

const ReplayCase Cases[] = {
    {"pibbon_vs_com_tembrel", "intro mode select1 select2 battle result mode", 0, CHARA_PIBBON,
     CHARA_TEMBREL, 1},
    {"tembrel_vs_com_pibbon", "intro mode select1 select2 battle result mode", 0, CHARA_TEMBREL,
     CHARA_PIBBON, 2},
    // Player 2 cancels the first choice, so player 1 chooses twice.
    {"two_player_pibbon_vs_tembrel", "intro mode select1 select2 select1 select2 battle result mode", 1,
     CHARA_PIBBON, CHARA_TEMBREL, 2},
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

bool EnvOn(const char* name) {
  const char* v = getenv(name);
  return v && *v && strcmp(v, "0") != 0;
}

std::string ScenePath(const std::vector<Checkpoint>& checkpoints) {
  std::string path, last;
  for (const Checkpoint& c : checkpoints) {
    if (c.scene == last) continue;
    if (!path.empty()) path += ' ';
    path += c.scene;
    last = c.scene;
  }
  return path;
}

std::string Describe(const Checkpoint& c) {
  char buf[64];
  snprintf(buf, sizeof buf, "frame %d %016llx %s", c.frame, (unsigned long long)c.hash, c.scene.c_str());
  return buf;
}

class Replay : public ::testing::TestWithParam<ReplayCase> {
 protected:
  void SetUp() override {
    KitTestReset();
    ResetGameGlobals();
    ASSERT_EQ(access(PINNED_FONT, R_OK), 0) << PINNED_FONT << " is missing (Debian package fonts-ipafont-gothic)";
    setenv("QUORREL_FONT", PINNED_FONT, 1);
    // A working directory of its own with the project's pictures, so that the
    // log the kit writes stays out of the source tree.
    ASSERT_TRUE(work_.Enter("replay")) << "no scratch working directory";
    ASSERT_EQ(symlink(TEST_SOURCE_DIR "/img", "img"), 0) << strerror(errno);
  }
  void TearDown() override {
    KitTestReset();
    unsetenv("QUORREL_FONT");
    EXPECT_TRUE(work_.Leave()) << "cannot return to the starting directory";
  }
  ScratchWorkDir work_;
};

TEST_P(Replay, PresentedFramesMatchTheGoldenHashes) {
  const ReplayCase& rc = GetParam();
  const std::string source = std::string(TEST_SOURCE_DIR) + "/tests/replays/" + rc.name;
  const std::string out = REPLAY_OUTPUT_DIR;
  bool ok = false;
  ReplayScript script;
  std::string why;
  std::string text = ReadWholeFile(source + ".txt", &ok);
  ASSERT_TRUE(ok) << "no script " << source << ".txt";
  ASSERT_TRUE(ParseReplayScript(text, &script, &why)) << rc.name << ".txt " << why;

  const bool update = EnvOn("QUORREL_UPDATE_GOLDEN");
  std::vector<Checkpoint> golden;
  if (!update) {
    text = ReadWholeFile(source + ".golden", &ok);
    ASSERT_TRUE(ok) << "no golden file " << source << ".golden; write it with QUORREL_UPDATE_GOLDEN=1";
    ASSERT_TRUE(ParseGolden(text, &golden, &why)) << rc.name << ".golden " << why;
  }

  ReplayOptions options;
  options.outDir = out;
  options.name = rc.name;
  options.dumpAll = EnvOn("QUORREL_REPLAY_FRAMES");
  const char* trace = getenv("QUORREL_REPLAY_TRACE");
  options.traceEvery = trace ? atoi(trace) : 0;
  ReplayOutcome run;
  RunReplay(script, update ? nullptr : &golden, options, &run);
  const std::string actual = out + "/" + rc.name + ".actual";
  WriteWholeFile(actual, FormatGolden(run.checkpoints, std::string(rc.name) + ".txt"));

  // The replay still does what it was written for.
  ASSERT_FALSE(run.hung) << "a release wait never ended";
  EXPECT_EQ(run.result, 0);
  ASSERT_EQ(run.framesPresented, script.frames) << "the program ended early";
  EXPECT_EQ(ScenePath(run.checkpoints), rc.path);
  EXPECT_EQ(TwoPlayer, rc.twoPlayer);
  EXPECT_EQ(Chara1P, rc.chara1);
  EXPECT_EQ(Chara2P, rc.chara2);
  EXPECT_EQ(Winner, rc.winner);

  if (update) {
    ASSERT_FALSE(HasFailure()) << "golden file left as it was";
    ASSERT_TRUE(WriteWholeFile(source + ".golden", FormatGolden(run.checkpoints, std::string(rc.name) + ".txt")));
    printf("wrote %s.golden (%zu checkpoints)\n", source.c_str(), run.checkpoints.size());
    return;
  }
  if (run.firstMismatch >= 0) {
    size_t i = (size_t)run.firstMismatch;
    ADD_FAILURE() << "first differing checkpoint, number " << i + 1 << ":\n  golden:   "
                  << (i < golden.size() ? Describe(golden[i]) : std::string("(none: the golden file ends)"))
                  << "\n  this run: " << Describe(run.checkpoints[i]) << "\n  the frame: " << run.mismatchBmp
                  << "\n  every checkpoint of this run: " << actual;
  } else {
    EXPECT_EQ(run.checkpoints.size(), golden.size()) << "the golden file has more checkpoints than the run";
  }
}

std::string CaseName(const ::testing::TestParamInfo<ReplayCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Golden, Replay, ::testing::ValuesIn(Cases), CaseName);

}  // namespace
