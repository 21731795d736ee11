// contact_sheet.cpp -- every picture enlarged on black and on grey, in one PNG, for review
#include <string.h>

#include "pictures.h"

// A 3 x 5 pixel font for the labels: five rows of three bits, top row first.
struct Glyph3x5 {
  char c;
  // In each row 4 is the left column, 2 the middle and 1 the right. The '1' starts with 2, a
  // middle dot, then 6, left and middle.
  uint8_t rows[5];
};

// Holds only some characters; Label leaves a blank space for one that is not here, so a new kind
// of file name may need new glyphs.
static const Glyph3x5 LabelFont[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 3, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {'b', {4, 4, 7, 5, 7}}, {'g', {7, 5, 7, 1, 6}},
    {'i', {2, 0, 2, 2, 2}}, {'j', {1, 0, 1, 5, 7}}, {'m', {0, 7, 7, 5, 5}},
    {'o', {0, 7, 5, 5, 7}}, {'p', {7, 5, 7, 4, 4}}, {'r', {0, 7, 4, 4, 4}},
    {'t', {2, 7, 2, 2, 3}}, {'x', {0, 5, 2, 2, 5}}, {'z', {0, 7, 1, 2, 7}},
    {'_', {0, 0, 0, 0, 7}}, {'.', {0, 0, 0, 0, 2}},
};

static void Put(Picture* s, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  // Clips here, so Label and Blit can draw past the edge without checks of their own.
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  uint8_t* o = &s->rgb[((size_t)y * s->w + x) * 3];
  o[0] = r;
  o[1] = g;
  o[2] = b;
}

static void Label(Picture* s, int x, int y, const char* text) {
  const int k = 2;  // label pixels are 2 x 2
  // Three columns and a blank one, doubled, make 8 pixels per character. The label width in
  // WriteContactSheet relies on the same 8.
  for (; *text; text++, x += 4 * k) {
    for (const Glyph3x5& g : LabelFont) {
      if (g.c != *text) continue;
      for (int row = 0; row < 5; row++)
        for (int col = 0; col < 3; col++)
          if (g.rows[row] & (4 >> col))
            for (int j = 0; j < k; j++)
              for (int i = 0; i < k; i++) Put(s, x + col * k + i, y + row * k + j, 230, 230, 230);
    }
  }
}

// The picture enlarged `zoom` times; transparent black shown as `back`.
static void Blit(Picture* s, const Picture& p, int x, int y, int zoom, const uint8_t* back) {
  for (int py = 0; py < p.h; py++)
    for (int px = 0; px < p.w; px++) {
      const uint8_t* c = &p.rgb[((size_t)py * p.w + px) * 3];
      // Only exact black counts as clear, and only when a back colour is given; with a null back
      // the pixel is copied as it is.
      bool clear = back && c[0] == 0 && c[1] == 0 && c[2] == 0;
      const uint8_t* v = clear ? back : c;
      for (int j = 0; j < zoom; j++)
        for (int i = 0; i < zoom; i++) Put(s, x + px * zoom + i, y + py * zoom + j, v[0], v[1], v[2]);
    }
}

bool WriteContactSheet(const std::string& path, const std::vector<std::string>& names,
                       const std::vector<Picture>& pics) {
  const int zoom = 2, gap = 12, labelH = 14;
  static const uint8_t grey[3] = {128, 128, 128};
  // Rows of the sheet by name prefix; the title picture alone at the bottom.
  const char* rows[][2] = {{"pib_0", ""}, {"pib_1", ""}, {"tmb_0", ""}, {"tmb_1", ""},
                           {"pbx_", "tmx_"}, {"zorp", ""}};
  // Must match the number of entries in rows. A picture whose name fits no prefix is left off the
  // sheet.
  const int rowCount = 6;

  // First pass lays out and measures, second pass draws.
  Picture sheet;
  // Both passes walk the same layout, so the measured size fits what is drawn. The sheet has no
  // pixels until the first pass ends.
  for (int pass = 0; pass < 2; pass++) {
    int y = gap, width = 0;
    for (int r = 0; r < rowCount; r++) {
      int x = gap, rowH = 0;
      for (size_t i = 0; i < names.size(); i++) {
        bool in = false;
        // An empty prefix would match every name, so it is skipped.
        for (int k = 0; k < 2; k++)
          if (rows[r][k][0] && names[i].compare(0, strlen(rows[r][k]), rows[r][k]) == 0) in = true;
        if (!in) continue;
        // The two lists run in parallel: pics must hold a picture for each name, at the same
        // index.
        const Picture& p = pics[i];
        bool opaque = names[i].find(".jpg") != std::string::npos;
        // A sprite is shown twice, on black and on grey, 4 pixels apart: 100 high gives 14 + 200 +
        // 4 + 200 = 418. A JPEG is shown once.
        int h = labelH + p.h * zoom + (opaque ? 0 : 4 + p.h * zoom);
        if (pass == 1) {
          Label(&sheet, x, y, names[i].c_str());
          Blit(&sheet, p, x, y + labelH, zoom, nullptr);
          if (!opaque) Blit(&sheet, p, x, y + labelH + p.h * zoom + 4, zoom, grey);
        }
        // The wider of picture and label sets the step, so labels do not overlap. A 32-pixel
        // sprite named pbx_000.bmp is 64 wide, but its 11 characters need 88.
        int cell = p.w * zoom, label = (int)names[i].size() * 8;
        x += (cell > label ? cell : label) + gap;
        if (h > rowH) rowH = h;
      }
      if (x > width) width = x;
      y += rowH + gap;
    }
    if (pass == 0) {
      sheet.w = width;
      sheet.h = y;
      sheet.rgb.assign((size_t)sheet.w * sheet.h * 3, 0);
      for (size_t i = 0; i < sheet.rgb.size(); i += 3) {
        sheet.rgb[i] = 44;
        sheet.rgb[i + 1] = 36;
        sheet.rgb[i + 2] = 60;
      }
    }
  }
  return WritePng(path, sheet);
}
