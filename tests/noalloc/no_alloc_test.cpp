// no_alloc_test.cpp -- the running game allocates nothing: heap calls counted across 5,000 frames
//
// Its own executable, since it replaces the allocator for the whole process:
// malloc and its family forward to glibc's own entry points and count, and
// every form of operator new counts too. Under AddressSanitizer, which owns
// malloc, the sanitizer's allocation hooks count instead.
#include <errno.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "monkey.h"
#include "picture_folder.h"
#include "fixture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COUNT_WITH_SANITIZER_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define COUNT_WITH_SANITIZER_HOOKS 1
#endif

// ---- counting ----

static volatile bool Counting;
static long MallocCalls;  // malloc, calloc, realloc, the aligned forms
static long NewCalls;     // operator new, all forms

// Where the first few counted calls came from, printed if there are any.
static const int TRACE_MAX = 8;
static const int TRACE_DEPTH = 24;
static void* Traces[TRACE_MAX][TRACE_DEPTH];
static int TraceDepth[TRACE_MAX];
static size_t TraceSize[TRACE_MAX];
static int TraceCount;
static bool Tracing;  // backtrace() itself must not be counted or traced again

static void Note(long* counter, size_t size) {
  if (!Counting || Tracing) return;
  (*counter)++;
  if (TraceCount >= TRACE_MAX) return;
  Tracing = true;
  TraceSize[TraceCount] = size;
  TraceDepth[TraceCount] = backtrace(Traces[TraceCount], TRACE_DEPTH);
  TraceCount++;
  Tracing = false;
}

#if COUNT_WITH_SANITIZER_HOOKS
// The sanitizer runtime's hook interface (sanitizer/allocator_interface.h,
// which not every compiler ships).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
static void OnSanitizerMalloc(const volatile void*, size_t size) { Note(&MallocCalls, size); }
static void OnSanitizerFree(const volatile void*) {}
static void InstallCounting() { __sanitizer_install_malloc_and_free_hooks(OnSanitizerMalloc, OnSanitizerFree); }
static void* RawAlloc(size_t n) { return malloc(n); }
static void* RawAlignedAlloc(size_t align, size_t n) {
  void* p = nullptr;
  return posix_memalign(&p, align, n) == 0 ? p : nullptr;
}
static void RawFree(void* p) { free(p); }
#else
// glibc's own allocator under its exported internal names; defining malloc
// here puts the counting in front of every caller in the process, the
// shared libraries (FreeType, fontconfig, libjpeg, libstdc++) included.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
  Note(&MallocCalls, n);
  return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
  Note(&MallocCalls, count * n);
  return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
  Note(&MallocCalls, n);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t align, size_t n) {
  Note(&MallocCalls, n);
  return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
  Note(&MallocCalls, n);
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
  Note(&MallocCalls, n);
  void* p = __libc_memalign(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(size_t n) {
  Note(&MallocCalls, n);
  return __libc_memalign(4096, n);
}
}
static void InstallCounting() {}
static void* RawAlloc(size_t n) { return __libc_malloc(n); }
static void* RawAlignedAlloc(size_t align, size_t n) { return __libc_memalign(align, n); }
static void RawFree(void* p) { __libc_free(p); }
#endif

static void* CountedNew(size_t n) {
  Note(&NewCalls, n);
  void* p = RawAlloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
static void* CountedNewAligned(size_t n, std::align_val_t a) {
  Note(&NewCalls, n);
  size_t align = (size_t)a < sizeof(void*) ? sizeof(void*) : (size_t)a;
  void* p = RawAlignedAlloc(align, n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void* operator new(size_t n) { return CountedNew(n); }
void* operator new[](size_t n) { return CountedNew(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  Note(&NewCalls, n);
  return RawAlloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  Note(&NewCalls, n);
  return RawAlloc(n ? n : 1);
}
void* operator new(size_t n, std::align_val_t a) { return CountedNewAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return CountedNewAligned(n, a); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return CountedNewAligned(n, a);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return CountedNewAligned(n, a);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { RawFree(p); }
void operator delete[](void* p) noexcept { RawFree(p); }
void operator delete(void* p, size_t) noexcept { RawFree(p); }
void operator delete[](void* p, size_t) noexcept { RawFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { RawFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { RawFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { RawFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { RawFree(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { RawFree(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { RawFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { RawFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { RawFree(p); }

// ---- the run ----

static const long COUNTED_FRAMES = 5000;

static MonkeyStats Stats;
static MonkeyStats AtStart;  // the stats when counting began
static long CountFrom;       // 0 until the warm-up is done

// Every text of the game has been drawn once at each of its sizes: both
// modes' headers and result texts, both characters' names on both sides,
// both gravity messages, the countdown, and a cancel.
static bool Warm(const MonkeyStats& s) {
  bool results = s.results[0][0] && s.results[0][1] && s.results[1][0] && s.results[1][1];
  bool names = (s.byPair[0][0] || s.byPair[0][1]) && (s.byPair[1][0] || s.byPair[1][1]) &&
               (s.byPair[0][0] || s.byPair[1][0]) && (s.byPair[0][1] || s.byPair[1][1]);
  return results && names && s.messages[0] && s.messages[1] && s.cancels;
}

static void CountWindow(long frame) {
  if (CountFrom == 0 && Warm(Stats)) {
    AtStart = Stats;
    CountFrom = frame;
    Counting = true;
  } else if (CountFrom && frame - CountFrom >= COUNTED_FRAMES) {
    Counting = false;
    KitTestCloseWindow();
  }
}

TEST(NoAllocation, FiveThousandFramesOfTheWholeCycleAllocateNothing) {
  // backtrace() loads its unwinder on first use; do that before counting.
  void* warmTrace[4];
  backtrace(warmTrace, 4);
  InstallCounting();

  TempWorkDir work;
  ASSERT_TRUE(work.Enter("noalloc"));
  ASSERT_TRUE(work.WritePictures());
  KitTestReset();
  ResetGameGlobals();
  MonkeyRun run = {};
  run.seed = 5;
  run.frames = 400000;  // the warm-up and the window end long before
  run.onFrame = CountWindow;
  int code = RunMonkey(run, &Stats);
  Counting = false;
  work.Leave();

  ASSERT_STREQ(MonkeyFailure(), "");
  EXPECT_EQ(code, 0);
  ASSERT_NE(CountFrom, 0) << "the warm-up never drew every text";
  EXPECT_EQ(Stats.frames - CountFrom, COUNTED_FRAMES);
  // The window saw the whole cycle: menus, a battle to its end, a result.
  EXPECT_GT(Stats.sceneFrames[0] - AtStart.sceneFrames[0], 0);
  EXPECT_GT(Stats.sceneFrames[1] - AtStart.sceneFrames[1], 0);
  EXPECT_GT(Stats.sceneFrames[2] - AtStart.sceneFrames[2], 0);
  EXPECT_GE(Stats.matches - AtStart.matches, 1);

  EXPECT_EQ(MallocCalls, 0);
  EXPECT_EQ(NewCalls, 0);
  for (int i = 0; i < TraceCount; i++) {
    fprintf(stderr, "allocation %d of %zu bytes from:\n", i + 1, TraceSize[i]);
    backtrace_symbols_fd(Traces[i], TraceDepth[i], 2);
  }
}
