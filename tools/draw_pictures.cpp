// draw_pictures.cpp -- draws the game's 40 pictures into a folder, and a contact sheet
//
//   draw_pictures OUT_DIR [SHEET.png]
//
// Writes zorp.jpg and the 39 sprite BMPs into OUT_DIR (made if missing), the same bytes on
// every run. Sprites are drawn on black, the game's transparent colour; each
// left-facing picture is the exact mirror of its right-facing twin.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "pictures.h"

typedef void (*DrawFn)(Canvas*);

static std::vector<std::string> Names;
static std::vector<Picture> Pics;

static void Keep(const char* name, const Picture& p) {
  Names.push_back(name);
  Pics.push_back(p);
}

static Picture DrawSprite(int w, int h, DrawFn draw) {
  Canvas c;
  CanvasInit(&c, w, h);
  draw(&c);
  return Resolve(c);
}

static Picture DrawFighterFrame(void (*draw)(Canvas*, int), int frame) {
  Canvas c;
  CanvasInit(&c, 100, 100);
  draw(&c, frame);
  return Resolve(c);
}

// Sprites must show something, and nothing in them may be a colour that the
// 16-bit screen turns into the transparent black.
static bool CheckSprite(const std::string& name, const Picture& p) {
  int shown = 0;
  for (size_t i = 0; i < p.rgb.size(); i += 3) {
    int r = p.rgb[i], g = p.rgb[i + 1], b = p.rgb[i + 2];
    if (r == 0 && g == 0 && b == 0) continue;
    if (VanishesIn565(r, g, b)) {
      fprintf(stderr, "draw_pictures: %s has a colour that vanishes on screen\n", name.c_str());
      return false;
    }
    shown++;
  }
  if (shown == 0) {
    fprintf(stderr, "draw_pictures: %s is empty\n", name.c_str());
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: draw_pictures OUT_DIR [SHEET.png]\n");
    return 2;
  }
  std::string dir = argv[1];
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    fprintf(stderr, "draw_pictures: cannot make %s: %s\n", dir.c_str(), strerror(errno));
    return 1;
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';

  char name[32];
  for (int f = 0; f < 7; f++) {
    Picture right = DrawFighterFrame(DrawPibbon, f);
    snprintf(name, sizeof name, "pib_%03d.bmp", f);
    Keep(name, right);
  }
  for (int f = 0; f < 7; f++) {
    snprintf(name, sizeof name, "pib_%03d.bmp", 100 + f);
    Keep(name, Mirror(Pics[(size_t)f]));
  }
  Picture strikeB = DrawSprite(79, 32, DrawStrikeB);
  Picture strikeA = DrawSprite(60, 32, DrawStrikeA);
  Keep("pbx_000.bmp", DrawSprite(32, 32, DrawPibbonShot));
  Keep("pbx_001.bmp", strikeB);
  Keep("pbx_002.bmp", Mirror(strikeB));
  Keep("pbx_003.bmp", strikeA);
  Keep("pbx_004.bmp", Mirror(strikeA));
  Keep("pbx_005.bmp", DrawSprite(32, 32, DrawPibbonDeco));

  size_t tmbFirst = Pics.size();
  for (int f = 0; f < 7; f++) {
    snprintf(name, sizeof name, "tmb_%03d.bmp", f);
    Keep(name, DrawFighterFrame(DrawTembrel, f));
  }
  for (int f = 0; f < 7; f++) {
    snprintf(name, sizeof name, "tmb_%03d.bmp", 100 + f);
    Keep(name, Mirror(Pics[tmbFirst + (size_t)f]));
  }
  Picture blast = DrawSprite(90, 55, DrawBlast);
  Picture shot = DrawSprite(70, 25, DrawTembrelShot);
  Keep("tmx_000.bmp", blast);
  Keep("tmx_001.bmp", Mirror(blast));
  Keep("tmx_002.bmp", shot);
  Keep("tmx_003.bmp", Mirror(shot));
  Keep("tmx_004.bmp", DrawSprite(70, 25, DrawTembrelDeco));

  Canvas title;
  CanvasInit(&title, 320, 240);
  DrawTitle(&title);
  Picture titlePic = ResolveOpaque(title);

  for (size_t i = 0; i < Pics.size(); i++) {
    if (!CheckSprite(Names[i], Pics[i])) return 1;
    if (!WriteBmp(dir + Names[i], Pics[i])) {
      fprintf(stderr, "draw_pictures: cannot write %s%s\n", dir.c_str(), Names[i].c_str());
      return 1;
    }
  }
  if (!WriteJpeg(dir + "zorp.jpg", titlePic, 90)) {
    fprintf(stderr, "draw_pictures: cannot write %szorp.jpg\n", dir.c_str());
    return 1;
  }
  if (argc == 3) {
    Keep("zorp.jpg", titlePic);
    if (!WriteContactSheet(argv[2], Names, Pics)) {
      fprintf(stderr, "draw_pictures: cannot write %s\n", argv[2]);
      return 1;
    }
  }
  return 0;
}
