// faults_test.cpp -- the whole program through WinMain under faults: missing and damaged pictures,
// no log, no font, a window closed during a release wait, and Esc in every scene
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "menu_helpers.h"
#include "picture_folder.h"

// ---- a scripted player for one whole cycle ----
//
// Holds A through the menus (and down on the mode menu for two players,
// with player 2's A on the joypad), lets its fighter sink in the battle, and
// closes the window when the menus come back after the result, or holds Esc
// at the head of the first pass at which EscNow says so.

struct EscPoint {
  int scene;
  int menuState;   // -1: any
  int menuCount;   // -1: any
  int sceneFrame;  // the pass of the scene, from 1; -1: any
  int returns;     // results already left
};

static struct {
  int twoPlayer;
  const EscPoint* esc;
  void (*onFrame)(int frame);
  bool atHead;
  int heads, lastScene, sceneFrame;
  int battles, results, returns;
  int escFrames;  // frames presented when Esc went down; -1 before
  int imageOps, validImageOps, textOps;
  int sceneAtHead;
  bool stuck;
} C;

static bool EscNow() {
  const EscPoint* e = C.esc;
  return e && Scene == e->scene && (e->menuState < 0 || MenuState == e->menuState) &&
         (e->menuCount < 0 || MenuCount == e->menuCount) && (e->sceneFrame < 0 || C.sceneFrame == e->sceneFrame) &&
         C.returns == e->returns;
}

static void CycleMessage(int) {
  if (!C.atHead) return;  // no cancels here, so no release waits
  C.atHead = false;
  C.heads++;
  if (Scene != C.lastScene) {
    if (Scene == SCENE_BATTLE) C.battles++;
    if (Scene == SCENE_RESULT) C.results++;
    if (C.lastScene == SCENE_RESULT) C.returns++;
    C.lastScene = Scene;
    C.sceneFrame = 0;
  }
  C.sceneFrame++;
  C.sceneAtHead = Scene;
  HoldPad(0);
  KitTestSetJoypad(0);
  if (Scene == SCENE_MENU) {
    HoldPad(PAD_A | (C.twoPlayer && MenuState == MENU_MODE ? PAD_DOWN : 0));
    if (C.twoPlayer && MenuState == MENU_SELECT2) KitTestSetJoypad(PAD_A);
  }
  if (C.escFrames < 0 && EscNow()) {
    KitTestSetKey(KEY_ESCAPE, 1);
    C.escFrames = KitTestFramesPresented();
  }
  if (!C.esc && C.returns >= 1) KitTestCloseWindow();
  if (C.heads > 6000) {  // a cycle takes under 2,000 passes
    C.stuck = true;
    KitTestCloseWindow();
  }
}

static void CycleFlip(int frame) {
  for (int i = 0; i < KitTestDrawCount(); i++) {
    KitDrawOp op = KitTestDrawAt(i);
    if (op.kind == KIT_OP_IMAGE) {
      C.imageOps++;
      if (KitTestImageSize(op.image, nullptr, nullptr) == 0) C.validImageOps++;
    }
    if (op.kind == KIT_OP_TEXT) C.textOps++;
  }
  if (C.onFrame) C.onFrame(frame);
  C.atHead = true;
}

static int RunCycle(int twoPlayer, const EscPoint* esc = nullptr, void (*onFrame)(int) = nullptr) {
  memset(&C, 0, sizeof C);
  C.twoPlayer = twoPlayer;
  C.esc = esc;
  C.onFrame = onFrame;
  C.atHead = true;
  C.lastScene = Scene;
  C.escFrames = -1;
  KitTestSetMessageHook(CycleMessage);
  KitTestSetFlipHook(CycleFlip);
  int code = WinMain(nullptr, nullptr, nullptr, 0);
  KitTestSetMessageHook(nullptr);
  KitTestSetFlipHook(nullptr);
  return code;
}

// A whole cycle was played: intro, menus, one battle to a fall-out, its
// result, and back to the mode menu, where the window was closed.
static void ExpectWholeCycle(int code) {
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(C.stuck);
  EXPECT_EQ(C.battles, 1);
  EXPECT_EQ(C.results, 1);
  EXPECT_EQ(C.returns, 1);
  EXPECT_EQ(MenuState, MENU_MODE);
  EXPECT_EQ(KitTestEndCalls(), 1);
}

class Faults : public ::testing::Test {
 protected:
  TempWorkDir work;
  void SetUp() override {
    KitTestReset();
    ResetGameGlobals();
    ASSERT_TRUE(work.Enter("faults"));
  }
  void TearDown() override {
    KitTestReset();
    work.Leave();
  }
};

static int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

// ---- pictures ----

// Intro frames 181 to 500 show the title picture at (160, 120) on white;
// battle frames show each fighter's picture at its place.
static int TitlePixel;             // at (170, 130) in an intro frame showing the picture; -1 if none seen
static int FighterPixel[3];        // at the middle of each fighter in its first battle frame
static int LoadedSize[40][3];      // KitTestImageSize of each picture's handle while the kit is up

static void WatchPictureSpots(int frame) {
  if (frame == 1) {
    std::vector<PictureFile> files = GamePictures();
    for (size_t i = 0; i < files.size(); i++)
      LoadedSize[i][0] = KitTestImageSize(*files[i].handle, &LoadedSize[i][1], &LoadedSize[i][2]);
  }
  if (C.sceneAtHead == SCENE_MENU && MenuState == MENU_INTRO && MenuCount == 300)
    TitlePixel = KitTestFrontPixel(170, 130);
  if (C.sceneAtHead == SCENE_BATTLE && C.sceneFrame == 1)
    for (int p = 1; p <= 2; p++)
      FighterPixel[p] = KitTestFrontPixel((int)Fighter[p].X + 50, (int)Fighter[p].Y + 50);
}

TEST_F(Faults, MissingImageFolderPlaysTheWholeCycleDrawingNoPictureAndLogsEachFile) {
  TitlePixel = FighterPixel[1] = FighterPixel[2] = -1;
  ExpectWholeCycle(RunCycle(0, nullptr, WatchPictureSpots));
  EXPECT_GT(C.imageOps, 0);
  EXPECT_EQ(C.validImageOps, 0);
  EXPECT_EQ(TitlePixel, MakeColor(255, 255, 255));  // the white behind where the title would be
  EXPECT_EQ(FighterPixel[1], 0);
  EXPECT_EQ(FighterPixel[2], 0);
  std::string log = ReadWholeFile("AppLog.txt");
  for (const PictureFile& f : GamePictures()) {
    EXPECT_EQ(*f.handle, -1) << f.name;
    EXPECT_EQ(CountOf(log, std::string("image: cannot load img/") + f.name + ": " + strerror(ENOENT)), 1) << f.name;
  }
  EXPECT_EQ(CountOf(log, "image: cannot load"), 40) << log;
  EXPECT_EQ(CountOf(log, "image: loaded"), 0);
}

TEST_F(Faults, TruncatedGarbageAndAbsurdPicturesFailAloneAndTheRestLoadAndDraw) {
  ASSERT_TRUE(work.WritePictures());
  // The title picture cut in the middle of its scan data.
  Bytes title = TitleJpegFile(320, 240);
  title.resize(title.size() / 2);
  ASSERT_TRUE(WriteFileBytes("img/zorp.jpg", title));
  // Tembrel's firing picture (right) as noise.
  Bytes noise(4000);
  TestRng rng(77);
  for (uint8_t& b : noise) b = (uint8_t)rng.Next();
  noise[0] = 'G';  // neither "BM" nor a JPEG marker
  ASSERT_TRUE(WriteFileBytes("img/tmb_005.bmp", noise));
  // Pibbon's shot claiming 2^30 by 2^30 pixels.
  Bytes shot = PictureBmpFile(32, 32, 0xFFFFFF);
  Put32(&shot, 18, 0x40000000u);
  Put32(&shot, 22, 0x40000000u);
  ASSERT_TRUE(WriteFileBytes("img/pbx_000.bmp", shot));

  TitlePixel = FighterPixel[1] = FighterPixel[2] = -1;
  ExpectWholeCycle(RunCycle(0, nullptr, WatchPictureSpots));
  std::string log = ReadWholeFile("AppLog.txt");
  std::vector<PictureFile> files = GamePictures();
  for (size_t i = 0; i < files.size(); i++) {
    std::string name = files[i].name;
    bool damaged = name == "zorp.jpg" || name == "tmb_005.bmp" || name == "pbx_000.bmp";
    if (damaged) {
      EXPECT_EQ(*files[i].handle, -1) << name;
      EXPECT_EQ(CountOf(log, "image: cannot load img/" + name + ": "), 1) << name << "\n" << log;
    } else {
      EXPECT_EQ(LoadedSize[i][0], 0) << name;
      EXPECT_EQ(LoadedSize[i][1], files[i].width) << name;
      EXPECT_EQ(LoadedSize[i][2], files[i].height) << name;
    }
  }
  EXPECT_EQ(CountOf(log, "image: cannot load"), 3) << log;
  EXPECT_EQ(CountOf(log, "image: loaded"), 37) << log;
  for (int r = 0; r < POOL_MAX; r++) EXPECT_EQ(PibbonShot[r].Image, -1);
  EXPECT_EQ(TitlePixel, MakeColor(255, 255, 255));
  EXPECT_NE(FighterPixel[1], 0);  // the fighters' own pictures loaded and were drawn
  EXPECT_NE(FighterPixel[2], 0);
}

// ---- the log and the font ----

TEST_F(Faults, UnwritableLogLosesOnlyTheLog) {
  // Tests run as root, whom permissions do not stop: a directory in the
  // log's place makes it impossible to create.
  ASSERT_EQ(mkdir("AppLog.txt", 0755), 0);
  ::testing::internal::CaptureStderr();
  int code = RunCycle(0);
  std::string err = ::testing::internal::GetCapturedStderr();
  ExpectWholeCycle(code);
  struct stat st;
  ASSERT_EQ(stat("AppLog.txt", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_NE(err.find("cannot write AppLog.txt"), std::string::npos) << err;
  EXPECT_NE(err.find("kit: starting"), std::string::npos) << err;  // the lines go to stderr instead
}

static int LitResultFrames;  // result frames with any pixel not black

static void WatchResultFrames(int) {
  if (C.sceneAtHead != SCENE_RESULT) return;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++)
      if (KitTestFrontPixel(x, y) != 0) {
        LitResultFrames++;
        return;
      }
}

// QUORREL_FONT names the font file; each of these makes it fail to open.
enum FontFault { FONT_MISSING, FONT_DIRECTORY, FONT_EMPTY, FONT_NOISE };
struct FontCase {
  const char* rule;
  const char* path;  // relative to the working directory
  FontFault fault;   // what is put there
};

class NoFont : public Faults, public ::testing::WithParamInterface<FontCase> {};

TEST_P(NoFont, TheWholeCycleIsPlayedWithBlankTextsAndTheLogSaysWhy) {
  const FontCase& c = GetParam();
  ASSERT_TRUE(work.WritePictures());
  if (c.fault == FONT_DIRECTORY) {
    ASSERT_EQ(mkdir(c.path, 0755), 0);
  }
  if (c.fault == FONT_EMPTY || c.fault == FONT_NOISE) {
    Bytes noise(c.fault == FONT_NOISE ? 3000 : 0);
    TestRng rng(5);
    for (uint8_t& b : noise) b = (uint8_t)rng.Next();
    ASSERT_TRUE(WriteFileBytes(c.path, noise));
  }
  const char* old = getenv("QUORREL_FONT");
  std::string saved = old ? old : "";
  setenv("QUORREL_FONT", c.path, 1);
  LitResultFrames = 0;
  int code = RunCycle(1, nullptr, WatchResultFrames);
  if (old)
    setenv("QUORREL_FONT", saved.c_str(), 1);
  else
    unsetenv("QUORREL_FONT");
  ExpectWholeCycle(code);
  EXPECT_GT(C.textOps, 0);        // the game drew its texts as always
  EXPECT_GT(C.validImageOps, 0);  // and its pictures
  EXPECT_EQ(LitResultFrames, 0);  // but the result, all text, stayed black
  std::string log = ReadWholeFile("AppLog.txt");
  EXPECT_NE(log.find(std::string("text: no font, texts will not be drawn: QUORREL_FONT: ") + c.path + ": "),
            std::string::npos)
      << log;
}

INSTANTIATE_TEST_SUITE_P(Faults, NoFont,
                         ::testing::Values(FontCase{"MissingFile", "nonexistent/quorrel-font.ttf", FONT_MISSING},
                                           FontCase{"Directory", "font-dir", FONT_DIRECTORY},
                                           FontCase{"EmptyFile", "empty.ttf", FONT_EMPTY},
                                           FontCase{"Garbage", "noise.ttf", FONT_NOISE}),
                         [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.rule); });

// ---- a window closed while a release wait holds the frame ----

struct WaitCase {
  const char* rule;
  int twoPlayer;
  int menuState;     // the choice that is cancelled
  int keyboardB;     // who holds B
  int joypadB;
  int backTo;
};

class ClosedDuringWait : public Faults, public ::testing::WithParamInterface<WaitCase> {};

// Call 1 heads the first pass; calls 2 and on are turns of the wait. B is never let go.
static void CloseAtSecondTurn(int call) {
  if (call == 3) KitTestCloseWindow();
  if (call > 1000) {  // a wait that ignores the closed window fails instead of hanging
    KitTestSetKey(KEY_X, 0);
    KitTestSetJoypad(0);
  }
}

TEST_P(ClosedDuringWait, TheWaitEndsTheFrameIsPresentedAndTheProgramEnds) {
  const WaitCase& c = GetParam();
  TwoPlayer = c.twoPlayer;
  MenuState = c.menuState;
  MenuCount = 49;  // the first pass opens the choice
  KitTestSetKey(KEY_X, c.keyboardB);
  KitTestSetJoypad(c.joypadB ? PAD_B : 0);
  KitTestSetMessageHook(CloseAtSecondTurn);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
  KitTestSetMessageHook(nullptr);
  // The first pass's pump, two turns of the wait, then the second pass's pump.
  EXPECT_EQ(KitTestMessageCalls(), 4);
  EXPECT_EQ(KitTestFramesPresented(), 1);  // the cancelled frame, finished and presented
  EXPECT_EQ(MenuState, c.backTo);
  EXPECT_EQ(KitTestEndCalls(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ClosedDuringWait,
    ::testing::Values(WaitCase{"Player1LeavingTheFirstChoice", 0, MENU_SELECT1, 1, 0, MENU_MODE},
                      WaitCase{"Player2LeavingTheSecondChoice", 1, MENU_SELECT2, 0, 1, MENU_SELECT1}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.rule); });

// ---- Esc in every scene ----

struct EscCase {
  const char* scene;
  int twoPlayer;
  EscPoint at;
};

class EscInEveryScene : public Faults, public ::testing::WithParamInterface<EscCase> {};

TEST_P(EscInEveryScene, ThePassThatSeesEscDrawsNothingAndTheProgramEndsWithZero) {
  const EscCase& c = GetParam();
  int code = RunCycle(c.twoPlayer, &c.at);
  EXPECT_EQ(code, 0);
  ASSERT_GE(C.escFrames, 0) << "the run never reached the scene";
  EXPECT_EQ(KitTestFramesPresented(), C.escFrames);  // nothing presented after Esc went down
  EXPECT_EQ(KitTestDrawCount(), 0);                  // nor drawn
  EXPECT_EQ(KitTestMessageCalls(), C.heads);         // the pass ended at its Esc test
  // The scene stood where Esc found it.
  EXPECT_EQ(Scene, c.at.scene);
  if (c.at.menuState >= 0) {
    EXPECT_EQ(MenuState, c.at.menuState);
  }
  if (c.at.menuCount >= 0) {
    EXPECT_EQ(MenuCount, c.at.menuCount);
  }
  EXPECT_EQ(KitTestEndCalls(), 1);
}

// MenuCount is as the last frame left it: the intro numbers its frames from
// 1; at 49 the next pass opens the choice (and the held A confirms it, to
// 102 and on); the preview runs from 151, with "2" on screen from 201.
INSTANTIATE_TEST_SUITE_P(
    Faults, EscInEveryScene,
    ::testing::Values(EscCase{"Intro", 0, {SCENE_MENU, MENU_INTRO, 300, -1, 0}},
                      EscCase{"ModeMenuWaiting", 0, {SCENE_MENU, MENU_MODE, 20, -1, 0}},
                      EscCase{"ModeMenuConfirming", 1, {SCENE_MENU, MENU_MODE, 120, -1, 0}},
                      EscCase{"FirstChoiceOpening", 0, {SCENE_MENU, MENU_SELECT1, 49, -1, 0}},
                      EscCase{"ComputersChoiceOpening", 0, {SCENE_MENU, MENU_SELECT2, 49, -1, 0}},
                      EscCase{"Player2sChoiceOpening", 1, {SCENE_MENU, MENU_SELECT2, 49, -1, 0}},
                      EscCase{"Countdown", 0, {SCENE_MENU, MENU_SELECT2, 205, -1, 0}},
                      EscCase{"BattleAgainstTheComputer", 0, {SCENE_BATTLE, -1, -1, 100, 0}},
                      EscCase{"BattleOfTwoPlayers", 1, {SCENE_BATTLE, -1, -1, 100, 0}},
                      EscCase{"Result", 0, {SCENE_RESULT, -1, -1, 100, 0}},
                      EscCase{"ModeMenuAfterAMatch", 0, {SCENE_MENU, MENU_MODE, 10, -1, 1}}),
    [](const ::testing::TestParamInfo<EscCase>& info) { return std::string(info.param.scene); });
