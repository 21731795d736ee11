// fuzz_corpus_test.cpp -- the fuzzers' seeds and every input that ever broke a decoder, replayed
//
// fuzz/corpus holds valid pictures only, one folder per decoder; fuzz/crashes
// holds what the fuzzers found. Each file goes to both decoders from a buffer
// of exactly its size, so that a sanitizer build catches any read past it.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "kit_internal.h"
#include "scratch.h"

namespace {

typedef bool (*Decoder)(const uint8_t*, size_t, kit::RgbImage*, std::string*);

const std::string kFuzzDir = std::string(TEST_SOURCE_DIR) + "/fuzz";

// The regular files of a folder and its subfolders, sorted; none if it is missing.
void ListFiles(const std::string& dir, std::vector<std::string>* out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    std::string path = dir + "/" + n;
    DIR* sub = opendir(path.c_str());
    if (sub) {
      closedir(sub);
      ListFiles(path, out);
    } else {
      out->push_back(path);
    }
  }
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::string bytes = ReadWholeFile(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Decodes and checks the result is sound either way: a picture within the
// limits that fills its buffer, or a reason and nothing else.
bool DecodeSoundly(Decoder decode, const std::vector<uint8_t>& file, const std::string& what) {
  // an empty file still gets a real (if zero-length) allocation to read from
  std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size() ? file.size() : 1]);
  std::copy(file.begin(), file.end(), exact.get());
  kit::RgbImage img;
  std::string why;
  bool ok = decode(exact.get(), file.size(), &img, &why);
  if (ok) {
    EXPECT_GE(img.width, 1) << what;
    EXPECT_GE(img.height, 1) << what;
    EXPECT_LE(img.width, kit::MAX_IMAGE_SIDE) << what;
    EXPECT_LE(img.height, kit::MAX_IMAGE_SIDE) << what;
    EXPECT_LE((int64_t)img.width * img.height, kit::MAX_IMAGE_PIXELS) << what;
    EXPECT_EQ(img.rgb.size(), (size_t)img.width * img.height * 3) << what;
  } else {
    EXPECT_FALSE(why.empty()) << what;
    EXPECT_EQ(img.width, 0) << what;
    EXPECT_EQ(img.height, 0) << what;
    EXPECT_TRUE(img.rgb.empty()) << what;
  }
  return ok;
}

TEST(FuzzCorpus, EverySeedDecodesWithItsOwnDecoder) {
  struct {
    const char* folder;
    Decoder decode;
  } kinds[] = {{"corpus/bmp", kit::DecodeBmp}, {"corpus/jpeg", kit::DecodeJpeg}};
  for (const auto& k : kinds) {
    std::vector<std::string> files;
    ListFiles(kFuzzDir + "/" + k.folder, &files);
    EXPECT_FALSE(files.empty()) << "no seeds in " << kFuzzDir << "/" << k.folder;
    for (const std::string& path : files) EXPECT_TRUE(DecodeSoundly(k.decode, ReadAll(path), path)) << path;
  }
}

// Whatever a file holds, both decoders return, with a sound result.
TEST(FuzzCorpus, EverySavedInputGivesBothDecodersASoundResult) {
  std::vector<std::string> files;
  ListFiles(kFuzzDir + "/corpus", &files);
  ListFiles(kFuzzDir + "/crashes", &files);
  ASSERT_FALSE(files.empty()) << "nothing found under " << kFuzzDir;
  for (const std::string& path : files) {
    std::vector<uint8_t> file = ReadAll(path);
    DecodeSoundly(kit::DecodeBmp, file, "DecodeBmp " + path);
    DecodeSoundly(kit::DecodeJpeg, file, "DecodeJpeg " + path);
  }
}

}  // namespace
