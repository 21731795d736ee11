// peer_sdl.cpp -- the same frames, texts and start-up done SDL2's own ways
#include <stdio.h>  // before jpeglib.h, which needs FILE

#include <SDL.h>
#include <SDL_ttf.h>
#include <jpeglib.h>

#include <map>

#include "bench.h"

namespace bench {

namespace {

// Draws the benchmark's op lists through SDL2 into one 16-bit surface, by two routes: a software
// renderer fed with textures, and direct surface blits. SdlInit must run first, since it builds
// the surface, the renderer and each sprite in four prepared forms that the drawing code only
// looks up. SdlPrepare then turns a Frame into an SdlFrame with its texts already rendered, which
// SdlRender and SdlBlit replay; SdlTtfTexts rasterises the texts anew instead. Start-up loading
// and window presenting keep their own globals, and SdlShutdown releases what the init functions
// made.
SDL_Surface* Screen;          // 640x480 RGB565
SDL_Renderer* Soft;           // software renderer on Screen
SDL_Texture* KeyedTex[SPR_COUNT];   // black colour-keyed (made into alpha by SDL)
SDL_Texture* OpaqueTex[SPR_COUNT];
SDL_Surface* RleSurf[SPR_COUNT];    // RGB565, RLE colour key black
SDL_Surface* OpaqueSurf[SPR_COUNT]; // RGB565, no key
std::map<int, TTF_Font*> Fonts;

// Start-up's results, freed between iterations.
std::vector<SDL_Surface*> Loaded;
TTF_Font* LoadedFont;

// Present path.
SDL_Window* Window;
SDL_Renderer* WindowRenderer;
SDL_Texture* FrameTex;

// Opens each size once and keeps it until SdlShutdown. A failed open is cached as null too, so
// later calls for that size return null without trying the file again.
TTF_Font* FontAt(int size) {
  auto it = Fonts.find(size);
  if (it != Fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(FontPath.c_str(), size);
  Fonts[size] = f;
  return f;
}

// The picture in the screen format, so that both sides draw the same colours.
SDL_Surface* To565(const kit::RgbImage& im) {
  // This surface only borrows im.rgb's memory; the conversion below makes a copy that owns its
  // pixels, so the result may outlive the picture.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormatFrom((void*)im.rgb.data(), im.width, im.height, 24,
                                                        im.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!rgb) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_RGB565, 0);
  SDL_FreeSurface(rgb);
  return s;
}

SDL_Color Color(const Op& o) { return SDL_Color{o.r, o.g, o.b, 255}; }

}  // namespace

// The three vectors run in parallel, one entry per op. Entries of ops that are not text, or whose
// text could not be rendered, stay null and are skipped when drawing.
struct SdlFrame {
  Frame ops;
  std::vector<SDL_Texture*> text;   // per op: the rendered text as a texture (cached labels)
  std::vector<SDL_Surface*> surf;   // per op: the rendered text as a surface
};

bool SdlInit(std::string* why) {
  // No subsystem is asked for: drawing into a memory surface needs no video, which SdlPresentInit
  // starts separately.
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    *why = std::string("SDL: ") + SDL_GetError();
    return false;
  }
  Screen = SDL_CreateRGBSurfaceWithFormat(0, kit::SCREEN_W, kit::SCREEN_H, 16, SDL_PIXELFORMAT_RGB565);
  Soft = Screen ? SDL_CreateSoftwareRenderer(Screen) : nullptr;
  if (!Soft) {
    *why = std::string("SDL software renderer: ") + SDL_GetError();
    return false;
  }
  for (int i = 0; i < SPR_COUNT; i++) {
    SDL_Surface* s = To565(Sprites[i].rgb);
    if (!s) {
      *why = std::string("SDL surface: ") + SDL_GetError();
      return false;
    }
    // The opaque texture and surface must be made before the colour key is set on s, as both would
    // otherwise inherit it.
    OpaqueTex[i] = SDL_CreateTextureFromSurface(Soft, s);
    SDL_SetTextureBlendMode(OpaqueTex[i], SDL_BLENDMODE_NONE);
    OpaqueSurf[i] = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB565, 0);
    SDL_SetColorKey(s, SDL_TRUE, 0);
    KeyedTex[i] = SDL_CreateTextureFromSurface(Soft, s);
    // RLE is switched on only after the keyed texture is made from the plain surface. s is not
    // freed here, because it lives on as RleSurf[i].
    SDL_SetColorKey(s, SDL_TRUE | SDL_RLEACCEL, 0);
    RleSurf[i] = s;
  }
  // Opening one size now makes a bad font path fail here rather than at the first text.
  if (!FontAt(16)) {
    *why = std::string("TTF_OpenFont: ") + TTF_GetError();
    return false;
  }
  return true;
}

// Goes from dependents to owners: textures before their renderer, the renderer before the surface
// or window it draws on, fonts before TTF_Quit. The null checks let it clean up after an init that
// stopped halfway.
void SdlShutdown() {
  for (int i = 0; i < SPR_COUNT; i++) {
    if (KeyedTex[i]) SDL_DestroyTexture(KeyedTex[i]);
    if (OpaqueTex[i]) SDL_DestroyTexture(OpaqueTex[i]);
    SDL_FreeSurface(RleSurf[i]);
    SDL_FreeSurface(OpaqueSurf[i]);
  }
  for (auto& f : Fonts)
    if (f.second) TTF_CloseFont(f.second);
  Fonts.clear();
  if (FrameTex) SDL_DestroyTexture(FrameTex);
  if (WindowRenderer) SDL_DestroyRenderer(WindowRenderer);
  if (Window) SDL_DestroyWindow(Window);
  if (Soft) SDL_DestroyRenderer(Soft);
  SDL_FreeSurface(Screen);
  TTF_Quit();
  SDL_Quit();
}

SdlFrame* SdlPrepare(const Frame& f) {
  SdlFrame* p = new SdlFrame;
  p->ops = f;
  p->text.assign(f.size(), nullptr);
  p->surf.assign(f.size(), nullptr);
  for (size_t i = 0; i < f.size(); i++) {
    if (f[i].kind != OP_TEXT) continue;
    TTF_Font* font = FontAt(f[i].size);
    if (!font) continue;
    p->surf[i] = TTF_RenderUTF8_Blended(font, f[i].utf8.c_str(), Color(f[i]));
    if (p->surf[i]) p->text[i] = SDL_CreateTextureFromSurface(Soft, p->surf[i]);
  }
  return p;
}

void SdlRender(SdlFrame* p) {
  for (size_t i = 0; i < p->ops.size(); i++) {
    const Op& o = p->ops[i];
    switch (o.kind) {
      case OP_CLEAR:
        SDL_SetRenderDrawColor(Soft, 0, 0, 0, 255);
        SDL_RenderClear(Soft);
        break;
      case OP_IMAGE: {
        const kit::RgbImage& im = Sprites[o.sprite].rgb;
        SDL_Rect d = {o.x, o.y, im.width, im.height};
        SDL_RenderCopy(Soft, o.transparent ? KeyedTex[o.sprite] : OpaqueTex[o.sprite], nullptr, &d);
        break;
      }
      case OP_RECT: {
        // x2 and y2 are exclusive: x 10 and x2 20 give a width of 10, covering columns 10 to 19.
        SDL_Rect r = {o.x, o.y, o.x2 - o.x, o.y2 - o.y};
        SDL_SetRenderDrawColor(Soft, o.r, o.g, o.b, 255);
        SDL_RenderFillRect(Soft, &r);
        break;
      }
      case OP_TEXT:
        if (p->text[i]) {
          SDL_Rect d = {o.x, o.y, p->surf[i]->w, p->surf[i]->h};
          SDL_RenderCopy(Soft, p->text[i], nullptr, &d);
        }
        break;
    }
  }
  // The renderer may queue its commands, so without the flush Screen could still lack part of the
  // frame when its pixels are read.
  SDL_RenderFlush(Soft);
}

void SdlBlit(SdlFrame* p) {
  for (size_t i = 0; i < p->ops.size(); i++) {
    const Op& o = p->ops[i];
    switch (o.kind) {
      case OP_CLEAR: SDL_FillRect(Screen, nullptr, 0); break;
      case OP_IMAGE: {
        // A blit takes only the position from d and the size from the source, hence the zeros. SDL
        // writes the clipped rectangle back into d, so it is built afresh for each op.
        SDL_Rect d = {o.x, o.y, 0, 0};
        SDL_BlitSurface(o.transparent ? RleSurf[o.sprite] : OpaqueSurf[o.sprite], nullptr, Screen, &d);
        break;
      }
      case OP_RECT: {
        SDL_Rect r = {o.x, o.y, o.x2 - o.x, o.y2 - o.y};
        SDL_FillRect(Screen, &r, SDL_MapRGB(Screen->format, o.r, o.g, o.b));
        break;
      }
      case OP_TEXT:
        if (p->surf[i]) {
          SDL_Rect d = {o.x, o.y, 0, 0};
          SDL_BlitSurface(p->surf[i], nullptr, Screen, &d);
        }
        break;
    }
  }
}

void SdlTtfTexts(const Frame& f) {
  for (const Op& o : f) {
    if (o.kind != OP_TEXT) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(FontAt(o.size), o.utf8.c_str(), Color(o));
    if (!s) continue;
    SDL_Rect d = {o.x, o.y, 0, 0};
    SDL_BlitSurface(s, nullptr, Screen, &d);
    SDL_FreeSurface(s);
  }
}

// Points into Screen itself, not a copy: the next drawing call changes what it shows, and
// SdlShutdown ends its life.
const uint16_t* SdlScreenPixels() { return (const uint16_t*)Screen->pixels; }

// What SDL_image would do for the one JPEG: libjpeg into a 24-bit surface.
static SDL_Surface* LoadJpeg(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) return nullptr;
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  // Has to sit between reading the header, which sets the default output format, and starting the
  // decompression, which fixes it and computes the output size used below.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, (int)d.output_width, (int)d.output_height, 24,
                                                  SDL_PIXELFORMAT_RGB24);
  while (s && d.output_scanline < d.output_height) {
    // Rows are placed by pitch because SDL may pad them: a 5 pixel wide picture has 15 bytes a row
    // but a pitch of 16. Each read advances output_scanline, which ends the loop.
    JSAMPROW row = (JSAMPROW)((uint8_t*)s->pixels + (size_t)d.output_scanline * s->pitch);
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  fclose(f);
  return s;
}

// A failed picture does not stop the loop; the rest still load and the result is false. The font
// is opened directly, not through FontAt, whose cache would skip the work after the first time.
// Call SdlStartupFree before the next run, or LoadedFont is overwritten while still open.
bool SdlStartup() {
  bool ok = true;
  for (int i = 0; i < SPR_COUNT; i++) {
    std::string path = AssetDir + "/img/" + Sprites[i].file;
    SDL_Surface* raw = i == SPR_TITLE ? LoadJpeg(path.c_str()) : SDL_LoadBMP(path.c_str());
    if (!raw) {
      ok = false;
      continue;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB565, 0);
    SDL_FreeSurface(raw);
    if (!s) ok = false;
    Loaded.push_back(s);
  }
  LoadedFont = TTF_OpenFont(FontPath.c_str(), 16);
  return ok && LoadedFont;
}

void SdlStartupFree() {
  for (SDL_Surface* s : Loaded) SDL_FreeSurface(s);
  Loaded.clear();
  if (LoadedFont) TTF_CloseFont(LoadedFont);
  LoadedFont = nullptr;
}

bool SdlPresentInit(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *why = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  Window = SDL_CreateWindow("bench", 0, 0, kit::SCREEN_W, kit::SCREEN_H, SDL_WINDOW_HIDDEN);
  // Each step runs only if the one before succeeded, so the single check of FrameTex covers all
  // three. Flags of 0 request no vsync.
  WindowRenderer = Window ? SDL_CreateRenderer(Window, -1, 0) : nullptr;
  FrameTex = WindowRenderer ? SDL_CreateTexture(WindowRenderer, SDL_PIXELFORMAT_RGB565,
                                                SDL_TEXTUREACCESS_STREAMING, kit::SCREEN_W, kit::SCREEN_H)
                            : nullptr;
  if (!FrameTex) {
    *why = std::string("SDL window renderer: ") + SDL_GetError();
    return false;
  }
  return true;
}

void SdlPresent(const uint16_t* frame) {
  // The pitch is in bytes, two per pixel: 640 * 2 = 1280. frame must therefore hold a full screen
  // of RGB565 rows with no padding.
  SDL_UpdateTexture(FrameTex, nullptr, frame, kit::SCREEN_W * 2);
  SDL_SetRenderDrawColor(WindowRenderer, 0, 0, 0, 255);
  SDL_RenderClear(WindowRenderer);
  SDL_RenderCopy(WindowRenderer, FrameTex, nullptr, nullptr);
  SDL_RenderPresent(WindowRenderer);
}

}  // namespace bench
