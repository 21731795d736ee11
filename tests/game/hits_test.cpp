// hits_test.cpp -- the overlap of hit boxes and the damage of the hit pass
#include <string>

#include "battle_fixture.h"

class HitsTest : public BattleTest {};

static GameObject Box(float x, float y, int w, int h, int hw, int hh) {
  GameObject o = {};
  o.X = x;
  o.Y = y;
  o.Width = w;
  o.Height = h;
  o.HitWidth = hw;
  o.HitHeight = hh;
  return o;
}

// The hit box's edges, found by probing with one-pixel-wide strips: a column
// x..x+1 as tall as everything, a row y..y+1 as wide. The left edge is the
// first column that overlaps, the right edge one past the last; so for rows.
struct Edges {
  int left, right, top, bottom;
};
static Edges ProbeEdges(const GameObject& o, int from, int to) {
  Edges e = {0, 0, 0, 0};
  bool seenX = false, seenY = false;
  for (int v = from; v <= to; v++) {
    if (HitTest(Box((float)v, -5000.0f, 1, 10000, 1, 10000), o)) {
      if (!seenX) e.left = v, seenX = true;
      e.right = v + 1;
    }
    if (HitTest(Box(-5000.0f, (float)v, 10000, 1, 10000, 1), o)) {
      if (!seenY) e.top = v, seenY = true;
      e.bottom = v + 1;
    }
  }
  return e;
}

struct BoxCase {
  const char* what;
  GameObject o;
  Edges edges;
};

TEST_F(HitsTest, HitBoxEdgesHalveTheMarginsFirstAndTruncateTowardZero) {
  const BoxCase cases[] = {
      // The worked box: (25 - 20) / 2 = 2 and (25 + 20) / 2 = 22 lose their
      // half pixels before 50.7 is added.
      {"TembrelShot at 100, 50.7", Box(100.0f, 50.7f, 70, 25, 64, 20), {103, 167, 52, 72}},
      {"Pibbon at 100, 200", Box(100.0f, 200.0f, 100, 100, 60, 80), {120, 180, 210, 290}},
      {"Tembrel at 440.9, 200.2", Box(440.9f, 200.2f, 100, 100, 50, 80), {465, 515, 210, 290}},
      // (79 - 75) / 2 = 2, (79 + 75) / 2 = 77; y margins (32 -+ 28) / 2 = 2, 30.
      {"StrikeB at 10.6, 0", Box(10.6f, 0.0f, 79, 32, 75, 28), {12, 87, 2, 30}},
      // -0.5 + 0 lies at 0, not -1; -10.5 + 7 = -3.5 lies at -3.
      {"sums of -0.5 and -3.5", Box(-0.5f, -10.5f, 4, 16, 4, 2), {0, 3, -3, -1}},
      // A box wider than its sprite: (10 - 13) / 2 = -1, (10 + 13) / 2 = 11.
      {"negative margin", Box(20.0f, 20.0f, 10, 10, 13, 13), {19, 31, 19, 31}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    Edges e = ProbeEdges(c.o, -20, 600);
    EXPECT_EQ(e.left, c.edges.left);
    EXPECT_EQ(e.right, c.edges.right);
    EXPECT_EQ(e.top, c.edges.top);
    EXPECT_EQ(e.bottom, c.edges.bottom);
  }
}

struct PairCase {
  const char* what;
  GameObject a, b;
  int hit;
};

// Strict comparisons: boxes that share only an edge line do not overlap; one
// pixel more and they do. The order of the two records does not matter.
TEST_F(HitsTest, TouchingBoxesDoNotOverlap) {
  // a: 10x10 box at (100, 100)..(110, 110).
  GameObject a = Box(100, 100, 10, 10, 10, 10);
  const PairCase cases[] = {
      {"b right of a, touching", a, Box(110, 100, 10, 10, 10, 10), 0},
      {"b right of a, one pixel in", a, Box(109, 100, 10, 10, 10, 10), 1},
      {"b left of a, touching", a, Box(90, 100, 10, 10, 10, 10), 0},
      {"b left of a, one pixel in", a, Box(91, 100, 10, 10, 10, 10), 1},
      {"b below a, touching", a, Box(100, 110, 10, 10, 10, 10), 0},
      {"b below a, one pixel in", a, Box(100, 109, 10, 10, 10, 10), 1},
      {"b above a, touching", a, Box(100, 90, 10, 10, 10, 10), 0},
      {"b above a, one pixel in", a, Box(100, 91, 10, 10, 10, 10), 1},
      {"b just short (109.99 truncates to 109)", a, Box(109.99f, 100, 10, 10, 10, 10), 1},
      {"corner to corner", a, Box(110, 110, 10, 10, 10, 10), 0},
      {"b inside a", a, Box(102, 102, 4, 4, 2, 2), 1},
      {"same box", a, a, 1},
      {"far apart", a, Box(300, 300, 10, 10, 10, 10), 0},
      {"x overlaps, y apart", a, Box(105, 130, 10, 10, 10, 10), 0},
      {"empty hit box", a, Box(105, 105, 10, 10, 0, 0), 0},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HitTest(c.a, c.b), c.hit);
    EXPECT_EQ(HitTest(c.b, c.a), c.hit);
  }
}

// A live record placed right on fighter 2's body, made by fighter 1.
static void PlaceOnFighter2(GameObject* rec, float gauge) {
  rec->Gauge = gauge;
  rec->Owner = 1;
  rec->X = Fighter[2].X + 30.0f;
  rec->Y = Fighter[2].Y + 30.0f;
}

struct DamageCase {
  const char* what;
  GameObject* pool;
  float life, power;
  float gauge;   // fighter 2's gauge after the pass
  bool freed;
};

TEST_F(HitsTest, EachPoolDealsItsDamageAndShotsAreUsedUp) {
  const DamageCase cases[] = {
      {"PibbonShot", PibbonShot, 1.0f, 0.0f, 1.45f, true},
      {"StrikeA", StrikeA, 9.0f, 0.0f, 1.12f, false},
      {"StrikeB", StrikeB, 1.0f, 0.0f, 1.08f, false},
      {"TembrelShot", TembrelShot, 1.0f, 0.0f, 1.25f, true},
      {"Blast of power 10", Blast, 5.0f, 10.0f, 1.05f, false},
      {"Blast of power 37", Blast, 5.0f, 37.0f, 1.185f, false},
      {"Blast of power 40", Blast, 9.0f, 40.0f, 1.2f, false},
  };
  for (const DamageCase& c : cases)
    for (int r : {0, 1, 2, 19}) {
      SCOPED_TRACE(std::string(c.what) + " record " + std::to_string(r));
      NewMatch(CHARA_PIBBON, CHARA_TEMBREL);
      PlaceOnFighter2(&c.pool[r], c.life);
      c.pool[r].Power = c.power;
      ResolveHits();
      EXPECT_EQ(Fighter[2].Gauge, c.gauge);
      EXPECT_EQ(Fighter[1].Gauge, 1.0f);
      EXPECT_EQ(c.pool[r].Gauge, c.freed ? 0.0f : c.life);
      // Nothing else of the victim changes.
      EXPECT_EQ(Fighter[2].X, 440.0f);
      EXPECT_EQ(Fighter[2].Y, 200.0f);
      EXPECT_EQ(Fighter[2].State, ST_FREE);
    }
}

TEST_F(HitsTest, FreeRecordsAndTheMakerTakeNoHit) {
  GameObject* pools[5] = {PibbonShot, StrikeA, StrikeB, TembrelShot, Blast};
  for (GameObject* pool : pools) {
    NewMatch(CHARA_PIBBON, CHARA_PIBBON);
    PlaceOnFighter2(&pool[1], 0.0f);   // free
    PlaceOnFighter2(&pool[2], 1.0f);
    pool[2].Owner = 2;                 // fighter 2's own
    pool[2].Power = 40.0f;
    ResolveHits();
    EXPECT_EQ(Fighter[2].Gauge, 1.0f);
    EXPECT_EQ(pool[2].Gauge, 1.0f);
  }
  ExpectSameRecord(Fighter[0], GameObject{});
}

// Over both fighters, a shot hits only the one that did not fire it, once.
TEST_F(HitsTest, ShotOverBothFightersHitsOnlyTheOtherOnce) {
  for (int maker = 1; maker <= 2; maker++) {
    SCOPED_TRACE(maker);
    NewMatch(CHARA_TEMBREL, CHARA_TEMBREL);
    Fighter[1].X = Fighter[2].X = 200.0f;
    TembrelShot[5].Gauge = 1.0f;
    TembrelShot[5].Owner = maker;
    TembrelShot[5].X = 215.0f;
    TembrelShot[5].Y = 240.0f;
    ResolveHits();
    EXPECT_EQ(Fighter[maker].Gauge, 1.0f);
    EXPECT_EQ(Fighter[3 - maker].Gauge, 1.25f);
    EXPECT_EQ(TembrelShot[5].Gauge, 0.0f);
  }
}

// Every hit in a frame counts, each added to the gauge the one before left,
// fighter 1 and 2 alike; a shared shot pool is split by Owner alone.
TEST_F(HitsTest, AllHitsOfAFrameAddUp) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  PlaceOnFighter2(&PibbonShot[3], 1.0f);
  PlaceOnFighter2(&PibbonShot[7], 1.0f);
  PlaceOnFighter2(&StrikeA[1], 4.0f);
  // And one of fighter 2's shots on fighter 1.
  PibbonShot[4].Gauge = 1.0f;
  PibbonShot[4].Owner = 2;
  PibbonShot[4].X = 130.0f;
  PibbonShot[4].Y = 230.0f;
  ResolveHits();
  // In pass order, record index first: StrikeA 1, then shots 3 and 7.
  float g = 1.0f;
  g = (float)(g + 0.12);
  g = (float)(g + 0.45);
  g = (float)(g + 0.45);
  EXPECT_EQ(Fighter[2].Gauge, g);
  EXPECT_NEAR(Fighter[2].Gauge, 2.02f, 1e-5);
  EXPECT_EQ(Fighter[1].Gauge, 1.45f);
  EXPECT_EQ(PibbonShot[3].Gauge, 0.0f);
  EXPECT_EQ(PibbonShot[4].Gauge, 0.0f);
  EXPECT_EQ(PibbonShot[7].Gauge, 0.0f);
  EXPECT_EQ(StrikeA[1].Gauge, 4.0f);
}

TEST_F(HitsTest, GaugeHasNoCap) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  Fighter[2].Gauge = 500.0f;
  PlaceOnFighter2(&TembrelShot[0], 1.0f);
  ResolveHits();
  EXPECT_EQ(Fighter[2].Gauge, 500.25f);
}

// Through whole frames: a StrikeA held on the victim hits in the hit pass of
// its first nine frames (its tenth draw leaves it at 0.0), 0.12 each time.
TEST_F(HitsTest, StrikeAOnTheVictimHitsNineTimes) {
  NewMatch(CHARA_PIBBON, CHARA_PIBBON);
  Fighter[2].X = 180.0f;  // inside the right-hand StrikeA of fighter 1
  float g = 1.0f;
  for (int frame = 1; frame <= 12; frame++) {
    SCOPED_TRACE(frame);
    Frame(frame == 1 ? PAD_A : 0, 0);
    if (frame <= 9) g = (float)(g + 0.12);
    EXPECT_EQ(Fighter[2].Gauge, g);
  }
  EXPECT_NEAR(Fighter[2].Gauge, 2.08f, 1e-5);
  EXPECT_EQ(Fighter[1].Gauge, 1.0f);  // its own strike beside it does nothing
}

// A shot can hit in the frame it is fired, after its first move.
TEST_F(HitsTest, ShotHitsInTheFrameItIsFired) {
  NewMatch(CHARA_TEMBREL, CHARA_PIBBON);
  Fighter[2].X = 150.0f;
  Frame(PAD_A, 0);  // attack frame 1: a shot from x 130, moved to 142
  EXPECT_EQ(Fighter[2].Gauge, 1.25f);
  EXPECT_EQ(TembrelShot[0].Gauge, 0.0f);
  EXPECT_EQ(TembrelShot[0].X, 142.0f);
}
