// random.cpp -- GetRandom: uniform integers from one clock-seeded generator
#include <stdio.h>
#include <stdlib.h>

#include "kit.h"
#include "kit_internal.h"

namespace kit {

// Any state but all zeros works (zeros would stay zeros); InitKit replaces
// this one with a seed from the clock.
static uint64_t State[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1};

static uint64_t SplitMix(uint64_t* x) {
  uint64_t z = (*x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void SeedRandom(uint64_t seed) {
  for (auto& s : State) s = SplitMix(&seed);
}

static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// xoshiro256** step.
static uint64_t Next() {
  uint64_t result = Rotl(State[1] * 5, 7) * 9;
  uint64_t t = State[1] << 17;
  State[2] ^= State[0];
  State[3] ^= State[1];
  State[1] ^= State[2];
  State[0] ^= State[3];
  State[2] ^= t;
  State[3] = Rotl(State[3], 45);
  return result;
}

// Queued values and the record of draws, for the headless tests. Fixed sizes:
// nothing is allocated per draw.
static const int QUEUE_MAX = 4096;
static int Queue[QUEUE_MAX];
static int QueueHead, QueueTail;
static const int MAX_LOG = 1 << 16;
static int MaxLog[MAX_LOG];
static int Calls;

void RandomQueuePush(int value) {
  if (QueueTail - QueueHead >= QUEUE_MAX) {
    fprintf(stderr, "KitTestQueueRandom: queue full\n");
    abort();
  }
  Queue[QueueTail++ % QUEUE_MAX] = value;
}
int RandomQueueSize() { return QueueTail - QueueHead; }
int RandomCallCount() { return Calls; }
int RandomMaxAt(int i) { return i >= 0 && i < Calls && i < MAX_LOG ? MaxLog[i] : -1; }
void RandomResetTestState() { QueueHead = QueueTail = Calls = 0; }

}  // namespace kit

using namespace kit;

int GetRandom(int max) {
  Trace("GetRandom");
  if (Calls < MAX_LOG) MaxLog[Calls] = max;
  Calls++;
  if (QueueHead < QueueTail) {
    int v = Queue[QueueHead++ % QUEUE_MAX];
    int top = max < 0 ? 0 : max;
    if (v < 0 || v > top) {
      fprintf(stderr, "KitTestQueueRandom: queued %d is outside 0..%d (draw %d, max %d)\n", v, top, Calls - 1, max);
      abort();
    }
    return v;
  }
  if (max <= 0) return 0;
  // Rejection sampling: no modulo bias.
  uint64_t range = (uint64_t)max + 1;
  uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t r;
  do r = Next(); while (r >= limit);
  return (int)(r % range);
}
