// picture_folder.h -- a working directory of its own with a generated img/ folder of the game's 40 pictures
#pragma once
#include <sys/stat.h>

#include <string>
#include <vector>

#include "../kit/image_fixtures.h"
#include "game.h"
#include "scratch.h"

// One row of the image table: the file, the size the generated picture has
// (the size of the record that draws it), and the global its handle lands in.
struct PictureFile {
  const char* name;  // under img/
  int width, height;
  int* handle;
};

// The 40 files in the order the game loads them.
inline std::vector<PictureFile> GamePictures() {
  std::vector<PictureFile> files;
  files.push_back({"zorp.jpg", 320, 240, &ImgTitle});
  static const char* const frames[7] = {"000", "001", "002", "003", "004", "005", "006"};
  static const char* const leftFrames[7] = {"100", "101", "102", "103", "104", "105", "106"};
  static std::string names[40];
  int n = 0;
  for (int i = 0; i < 14; i++) {
    names[n] = std::string("pib_") + (i < 7 ? frames[i] : leftFrames[i - 7]) + ".bmp";
    files.push_back({names[n++].c_str(), 100, 100, &ImgPib[i]});
  }
  // Pibbon's shot, StrikeB right and left, StrikeA right and left, a decoration.
  static const int pbx[6][2] = {{32, 32}, {79, 32}, {79, 32}, {60, 32}, {60, 32}, {32, 32}};
  for (int i = 0; i < 6; i++) {
    names[n] = std::string("pbx_") + frames[i] + ".bmp";
    files.push_back({names[n++].c_str(), pbx[i][0], pbx[i][1], &ImgPbx[i]});
  }
  for (int i = 0; i < 14; i++) {
    names[n] = std::string("tmb_") + (i < 7 ? frames[i] : leftFrames[i - 7]) + ".bmp";
    files.push_back({names[n++].c_str(), 100, 100, &ImgTmb[i]});
  }
  // The blast right and left, Tembrel's shot right and left, a decoration.
  static const int tmx[5][2] = {{90, 55}, {90, 55}, {70, 25}, {70, 25}, {70, 25}};
  for (int i = 0; i < 5; i++) {
    names[n] = std::string("tmx_") + frames[i] + ".bmp";
    files.push_back({names[n++].c_str(), tmx[i][0], tmx[i][1], &ImgTmx[i]});
  }
  return files;
}

// A 24-bit picture: a one-pixel black (transparent) frame around a block of
// one colour, different for each file.
inline Bytes PictureBmpFile(int w, int h, uint32_t rgb) {
  std::vector<uint32_t> px((size_t)w * h, 0);
  for (int y = 1; y < h - 1; y++)
    for (int x = 1; x < w - 1; x++) px[(size_t)y * w + x] = rgb;
  return Bmp24(w, h, px);
}

inline Bytes TitleJpegFile(int w, int h) {
  std::vector<uint8_t> px((size_t)w * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* p = &px[((size_t)y * w + x) * 3];
      p[0] = (uint8_t)(40 + x % 200);
      p[1] = (uint8_t)(40 + y % 200);
      p[2] = 90;
    }
  return EncodeJpeg(w, h, 3, px.data(), 90);
}

// A scratch working directory (Enter, Leave) that WritePictures fills with
// the 40 pictures.
class TempWorkDir : public ScratchWorkDir {
 public:
  bool WritePictures() {
    if (mkdir("img", 0755) != 0) return false;
    std::vector<PictureFile> files = GamePictures();
    for (size_t i = 0; i < files.size(); i++) {
      const PictureFile& f = files[i];
      Bytes b = i == 0 ? TitleJpegFile(f.width, f.height)
                       : PictureBmpFile(f.width, f.height, 0x204060u + (uint32_t)i * 0x050301u);
      if (!WriteFileBytes(std::string("img/") + f.name, b)) return false;
    }
    return true;
  }
};
