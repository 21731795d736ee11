// log_test.cpp -- AppLog.txt: recreated at each start, notes failures, never stops the kit
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "kit_fixture.h"

namespace {

// Checks what InitKit and LoadImageFile write to AppLog.txt, and that the kit keeps working when
// that file cannot be written. Each case runs in a scratch directory and starts the kit itself, so
// that it can first plant an old log, a directory of the same name or a forced failure. Lower
// folds case before the text searches, so they do not depend on capitals.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)tolower(c); });
  return s;
}

// A scratch working directory, without the kit started.
class AppLog : public ::testing::Test {
 protected:
  void SetUp() override {
    KitTestReset();
    ASSERT_TRUE(work_.Enter("log")) << "no scratch working directory";
  }
  void TearDown() override {
    // Also runs after a failed InitKit, so EndKit is called here with no kit started.
    EndKit();
    KitTestReset();
    // Undoes the 0555 of the read-only case before Leave; without write permission, nothing inside
    // the directory could be deleted.
    if (!work_.dir.empty()) chmod(work_.dir.c_str(), 0755);
    EXPECT_TRUE(work_.Leave()) << "cannot return to the starting directory";
  }
  ScratchWorkDir work_;
};

TEST_F(AppLog, InitKitRecreatesTheLogInTheWorkingDirectory) {
  ASSERT_TRUE(WriteWholeFile("AppLog.txt", "left over from an older run\n"));
  ASSERT_EQ(InitKit(), 0);
  std::string log = ReadWholeFile("AppLog.txt");
  EXPECT_EQ(log.find("left over"), std::string::npos);
  EXPECT_FALSE(log.empty());

  // And again at the next start.
  EndKit();
  ASSERT_TRUE(WriteWholeFile("AppLog.txt", "left over again\n"));
  ASSERT_EQ(InitKit(), 0);
  EXPECT_EQ(ReadWholeFile("AppLog.txt").find("left over"), std::string::npos);
}

TEST_F(AppLog, FailedStartWritesWhyAndFails) {
  ASSERT_TRUE(WriteWholeFile("AppLog.txt", "left over\n"));
  KitTestFailInit(1);
  EXPECT_EQ(InitKit(), -1);
  std::string log = ReadWholeFile("AppLog.txt");
  EXPECT_EQ(log.find("left over"), std::string::npos);
  EXPECT_NE(Lower(log).find("fail"), std::string::npos) << log;
}

TEST_F(AppLog, FailedImageLoadIsNotedWithItsPathAndReason) {
  ASSERT_EQ(InitKit(), 0);
  EXPECT_EQ(LoadImageFile("img\\pib_000.bmp"), -1);
  ASSERT_TRUE(WriteWholeFile("junk.bmp", "not a picture"));
  EXPECT_EQ(LoadImageFile("junk.bmp"), -1);
  std::string log = ReadWholeFile("AppLog.txt");
  // Looks for the bare file name, so the check holds whichever path separator the log uses.
  size_t missing = log.find("pib_000.bmp");
  ASSERT_NE(missing, std::string::npos) << log;
  // The reason follows on the same line.
  std::string line = log.substr(missing, log.find('\n', missing) - missing);
  EXPECT_NE(Lower(line).find("no such file"), std::string::npos) << line;
  EXPECT_NE(log.find("junk.bmp"), std::string::npos) << log;
}

TEST_F(AppLog, FontChoiceOrItsAbsenceIsNoted) {
  ASSERT_EQ(InitKit(), 0);
  EXPECT_NE(Lower(ReadWholeFile("AppLog.txt")).find("font"), std::string::npos);
}

// The kit, with no log, still does everything else.
void ExpectKitWorksWithoutALog() {
  // A failed ASSERT leaves this function only; the calling test goes on with its next line.
  ASSERT_EQ(InitKit(), 0);
  SetDrawTarget(TARGET_BACK);
  DrawRect(0, 0, 2, 2, MakeColor(255, 0, 0), 1);
  FlipScreen();
  EXPECT_EQ(KitTestFrontPixel(1, 1), MakeColor(255, 0, 0));
  EXPECT_EQ(LoadImageFile("img\\missing.bmp"), -1);  // logs into nowhere
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(EndKit(), 0);
  EXPECT_EQ(InitKit(), 0);
}

TEST_F(AppLog, LogThatCannotBeOpenedLosesOnlyTheLog) {
  ASSERT_EQ(mkdir("AppLog.txt", 0755), 0);  // fopen for writing fails on a directory
  ExpectKitWorksWithoutALog();
  struct stat st;
  // The kit must not remove or replace the directory to make room for its log.
  ASSERT_EQ(stat("AppLog.txt", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(AppLog, ReadOnlyWorkingDirectoryLosesOnlyTheLog) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  ASSERT_EQ(chmod(work_.dir.c_str(), 0555), 0);
  ExpectKitWorksWithoutALog();
  EXPECT_NE(access("AppLog.txt", F_OK), 0);
}

TEST_F(AppLog, FailedStartWithoutALogStillFailsCleanly) {
  ASSERT_EQ(mkdir("AppLog.txt", 0755), 0);
  KitTestFailInit(1);
  EXPECT_EQ(InitKit(), -1);
}

}  // namespace
