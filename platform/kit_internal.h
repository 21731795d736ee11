// kit_internal.h -- what the kit's parts share behind kit.h
//
// platform/common/ holds the parts both backends use: the frame buffers and
// drawing, the image table and decoders, text, the log and random numbers.
// A backend (kit_headless.cpp or kit_sdl.cpp) adds the window, input and
// presentation, and calls CoreInit/CoreShutdown from InitKit/EndKit.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace kit {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

// RGB565 frame buffers. Back is what the game draws a frame into; Screen is
// the visible picture (what FlipScreen last presented, or what was drawn to
// TARGET_SCREEN since). Read them freely; write them only through the drawing
// operations or together with MarkDrawn below.
extern uint16_t BackBuffer[SCREEN_W * SCREEN_H];
extern uint16_t ScreenBuffer[SCREEN_W * SCREEN_H];
uint16_t* Target();           // the buffer the draw target names
int TargetId();               // TARGET_BACK or TARGET_SCREEN
// Whatever writes pixels into either buffer marks the box it wrote
// (x1 <= x < x2, y1 <= y < y2, already clipped to the screen): ClearScreen and
// the present touch only what was marked. Other buffers are ignored.
void MarkDrawn(const uint16_t* buf, int64_t x1, int64_t y1, int64_t x2, int64_t y2);

inline uint16_t Pack565(unsigned r, unsigned g, unsigned b) {
  return (uint16_t)(((r & 0xF8u) << 8) | ((g & 0xFCu) << 3) | ((b & 0xFFu) >> 3));
}

// Log: AppLog.txt in the working directory, recreated by CoreInit.
// printf-style; a line break is added. Also copied to stderr when asked.
void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void LogOpen();
void LogClose();
void SetLogToStderr(bool on);

// Start-up and shut-down of the common parts: log, random seed, font.
// CoreInit never fails: a missing font only means texts draw nothing.
void CoreInit();
void CoreShutdown();
void CopyBackToScreen();      // the picture FlipScreen presents
void ResetScreen();           // both buffers black, target the visible screen
void ResetTarget();           // target the visible screen, as after InitKit

// Random numbers (xoshiro-style generator seeded from the clock).
void SeedRandom(uint64_t seed);

// Decoded pictures before conversion: 8-bit RGB, top row first.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;   // width * height * 3
};
// Limits that every decoder keeps: a file larger than this is not read, and a
// picture with more pixels than this is refused before anything is allocated.
constexpr size_t MAX_FILE_BYTES = 64u << 20;
constexpr int MAX_IMAGE_SIDE = 8192;
constexpr int64_t MAX_IMAGE_PIXELS = 16 << 20;

// Each returns true and fills out, or false with a short reason in why.
bool DecodeBmp(const uint8_t* data, size_t size, RgbImage* out, std::string* why);
bool DecodeJpeg(const uint8_t* data, size_t size, RgbImage* out, std::string* why);

// The image table. A loaded image is held in the screen format, with the
// runs of each row that a transparent draw copies (pixels that are not 0);
// the black runs between them are skipped.
struct ImageSpan {
  uint16_t x;
  uint16_t length;
};
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;   // width * height, RGB565
  std::vector<ImageSpan> spans;   // every row's runs, left to right, top row first
  std::vector<uint32_t> rowSpans; // height + 1 entries: row y's runs are spans[rowSpans[y]] up to spans[rowSpans[y + 1]]; empty: none found
};
// Adds a decoded picture to the table, converted to the screen format; its handle.
int AddImageRgb(const RgbImage& rgb);
const Image* FindImage(int handle);   // nullptr for any handle LoadImageFile never returned
void FreeImages();
// The decoders again, writing the screen format straight into out's width,
// height and pixels (its runs are left to the table); they accept and refuse
// the same files, for the same reasons.
bool DecodeBmpImage(const uint8_t* data, size_t size, Image* out, std::string* why);
bool DecodeJpegImage(const uint8_t* data, size_t size, Image* out, std::string* why);
// n pixels of three bytes, red first (or blue first, as BMP stores them), to
// the screen format as Pack565 packs them.
void ConvertRgb(const uint8_t* s, uint16_t* d, size_t n);
void ConvertBgr(const uint8_t* s, uint16_t* d, size_t n);

// Text: Shift-JIS in, FreeType glyphs out.
bool TextInit(std::string* why);      // finds a Japanese-capable font through fontconfig
void TextShutdown();
void TextSetSize(int pixels);
int TextSize();
// Draws into buf (SCREEN_W x SCREEN_H, clipped) with the text's top-left at (x, y).
void TextDraw(uint16_t* buf, int x, int y, const char* sjis, uint16_t color);
// Decodes one Shift-JIS (CP932) character at s[*i], advancing *i; returns the
// Unicode code point, or -1 for an invalid byte sequence (skipped).
int SjisNext(const unsigned char* s, size_t len, size_t* i);

// Draw log and call trace, kept only while a test asks (headless).
void RecordDraw(int kind, int x, int y, int x2, int y2, int image, int color, int flag, const char* text);
void Trace(const char* op);
extern bool DrawLogEnabled;
extern bool TraceEnabled;

}  // namespace kit

namespace kit {
// Test support kept by the common parts; the live kit never fills the queue.
void RandomQueuePush(int value);
int RandomQueueSize();
int RandomCallCount();
int RandomMaxAt(int i);
void RandomResetTestState();
}  // namespace kit

#include "kit_test.h"
namespace kit {
int DrawLogCountNow();
const KitDrawOp* DrawLogEntry(int i);
void DrawLogClear();
const char* TraceText();
void TraceClear();
}  // namespace kit
