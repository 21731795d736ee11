// fixture.h -- a clean game and headless kit for each test
#pragma once
#include <gtest/gtest.h>

#include "game.h"
#include "kit_test.h"

// Every global, record and table back to its value at program start.
void ResetGameGlobals();

// Loads the committed pictures from the project's img/ (chdir to the source
// tree). Returns false if they are not there.
bool UseProjectImages();

// The state after start-up: kit up (headless), colours built, game data set,
// back buffer the target, battle reset. Images are not loaded unless asked.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs one pass of the frame loop's body as WinMain does (clear, player 1's
  // keys, the scene, present).
  void StepFrame();
};
