// startup_smoke_test.cpp -- the fixture itself sets a match up
#include "fixture.h"

class StartupSmoke : public GameTest {};

TEST_F(StartupSmoke, ResetBattlePlacesBothFighters) {
  EXPECT_FLOAT_EQ(Fighter[1].X, 100.0f);
  EXPECT_FLOAT_EQ(Fighter[2].X, 440.0f);
  EXPECT_EQ(Fighter[2].Dir, DIR_LEFT);
  EXPECT_STREQ(Fighter[2].Label, "Computer");
}
