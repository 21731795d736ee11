// bench.h -- what the benchmark's parts share: the pictures, the frames and their texts
//
// Every case draws from the same 40 pictures (made here, at the game's real
// sizes, black backgrounds) and the same frames, written once as lists of
// drawing operations that the kit and SDL2 each carry out their own way.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "kit_internal.h"

namespace bench {

// ---- pictures (assets.cpp) ----
enum {
  SPR_TITLE = 0,            // img/zorp.jpg, 320x240, opaque
  SPR_PIB = 1,              // 14 Pibbon frames, 100x100 (0..6 right, 7..13 left)
  SPR_PBX = SPR_PIB + 14,   // pbx_000 shot 32x32, 001/002 StrikeB 79x32, 003/004 StrikeA 60x32, 005 decoration 32x32
  SPR_TMB = SPR_PBX + 6,    // 14 Tembrel frames, 100x100
  SPR_TMX = SPR_TMB + 14,   // tmx_000/001 Blast 90x55, 002/003 shot 70x25, 004 decoration 70x25
  SPR_COUNT = SPR_TMX + 5,  // 40
};
struct Sprite {
  std::string file;         // relative to the asset folder, '/' separators
  std::string gamePath;     // as the game names it, with '\'
  kit::RgbImage rgb;        // the picture as painted (the JPEG's decoded pixels differ a little)
};
extern Sprite Sprites[SPR_COUNT];
extern std::string AssetDir;   // a temp folder holding img/*.bmp and img/zorp.jpg
extern std::string FontPath;   // the font file both sides use
extern bool ProjectPictures;   // the project's img/ files, not pictures painted here

// Paints the pictures, writes them as 24-bit BMP files and one JPEG into a
// fresh temp folder, and finds the font. False with a reason on failure.
bool MakeAssets(std::string* why);
void RemoveAssets();
std::string ToSjis(const std::string& utf8);   // CP932 bytes, for the kit

// ---- frames (frames.cpp) ----
enum { OP_CLEAR, OP_IMAGE, OP_RECT, OP_TEXT };
struct Op {
  int kind;
  int x, y, x2, y2;         // image/text: top-left; rect: x <= .. < x2, y <= .. < y2
  int sprite;               // OP_IMAGE
  int transparent;          // OP_IMAGE
  uint8_t r, g, b;          // OP_RECT, OP_TEXT
  int size;                 // OP_TEXT: pixel size
  std::string utf8, sjis;   // OP_TEXT
};
typedef std::vector<Op> Frame;

// The battle: clear, both fighters, 40 shots, 4 effects, both labels and bars.
Frame BattleFrame();
// The mode menu with its items live: six decorations, the Esc hint, the
// title block at 32 px and the two items at 20 px.
Frame ModeMenuFrame();
// The intro while it shows everything: white box over the screen, the title
// picture and the two grey lines.
Frame IntroFrame();
// A frame's texts alone: 16 and 60 px, Latin and Japanese.
Frame TextsFrame();
// The first frame of each menu and screen, in the order a run meets them:
// the intro's first frame with texts, the mode menu's first frame and the
// frame its items show, both character choices, the countdown, the result.
std::vector<Frame> FirstFrames();

// The kit's side: handles of the 40 pictures (loaded through LoadImageFile,
// or added from memory where this build has no decoder for the file).
extern int KitHandle[SPR_COUNT];
extern int KitDecoded;          // how many came through LoadImageFile
void KitLoadPictures();
void KitDraw(const Frame& f);   // through kit.h only

}  // namespace bench

namespace bench {

// ---- SDL2's side (peer_sdl.cpp) ----
// A 640x480 RGB565 surface, the software renderer on it with colour-keyed
// textures, the same pictures as RGB565 surfaces with RLE colour keys, and
// SDL2_ttf fonts on the same font file.
bool SdlInit(std::string* why);
void SdlShutdown();
struct SdlFrame;                            // a frame with its textures and text surfaces made
SdlFrame* SdlPrepare(const Frame& f);       // once, before timing
void SdlRender(SdlFrame* f);                // SDL_RenderCopy / SDL_RenderFillRect, flushed
void SdlBlit(SdlFrame* f);                  // SDL_BlitSurface / SDL_FillRect
void SdlTtfTexts(const Frame& f);           // TTF_RenderUTF8_Blended and a blit, per text
const uint16_t* SdlScreenPixels();          // the 565 surface, 640 pixels a row
// Start-up the SDL2 way: 39 SDL_LoadBMP + conversion to RGB565, the JPEG
// through libjpeg into a surface + conversion, and TTF_OpenFont. Frees it all
// when free is true (the caller pauses timing for that).
bool SdlStartup();
void SdlStartupFree();
// The live kit's present path on the dummy video driver: upload of the frame
// to an RGB565 streaming texture, copy to the window, present.
bool SdlPresentInit(std::string* why);
void SdlPresent(const uint16_t* frame);

}  // namespace bench
