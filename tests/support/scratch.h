// scratch.h -- scratch working directories and whole-file reads and writes for the test programs
//
// ctest runs the cases in parallel, and InitKit recreates AppLog.txt in the
// working directory, so a case that starts the kit works in a directory of
// its own.
#pragma once
#include <string>

// Makes a new empty directory under the test temp dir, its name starting
// with quorrel-TAG-; "" on failure.
std::string MakeScratchDir(const char* tag);
// Removes a directory and everything in it; links are removed, not followed.
void RemoveTree(const std::string& dir);
// The whole content of a file; "" when it cannot be read, and then *ok
// (when given) is false.
std::string ReadWholeFile(const std::string& path, bool* ok = nullptr);
// Writes bytes to a file; false on failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// A scratch directory made the working directory for a while.
struct ScratchWorkDir {
  std::string dir;     // "" until made
  std::string oldCwd;  // where Enter was called

  // Makes the directory and enters it; false when either fails.
  bool Enter(const char* tag);
  // Goes back to where Enter was called (to / when that fails) and removes
  // the directory; false when the way back failed. Does nothing twice.
  bool Leave();
};
