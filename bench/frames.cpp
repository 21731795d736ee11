// frames.cpp -- the frames every case draws, and the kit's way of drawing them
//
// Places and texts are the game's: fighters at their start places, the
// labels and bars as the status display draws them, the menu's title block,
// items and hint, the intro's box, picture and lines. Shots are scattered by
// a fixed sequence, a few of them over the screen's edges.
#include "bench.h"
#include "kit.h"

namespace bench {

int KitHandle[SPR_COUNT];
int KitDecoded;

namespace {

Op Clear() {
  Op o{};
  o.kind = OP_CLEAR;
  return o;
}

Op Image(int sprite, int x, int y, int transparent = 1) {
  Op o{};
  o.kind = OP_IMAGE;
  o.sprite = sprite;
  o.x = x;
  o.y = y;
  o.transparent = transparent;
  return o;
}

Op Rect(int x1, int y1, int x2, int y2, uint8_t r, uint8_t g, uint8_t b) {
  Op o{};
  o.kind = OP_RECT;
  o.x = x1;
  o.y = y1;
  o.x2 = x2;
  o.y2 = y2;
  o.r = r;
  o.g = g;
  o.b = b;
  return o;
}

Op Text(int size, int x, int y, const char* utf8, uint8_t r, uint8_t g, uint8_t b) {
  Op o{};
  o.kind = OP_TEXT;
  o.size = size;
  o.x = x;
  o.y = y;
  o.utf8 = utf8;
  o.sjis = ToSjis(o.utf8);
  o.r = r;
  o.g = g;
  o.b = b;
  return o;
}

// A text with its shadow drawn first, dark red, (d, d) further right and down.
void Shadowed(Frame* f, int size, int x, int y, int d, const char* utf8) {
  f->push_back(Text(size, x + d, y + d, utf8, 100, 0, 0));
  f->push_back(Text(size, x, y, utf8, 255, 0, 0));
}

// A fixed scatter over -40..660 x -20..490: mostly on the screen, some clipped.
struct Scatter {
  uint32_t s = 12345;
  int Next(int lo, int hi) {
    s = s * 1103515245u + 12345u;
    return lo + (int)((s >> 8) % (uint32_t)(hi - lo));
  }
};

void Fighters(Frame* f) {
  f->push_back(Image(SPR_PIB + 0, 100, 200));  // fighter 1: Pibbon facing right
  f->push_back(Image(SPR_TMB + 7, 440, 200));  // fighter 2: Tembrel facing left
}

// Gauges 1.5 and 1.0: bar tops 460 - 36 x gauge, shades 17 x gauge.
void Status(Frame* f) {
  f->push_back(Text(16, 140, 185, "[1]", 255, 0, 0));
  f->push_back(Text(16, 470, 185, "[COM]", 0, 0, 255));
  f->push_back(Rect(5, 406, 15, 460, 255, 25, 25));
  f->push_back(Rect(625, 424, 635, 460, 17, 17, 255));
}

void Head(Frame* f) {
  static const int deco1[3][2] = {{50, 60}, {300, 200}, {590, 420}};
  static const int deco2[3][2] = {{120, 300}, {400, 40}, {620, 250}};
  for (int i = 0; i < 3; i++) {
    f->push_back(Image(SPR_TMX + 4, deco1[i][0], deco1[i][1]));
    f->push_back(Image(SPR_PBX + 5, deco2[i][0], deco2[i][1]));
  }
  Shadowed(f, 16, 5, 460, 3, "[ESC]キーで終了");
}

void TitleBlock(Frame* f) {
  Shadowed(f, 32, 100, 100, 20, "Quorrelアクション");
  Shadowed(f, 32, 440, 130, 20, "ver 1");
}

}  // namespace

Frame BattleFrame() {
  Frame f;
  f.push_back(Clear());
  Fighters(&f);
  Scatter sc;
  for (int i = 0; i < 20; i++) f.push_back(Image(SPR_PBX + 0, sc.Next(-20, 640), sc.Next(-20, 480)));
  f.push_back(Image(SPR_PBX + 3, 175, 230));  // StrikeA to the right
  f.push_back(Image(SPR_PBX + 1, 300, 120));  // StrikeB to the right
  for (int i = 0; i < 20; i++)
    f.push_back(Image(SPR_TMX + 2 + (i & 1), sc.Next(-40, 640), sc.Next(-10, 480)));
  f.push_back(Image(SPR_TMX + 1, 390, 215));  // Blasts, one over the right edge
  f.push_back(Image(SPR_TMX + 0, 600, 400));
  Status(&f);
  return f;
}

Frame ModeMenuFrame() {
  Frame f;
  f.push_back(Clear());
  Head(&f);
  TitleBlock(&f);
  f.push_back(Text(20, 280, 350, "1P対戦", 255, 0, 0));
  f.push_back(Text(20, 280, 380, "2P対戦", 100, 100, 100));
  return f;
}

Frame IntroFrame() {
  Frame f;
  f.push_back(Clear());
  f.push_back(Rect(0, 0, 640, 480, 255, 255, 255));
  f.push_back(Image(SPR_TITLE, 160, 120, 0));
  f.push_back(Text(16, 200, 400, "\"Quorrelゲームシリーズ\"", 100, 100, 100));
  f.push_back(Text(16, 250, 460, "(C) Quorrel Project", 100, 100, 100));
  return f;
}

Frame TextsFrame() {
  Frame f;
  f.push_back(Text(16, 10, 10, "Quorrel Action ver 1 [COM]", 255, 255, 255));
  f.push_back(Text(16, 10, 40, "[ESC]キーで終了 [重力増]無効", 255, 255, 255));
  f.push_back(Text(60, 10, 100, "Player [1] win", 255, 0, 0));
  f.push_back(Text(60, 10, 200, "Quorrelアクション", 255, 0, 0));
  return f;
}

std::vector<Frame> FirstFrames() {
  std::vector<Frame> all;
  all.push_back(IntroFrame());  // the intro's first frame with its lines
  Frame mode1;                  // the mode menu's first frame: head and title block
  mode1.push_back(Clear());
  Head(&mode1);
  TitleBlock(&mode1);
  all.push_back(mode1);
  all.push_back(ModeMenuFrame());  // its 50th, where the items first show
  const char* headers[2] = {"Player「1」キャラ選択", "Computer キャラ選択"};
  for (const char* h : headers) {  // each character choice as it opens
    Frame sel;
    sel.push_back(Clear());
    Head(&sel);
    TitleBlock(&sel);
    Shadowed(&sel, 18, 210, 320, 3, h);
    sel.push_back(Text(18, 270, 350, "Pibbon", 255, 0, 0));
    sel.push_back(Text(18, 275, 380, "Tembrel", 100, 100, 100));
    all.push_back(sel);
  }
  Frame count;  // the preview's first countdown frame: the head, cleared away
  count.push_back(Clear());
  Head(&count);
  count.push_back(Clear());
  Fighters(&count);
  Status(&count);
  count.push_back(Text(20, 320, 240, "3", 255, 255, 255));
  all.push_back(count);
  all.push_back(BattleFrame());
  Frame result;  // the result screen's first frame
  result.push_back(Clear());
  result.push_back(Text(60, 255, 205, "WIN", 100, 0, 0));
  result.push_back(Text(60, 250, 200, "WIN", 255, 0, 0));
  all.push_back(result);
  return all;
}

void KitLoadPictures() {
  KitDecoded = 0;
  for (int i = 0; i < SPR_COUNT; i++) {
    KitHandle[i] = LoadImageFile(Sprites[i].gamePath.c_str());
    if (KitHandle[i] > 0)
      KitDecoded++;
    else
      KitHandle[i] = kit::AddImageRgb(Sprites[i].rgb);
  }
}

void KitDraw(const Frame& f) {
  for (const Op& o : f) {
    switch (o.kind) {
      case OP_CLEAR: ClearScreen(); break;
      case OP_IMAGE: DrawImage(o.x, o.y, KitHandle[o.sprite], o.transparent); break;
      case OP_RECT: DrawRect(o.x, o.y, o.x2, o.y2, MakeColor(o.r, o.g, o.b), 1); break;
      case OP_TEXT:
        SetTextSize(o.size);
        DrawTextAt(o.x, o.y, o.sjis.c_str(), MakeColor(o.r, o.g, o.b), 0);
        break;
    }
  }
}

}  // namespace bench
