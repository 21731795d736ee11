// text_test.cpp -- Shift-JIS decoding and text drawn in the default font
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kit_fixture.h"
#include "kit_internal.h"

namespace {

const int W = kit::SCREEN_W;
const int H = kit::SCREEN_H;

// Written as bytes so that the test does not depend on the compiler's charset.
const char* const KYARA = "\x83\x4c\x83\x83\x83\x89";  // キャラ, three full-width characters

struct Box {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;  // inclusive
  int lit = 0;      // pixels that are not black
  int exact = 0;    // pixels of exactly the text's colour
  int width() const { return lit ? x1 - x0 + 1 : 0; }
  int height() const { return lit ? y1 - y0 + 1 : 0; }
};

Box LitBox(int color) {
  Box b;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      int p = KitTestPixel(x, y);
      if (p == 0) continue;
      b.lit++;
      if (p == color) b.exact++;
      if (x < b.x0) b.x0 = x;
      if (y < b.y0) b.y0 = y;
      if (x > b.x1) b.x1 = x;
      if (y > b.y1) b.y1 = y;
    }
  return b;
}

std::vector<int> Snapshot() {
  std::vector<int> px(W * H);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) px[y * W + x] = KitTestPixel(x, y);
  return px;
}

std::string ReadLog() { return ReadWholeFile("AppLog.txt"); }

// Each test runs in a working directory of its own, so that tests run in
// parallel never read each other's AppLog.txt.
class TextTest : public KitTest {
 protected:
  int white = 0;
  void SetUp() override {
    unsetenv("QUORREL_FONT");
    KitTest::SetUp();
    SetDrawTarget(TARGET_BACK);
    white = MakeColor(255, 255, 255);
  }
  void TearDown() override {
    KitTest::TearDown();
    unsetenv("QUORREL_FONT");
  }
  // What a text alone draws on a black screen.
  std::vector<int> Drawn(int x, int y, const char* text, int size) {
    ClearScreen();
    SetTextSize(size);
    DrawTextAt(x, y, text, white, 0);
    return Snapshot();
  }
};

TEST_F(TextTest, StartUpLogsTheChosenFont) {
  EXPECT_NE(ReadLog().find("text: font /"), std::string::npos) << ReadLog();
}

// A glyph lies within its em square: at most `size` pixels wide per character
// and about `size` high, starting at the text's top-left corner.
TEST_F(TextTest, AsciiAndJapaneseDrawInsideTheirBox) {
  struct Case {
    const char* text;
    int chars;
  } cases[] = {{"AB", 2}, {"Wg", 2}, {KYARA, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Drawn(100, 50, c.text, 16);
    Box b = LitBox(white);
    ASSERT_GT(b.lit, 0);
    EXPECT_GT(b.exact, 0) << "solid strokes are drawn in the colour itself";
    EXPECT_GE(b.x0, 100);
    EXPECT_GE(b.y0, 50);
    EXPECT_LT(b.x1, 100 + c.chars * 16);
    EXPECT_LT(b.y1, 50 + 16 + 4);
  }
  // Three full-width characters span more than two ems.
  Drawn(100, 50, KYARA, 16);
  EXPECT_GT(LitBox(white).width(), 2 * 16);
}

TEST_F(TextTest, LargerSizeDrawsLargerText) {
  for (const char* text : {"AB", KYARA}) {
    SCOPED_TRACE(text);
    Drawn(20, 20, text, 16);
    Box small = LitBox(white);
    Drawn(20, 20, text, 32);
    Box large = LitBox(white);
    EXPECT_GE(large.width() * 2, small.width() * 3);
    EXPECT_GE(large.height() * 2, small.height() * 3);
    EXPECT_GE(large.y0, 20);
    EXPECT_LT(large.y1, 20 + 32 + 8);
  }
}

TEST_F(TextTest, TextSizeAppearsInTheDrawLog) {
  SetTextSize(24);
  DrawTextAt(0, 0, "A", white, 0);
  ASSERT_EQ(KitTestDrawCount(), 1);
  EXPECT_EQ(KitTestDrawAt(0).textSize, 24);
}

// An invalid byte draws nothing and takes no room: the text draws as if the
// bad bytes were not there (a bad trail byte is read as a character itself).
TEST_F(TextTest, InvalidBytesDrawNothingAndTheRestDraws) {
  struct Case {
    const char* bad;
    const char* same;
  } cases[] = {
      {"A\x80" "B", "AB"},          // 0x80 is no character
      {"A\xA0" "B", "AB"},          // nor 0xA0
      {"A\xFD\xFE\xFF" "B", "AB"},  // nor 0xFD-0xFF
      {"A\x83" "1B", "A1B"},        // lead byte with a bad trail: the trail stands alone
      {"AB\x83", "AB"},             // lead byte at the end
      {"A\x85\x40" "B", "AB"},      // a well-formed code CP932 leaves unassigned
      {"A\x01\x1f" "B", "AB"},      // control characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.same);
    std::vector<int> want = Drawn(100, 100, c.same, 16);
    std::vector<int> got = Drawn(100, 100, c.bad, 16);
    EXPECT_TRUE(got == want);
  }
}

TEST_F(TextTest, KatakanaAroundAnInvalidByteStillDraws) {
  std::string mixed = std::string("\x83\x4c\xFF") + "\x83\x83\x83\x89";
  std::vector<int> want = Drawn(100, 100, KYARA, 16);
  EXPECT_TRUE(Drawn(100, 100, mixed.c_str(), 16) == want);
}

// Drawn at (x, y) the text is the same picture as drawn at (100, 100), moved,
// with what falls off the screen cut away.
TEST_F(TextTest, TextClipsAtEveryEdge) {
  std::vector<int> ref = Drawn(100, 100, KYARA, 32);
  struct Case {
    int x, y;
  } cases[] = {{-20, -15}, {-50, 200}, {300, -20}, {600, 460}, {620, 100}, {0, 470}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    std::vector<int> got = Drawn(c.x, c.y, KYARA, 32);
    int mismatches = 0;
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        int rx = x - c.x + 100, ry = y - c.y + 100;
        int want = rx >= 0 && rx < W && ry >= 0 && ry < H ? ref[ry * W + rx] : 0;
        if (got[y * W + x] != want) mismatches++;
      }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(TextTest, TextFarOffTheScreenDrawsNothing) {
  int far[][2] = {{INT_MIN, 0},     {INT_MAX, 0},     {0, INT_MIN},  {0, INT_MAX},
                  {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {-100000, 10}, {10, 100000}};
  for (auto& p : far) {
    SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
    Drawn(p[0], p[1], KYARA, 32);
    EXPECT_EQ(LitBox(white).lit, 0);
  }
}

TEST_F(TextTest, TextBlendsItsEdgesOverWhatIsBehind) {
  int red = MakeColor(255, 0, 0);
  ClearScreen();
  DrawRect(0, 0, W, H, red, 1);
  SetTextSize(16);
  DrawTextAt(10, 10, KYARA, white, 0);
  // Over red, white and its blends keep red at full and raise green and blue together.
  int blends = 0, whites = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 80; x++) {
      int p = KitTestPixel(x, y);
      if (p == red) continue;
      if (p == white) {
        whites++;
        continue;
      }
      blends++;
      EXPECT_EQ(p >> 11, 31);
      int g = (p >> 5) & 63, b = p & 31;
      EXPECT_LE(abs(g / 2 - b), 1) << "green and blue rise together";
    }
  EXPECT_GT(whites, 0);
  EXPECT_GT(blends, 0);
}

TEST_F(TextTest, FormattedTextDrawsLikeTheSameTextGiven) {
  std::vector<int> want = Drawn(50, 60, "P1 42 WIN", 16);
  ClearScreen();
  KitTestClearLog();
  DrawTextFormat(50, 60, white, "P%d %d %s", 1, 42, "WIN");
  EXPECT_TRUE(Snapshot() == want);
  ASSERT_EQ(KitTestDrawCount(), 1);
  EXPECT_STREQ(KitTestDrawAt(0).text, "P1 42 WIN");
}

TEST_F(TextTest, VeryLongFormattedTextIsCutAndStaysOnTheScreen) {
  std::string longText(5000, 'W');
  ClearScreen();
  SetTextSize(16);
  KitTestClearLog();
  DrawTextFormat(0, 0, white, "%s%s", longText.c_str(), longText.c_str());
  Box b = LitBox(white);
  EXPECT_GT(b.lit, 0);
  EXPECT_LT(b.y1, 16 + 4);
  EXPECT_EQ(KitTestDrawCount(), 1);
  EXPECT_LT(strlen(KitTestDrawAt(0).text), sizeof(KitDrawOp::text));
}

TEST_F(TextTest, AbsurdSizesAreClampedAndDrawSafely) {
  for (int size : {0, -7, INT_MIN, 257, 100000, INT_MAX}) {
    SCOPED_TRACE(size);
    ClearScreen();
    SetTextSize(size);
    DrawTextAt(0, 0, KYARA, white, 0);
    DrawTextAt(-3, 400, "AB", white, 0);
    int logged = KitTestDrawAt(KitTestDrawCount() - 1).textSize;
    EXPECT_GE(logged, 1);
    EXPECT_LE(logged, 256);
  }
}

// The cache is emptied when full; glyphs rendered again afterwards are the same.
TEST_F(TextTest, GlyphsDrawTheSameAfterTheCacheRefills) {
  std::vector<int> before = Drawn(100, 100, KYARA, 32);
  EXPECT_TRUE(Drawn(100, 100, KYARA, 32) == before) << "a cached glyph draws as it did when rendered";
  // Over a hundred distinct kanji at the largest size need more room than the cache has.
  std::string many;
  for (int trail = 0x9F; trail <= 0xFC; trail++) {
    many += '\x88';
    many += (char)trail;
  }
  SetTextSize(256);
  DrawTextAt(0, 1000, many.c_str(), white, 0);
  EXPECT_TRUE(Drawn(100, 100, KYARA, 32) == before);
}

TEST_F(TextTest, MissingFontMeansTextsDrawNothingAndTheLogSaysWhy) {
  EndKit();
  setenv("QUORREL_FONT", "/nonexistent/quorrel-font.ttf", 1);
  ASSERT_EQ(InitKit(), 0);
  SetDrawTarget(TARGET_BACK);
  ClearScreen();
  KitTestClearLog();
  SetTextSize(16);
  DrawTextAt(10, 10, "AB", white, 0);
  DrawTextAt(10, 40, KYARA, white, 0);
  DrawTextFormat(10, 80, white, "%d", 123);
  EXPECT_EQ(LitBox(white).lit, 0);
  EXPECT_EQ(KitTestDrawCount(), 3) << "the calls are still logged";
  std::string log = ReadLog();
  EXPECT_NE(log.find("no font"), std::string::npos) << log;
  EXPECT_NE(log.find("/nonexistent/quorrel-font.ttf"), std::string::npos) << log;
}

TEST_F(TextTest, PinnedFontIsUsedAndNamedInTheLog) {
  EndKit();
  setenv("QUORREL_FONT", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 1);
  if (access(getenv("QUORREL_FONT"), R_OK) != 0) GTEST_SKIP() << "IPA Gothic not installed";
  ASSERT_EQ(InitKit(), 0);
  SetDrawTarget(TARGET_BACK);
  Drawn(10, 10, KYARA, 16);
  EXPECT_GT(LitBox(white).lit, 0);
  EXPECT_NE(ReadLog().find("ipag.ttf (from QUORREL_FONT)"), std::string::npos) << ReadLog();
}

// Each case: bytes, the code point read and how many bytes it took.
TEST(SjisNext, DecodesOneCharacterAndAdvances) {
  struct Case {
    const char* bytes;
    size_t len;
    int code;
    size_t used;
  } cases[] = {
      {"A", 1, 'A', 1},
      {"\x5C", 1, 0x5C, 1},           // the game's own backslash
      {"\x7E", 1, 0x7E, 1},
      {"\xA1", 1, 0xFF61, 1},         // half-width katakana, first
      {"\xB1", 1, 0xFF71, 1},         // half-width ｱ
      {"\xDF", 1, 0xFF9F, 1},         // half-width katakana, last
      {"\x82\xA0", 2, 0x3042, 2},     // あ
      {"\x83\x4C", 2, 0x30AD, 2},     // キ
      {"\x88\x9F", 2, 0x4E9C, 2},     // 亜, the first kanji
      {"\x81\x40", 2, 0x3000, 2},     // ideographic space
      {"\x81\x80", 2, 0x00F7, 2},     // trail just above the 0x7F gap
      {"\xFC\x4B", 2, 0x9ED1, 2},     // the last code CP932 assigns
      {"\x83", 1, -1, 1},             // lead byte at the end
      {"\x83\x4C", 1, -1, 1},         // lead byte at the end of the given length
      {"\x83\x20", 2, -1, 1},         // bad trail below 0x40, left to be read next
      {"\x83\x7F", 2, -1, 1},         // bad trail 0x7F
      {"\x83\xFD", 2, -1, 1},         // bad trail above 0xFC
      {"\x80", 1, -1, 1},
      {"\xA0", 1, -1, 1},
      {"\xFD", 1, -1, 1},
      {"\xFF", 1, -1, 1},
      {"\x85\x40", 2, -1, 2},         // well formed, unassigned: both bytes go
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << (int)(unsigned char)c.bytes[0]);
    size_t i = 0;
    EXPECT_EQ(kit::SjisNext((const unsigned char*)c.bytes, c.len, &i), c.code);
    EXPECT_EQ(i, c.used);
  }
}

TEST(SjisNext, WalksMixedTextAndStopsAtTheEnd) {
  const unsigned char s[] = {'A', 0x83, 0x4C, 0xB1, 0x83, 0x20, 0x83};
  const int want[] = {'A', 0x30AD, 0xFF71, -1, ' ', -1};
  size_t i = 0;
  for (int w : want) EXPECT_EQ(kit::SjisNext(s, sizeof s, &i), w);
  EXPECT_EQ(i, sizeof s);
  EXPECT_EQ(kit::SjisNext(s, sizeof s, &i), -1);
  EXPECT_EQ(i, sizeof s) << "nothing is read past the end";
}

}  // namespace
