// main.cpp -- the benchmark's cases and the summary of its goals
//
// One binary, every case from the same pictures and frames, repetitions
// interleaved at random so that a noisy machine spreads its noise over all
// cases alike. Goals are ratios of medians taken in the same run; the
// per-frame goals come from frames timed one by one.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "bench.h"
#include "kit.h"

using namespace bench;

namespace {

uint16_t FloorA[kit::SCREEN_W * kit::SCREEN_H];
uint16_t FloorB[kit::SCREEN_W * kit::SCREEN_H];

Frame Battle, Menu, Intro, Texts;
std::vector<Frame> Firsts;
SdlFrame *SdlBattle, *SdlMenu;
bool PresentOk;
char SameLine[160];
std::string PresentWhy;

// Frames timed one by one on the steady clock, per case: every frame of
// every repetition, and each repetition's own ratio of p99 to median (the
// quietest repetition shows the drawing's own spread on a busy machine).
// Preemptions are counted from the thread's involuntary context switches.
struct Timings {
  std::vector<double> all;
  std::vector<double> repRatio;
  long preempted = 0;
};
std::map<std::string, Timings> FrameTimes;
std::vector<std::vector<double>> FirstFrameTimes;  // per first frame, every pass
long FirstPreempted;
const char* const FLOOR_FRAMES = "floor (memset + memcpy)";

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = (size_t)(p * (double)(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

double Now() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long Preemptions() {
  struct rusage ru;
  getrusage(RUSAGE_THREAD, &ru);
  return ru.ru_nivcsw;
}

// The machine's CPU time so far, all of it and what the hypervisor stole
// (from /proc/stat's first line; zeros where there is none).
struct CpuTicks {
  unsigned long long total = 0, steal = 0;
};
CpuTicks ReadCpuTicks() {
  CpuTicks t;
  FILE* f = fopen("/proc/stat", "r");
  if (!f) return t;
  unsigned long long v[8] = {0};
  if (fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
             &v[6], &v[7]) == 8) {
    for (unsigned long long x : v) t.total += x;
    t.steal = v[7];
  }
  fclose(f);
  return t;
}
CpuTicks RunStart;

double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void Flush() { benchmark::ClobberMemory(); }

// ---- the floor ----
void FloorMemset(benchmark::State& st) {
  for (auto _ : st) {
    memset(FloorA, 0, sizeof FloorA);
    benchmark::DoNotOptimize(FloorA);
    Flush();
  }
}
void FloorMemcpy(benchmark::State& st) {
  for (auto _ : st) {
    memcpy(FloorB, FloorA, sizeof FloorA);
    benchmark::DoNotOptimize(FloorB);
    Flush();
  }
}

// ---- frames and texts ----
void KitFrame(benchmark::State& st, const Frame* f) {
  for (auto _ : st) {
    KitDraw(*f);
    Flush();
  }
}
void SdlRenderCase(benchmark::State& st, SdlFrame* f) {
  for (auto _ : st) {
    SdlRender(f);
    Flush();
  }
}
void SdlBlitCase(benchmark::State& st, SdlFrame* f) {
  for (auto _ : st) {
    SdlBlit(f);
    Flush();
  }
}
void SdlTtfCase(benchmark::State& st) {
  for (auto _ : st) {
    SdlTtfTexts(Texts);
    Flush();
  }
}

// ---- whole frames one by one: drawing, texts and the present ----
// Without a frame: the floor's clear and copy, timed the same way, for the
// spread that the machine alone gives such short pieces of work.
void FramesCase(benchmark::State& st, const Frame* f, const char* name) {
  std::vector<double> mine;
  mine.reserve((size_t)st.max_iterations);
  long pre = Preemptions();
  for (auto _ : st) {
    double t0 = Now();
    if (f) {
      KitDraw(*f);
      FlipScreen();
    } else {
      memset(FloorA, 0, sizeof FloorA);
      memcpy(FloorB, FloorA, sizeof FloorA);
      benchmark::DoNotOptimize(FloorB);
      Flush();
    }
    mine.push_back(Now() - t0);
  }
  Timings& t = FrameTimes[name];
  t.preempted += Preemptions() - pre;
  double p50 = Percentile(mine, 0.5), p99 = Percentile(mine, 0.99);
  st.counters["p50_us"] = p50;
  st.counters["p99_us"] = p99;
  st.counters["max_us"] = Max(mine);
  t.repRatio.push_back(p99 / p50);
  t.all.insert(t.all.end(), mine.begin(), mine.end());
}

// The first frame of each menu after start-up: every glyph is drawn for the
// first time (the glyph cache starts empty, as after InitKit).
void FirstFramesCase(benchmark::State& st) {
  FirstFrameTimes.resize(Firsts.size());
  double worst = 0;
  std::string why;
  long pre = Preemptions();
  for (auto _ : st) {
    st.PauseTiming();
    kit::TextInit(&why);
    st.ResumeTiming();
    for (size_t i = 0; i < Firsts.size(); i++) {
      double t0 = Now();
      KitDraw(Firsts[i]);
      FlipScreen();
      double t = Now() - t0;
      FirstFrameTimes[i].push_back(t);
      worst = std::max(worst, t);
    }
  }
  FirstPreempted += Preemptions() - pre;
  st.counters["max_us"] = worst;
}

// ---- start-up ----
void RestoreKit() {
  InitKit();
  SetDrawTarget(TARGET_BACK);
  KitLoadPictures();
}

// Start-up through the kit: InitKit (the log, the font) and the 40 pictures.
// With fontconfig, each pass starts it from nothing, as a fresh process does;
// pinned, the font is opened by its path, as SDL2_ttf opens it. Without
// pictures, InitKit alone.
void KitStartup(benchmark::State& st, bool fontconfig, bool pictures) {
  if (pictures && KitDecoded < SPR_COUNT) {
    char buf[96];
    snprintf(buf, sizeof buf, "this build's kit decodes %d of the 40 pictures", KitDecoded);
    st.SkipWithError(buf);
    return;
  }
  if (fontconfig) unsetenv("QUORREL_FONT");
  EndKit();
  FcFini();
  int bad = 0;
  for (auto _ : st) {
    InitKit();
    if (pictures)
      for (int i = 0; i < SPR_COUNT; i++)
        if (LoadImageFile(Sprites[i].gamePath.c_str()) < 0) bad++;
    st.PauseTiming();
    EndKit();
    FcFini();
    // A fresh start meets an AppLog.txt written out long ago; one written a
    // moment ago would make the next start wait for its write-back.
    unlink("AppLog.txt");
    st.ResumeTiming();
  }
  setenv("QUORREL_FONT", FontPath.c_str(), 1);
  RestoreKit();
  if (bad) st.SkipWithError("a picture failed to load");
}

// fontconfig's own start, which InitKit pays before it can ask for a font:
// reading its configuration files and its font caches, from nothing each time.
void FontconfigInitCase(benchmark::State& st) {
  FcFini();
  bool ok = true;
  for (auto _ : st) {
    ok = FcInit() && ok;
    st.PauseTiming();
    FcFini();
    st.ResumeTiming();
  }
  if (!ok) st.SkipWithError("fontconfig did not start");
}

void SdlFontCase(benchmark::State& st) {
  for (auto _ : st) {
    TTF_Font* f = TTF_OpenFont(FontPath.c_str(), 16);
    st.PauseTiming();
    if (f) TTF_CloseFont(f);
    st.ResumeTiming();
  }
}

void SdlStartupCase(benchmark::State& st) {
  bool ok = true;
  for (auto _ : st) {
    ok = SdlStartup() && ok;
    st.PauseTiming();
    SdlStartupFree();
    st.ResumeTiming();
  }
  if (!ok) st.SkipWithError("SDL could not load a picture or the font");
}

// ---- the present ----
void KitPresent(benchmark::State& st) {
  for (auto _ : st) {
    FlipScreen();
    Flush();
  }
}
void SdlPresentCase(benchmark::State& st) {
  if (!PresentOk) {
    st.SkipWithError(PresentWhy.c_str());
    return;
  }
  for (auto _ : st) SdlPresent(kit::ScreenBuffer);
}

// ---- the summary ----
double ToMicros(double t, benchmark::TimeUnit u) {
  switch (u) {
    case benchmark::kNanosecond: return t / 1000;
    case benchmark::kMicrosecond: return t;
    case benchmark::kMillisecond: return t * 1000;
    case benchmark::kSecond: return t * 1e6;
  }
  return t;
}

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && ((r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") ||
                                (r.run_type == Run::RT_Iteration && r.repetitions <= 1)))
        Median[r.run_name.function_name] = ToMicros(r.GetAdjustedRealTime(), r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    FILE* o = stdout;
    fflush(o);
    fprintf(o, "\nMedians (us, real time)\n");
    for (auto& m : Median) fprintf(o, "  %-34s %10.2f\n", m.first.c_str(), m.second);
    fprintf(o, "\n%s\n", SameLine);
    fprintf(o, "Pictures: %s; %d of 40 decoded by the kit's LoadImageFile%s\n",
            ProjectPictures ? "the project's img/ files" : "painted by the benchmark", KitDecoded,
            KitDecoded < SPR_COUNT ? " (the rest added from memory)" : "");
    fprintf(o, "\n%-78s %12s %8s %8s  %s\n", "goal", "figure", "ratio", "limit", "result");
    Ratio(o, "battle frame: kit / SDL2 software renderer", "Battle/kit", "Battle/sdl_renderer", 0.25);
    Ratio(o, "battle frame: kit / memcpy of the frame", "Battle/kit", "Floor/memcpy", 1.5);
    Ratio(o, "battle frame: kit / SDL_BlitSurface, RLE colour keys", "Battle/kit", "Battle/sdl_blit_rle",
          0.5);
    Ratio(o, "texts, cached glyphs: kit / SDL2_ttf render + blit", "Texts/kit", "Texts/sdl_ttf", 0.5);
    for (auto& ft : FrameTimes) {
      const Timings& t = ft.second;
      const char* limit = ft.first == FLOOR_FRAMES ? "ref" : nullptr;  // the machine's own spread
      double p50 = Percentile(t.all, 0.5), p99 = Percentile(t.all, 0.99), mx = Max(t.all);
      long over = std::count_if(t.all.begin(), t.all.end(), [](double v) { return v > 1000; });
      char what[120], fig[40];
      snprintf(what, sizeof what, "%s: p99 / median, all %zu frames", ft.first.c_str(), t.all.size());
      snprintf(fig, sizeof fig, "%.1f/%.1f", p99, p50);
      Line(o, what, fig, p99 / p50, 1.5, limit);
      snprintf(what, sizeof what, "  the same in the quietest of %zu repetitions", t.repRatio.size());
      Line(o, what, "", *std::min_element(t.repRatio.begin(), t.repRatio.end()), 1.5, limit);
      snprintf(what, sizeof what, "%s: slowest frame, us (%ld over 1 ms; %ld preemptions)", ft.first.c_str(),
               over, t.preempted);
      snprintf(fig, sizeof fig, "%.1f", mx);
      Line(o, what, fig, mx, 1000, limit);
    }
    if (!FirstFrameTimes.empty()) {
      double worst = 0;
      fprintf(o, "    first frames (intro, mode menu 1st and 50th, choices 1 and 2, countdown, battle, result),\n"
                 "    median/slowest us:");
      for (const std::vector<double>& t : FirstFrameTimes) {
        worst = std::max(worst, Max(t));
        fprintf(o, " %.0f/%.0f", Percentile(t, 0.5), Max(t));
      }
      fprintf(o, "\n");
      char what[120], fig[40];
      snprintf(what, sizeof what, "first frame of each menu, glyphs not cached: slowest, us (%ld preemptions)",
               FirstPreempted);
      snprintf(fig, sizeof fig, "%.1f", worst);
      Line(o, what, fig, worst, 1000);
    }
    Ratio(o, "start-up, 40 pictures and the font: kit / SDL2 way", "Startup/kit", "Startup/sdl", 0.6);
    Ratio(o, "  the same with the font opened by its path", "Startup/kit_font_by_path", "Startup/sdl", 0.6);
    Ratio(o, "  InitKit alone, the font found through fontconfig", "Startup/kit_initkit_fontconfig", "Startup/sdl",
          0.6);
    Ratio(o, "  fontconfig's own start alone (FcInit: configuration and caches)", "Startup/fontconfig_init",
          "Startup/sdl", 0.6);
    double load[3];
    if (getloadavg(load, 3) == 3)
      fprintf(o, "\nLoad average at the end: %.1f %.1f %.1f on %ld CPUs\n", load[0], load[1], load[2],
              sysconf(_SC_NPROCESSORS_ONLN));
    CpuTicks end = ReadCpuTicks();
    if (end.total > RunStart.total)
      fprintf(o, "CPU time the hypervisor took from this machine during the run (steal): %.1f%%\n",
              100.0 * (double)(end.steal - RunStart.steal) / (double)(end.total - RunStart.total));
    fflush(o);
  }

 private:
  std::map<std::string, double> Median;

  // result: PASS or MISS against the limit, or the given word for a reference line.
  static void Line(FILE* o, const char* what, const char* fig, double value, double limit,
                   const char* result = nullptr) {
    if (!result) result = value <= limit ? "PASS" : "MISS";
    fprintf(o, "%-78s %12s %8.3f %8.3g  %s\n", what, fig, value, limit, result);
  }
  void Ratio(FILE* o, const char* what, const char* a, const char* b, double limit) {
    auto ia = Median.find(a), ib = Median.find(b);
    if (ia == Median.end() || ib == Median.end()) {
      fprintf(o, "%-78s %12s %8s %8.3g  n/a (%s not measured)\n", what, "-", "-", limit,
              ia == Median.end() ? a : b);
      return;
    }
    char fig[32];
    snprintf(fig, sizeof fig, "%.1f/%.1f", ia->second, ib->second);
    Line(o, what, fig, ia->second / ib->second, limit);
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string why;
  if (!MakeAssets(&why)) {
    fprintf(stderr, "bench: %s\n", why.c_str());
    return 1;
  }
  if (chdir(AssetDir.c_str()) != 0) return 1;
  setenv("QUORREL_FONT", FontPath.c_str(), 1);  // both sides on the same file
  if (InitKit() != 0) {
    fprintf(stderr, "bench: InitKit failed\n");
    return 1;
  }
  SetDrawTarget(TARGET_BACK);
  KitLoadPictures();
  Battle = BattleFrame();
  Menu = ModeMenuFrame();
  Intro = IntroFrame();
  Texts = TextsFrame();
  Firsts = FirstFrames();
  if (!SdlInit(&why)) {
    fprintf(stderr, "bench: %s\n", why.c_str());
    return 1;
  }
  SdlBattle = SdlPrepare(Battle);
  SdlMenu = SdlPrepare(Menu);
  PresentOk = SdlPresentInit(&PresentWhy);
  // The peers must draw the same frame: compare their pictures with the kit's.
  KitDraw(Battle);
  double same[2];
  for (int k = 0; k < 2; k++) {
    if (k == 0)
      SdlRender(SdlBattle);
    else
      SdlBlit(SdlBattle);
    int n = 0;
    for (int i = 0; i < kit::SCREEN_W * kit::SCREEN_H; i++) n += SdlScreenPixels()[i] == kit::BackBuffer[i];
    same[k] = 100.0 * n / (kit::SCREEN_W * kit::SCREEN_H);
  }
  snprintf(SameLine, sizeof SameLine,
           "Battle frame, pixels the same as the kit's: SDL renderer %.2f%%, SDL_BlitSurface %.2f%%"
           " (the rest: text edges)",
           same[0], same[1]);
  // Glyphs cached before the timed cases, as after a game's first frames.
  KitDraw(Battle);
  KitDraw(Menu);
  KitDraw(Intro);
  KitDraw(Texts);

  const benchmark::TimeUnit us = benchmark::kMicrosecond;
  benchmark::RegisterBenchmark("Floor/memset", FloorMemset)->Unit(us);
  benchmark::RegisterBenchmark("Floor/memcpy", FloorMemcpy)->Unit(us);
  benchmark::RegisterBenchmark("Battle/kit", KitFrame, &Battle)->Unit(us);
  benchmark::RegisterBenchmark("Battle/sdl_renderer", SdlRenderCase, SdlBattle)->Unit(us);
  benchmark::RegisterBenchmark("Battle/sdl_blit_rle", SdlBlitCase, SdlBattle)->Unit(us);
  benchmark::RegisterBenchmark("Menu/kit", KitFrame, &Menu)->Unit(us);
  benchmark::RegisterBenchmark("Menu/sdl_renderer", SdlRenderCase, SdlMenu)->Unit(us);
  benchmark::RegisterBenchmark("Intro/kit", KitFrame, &Intro)->Unit(us);
  benchmark::RegisterBenchmark("Texts/kit", KitFrame, &Texts)->Unit(us);
  benchmark::RegisterBenchmark("Texts/sdl_ttf", SdlTtfCase)->Unit(us);
  benchmark::RegisterBenchmark("Present/kit_headless", KitPresent)->Unit(us);
  benchmark::RegisterBenchmark("Present/sdl_dummy_upload", SdlPresentCase)->Unit(us);
  benchmark::RegisterBenchmark("Frames/battle", FramesCase, &Battle, "battle frames")->Iterations(2000)->Unit(us);
  benchmark::RegisterBenchmark("Frames/menu", FramesCase, &Menu, "mode menu frames")->Iterations(2000)->Unit(us);
  benchmark::RegisterBenchmark("Frames/intro", FramesCase, &Intro, "intro frames")->Iterations(2000)->Unit(us);
  benchmark::RegisterBenchmark("Frames/floor", FramesCase, nullptr, FLOOR_FRAMES)->Iterations(2000)->Unit(us);
  benchmark::RegisterBenchmark("Frames/first_of_each_menu", FirstFramesCase)->Iterations(20)->Unit(us);
  const benchmark::TimeUnit ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("Startup/kit", KitStartup, true, true)->Unit(ms);
  benchmark::RegisterBenchmark("Startup/kit_font_by_path", KitStartup, false, true)->Unit(ms);
  benchmark::RegisterBenchmark("Startup/sdl", SdlStartupCase)->Unit(ms);
  benchmark::RegisterBenchmark("Startup/kit_initkit_fontconfig", KitStartup, true, false)->Unit(ms);
  benchmark::RegisterBenchmark("Startup/kit_initkit_font_by_path", KitStartup, false, false)->Unit(ms);
  benchmark::RegisterBenchmark("Startup/sdl_ttf_open", SdlFontCase)->Unit(ms);
  benchmark::RegisterBenchmark("Startup/fontconfig_init", FontconfigInitCase)->Unit(ms);

  // Defaults first, so that the caller's own flags win.
  std::vector<char*> args;
  args.push_back(argv[0]);
  static char reps[] = "--benchmark_repetitions=12";
  static char inter[] = "--benchmark_enable_random_interleaving=true";
  static char aggr[] = "--benchmark_report_aggregates_only=true";
  static char minTime[] = "--benchmark_min_time=0.1";
  args.push_back(reps);
  args.push_back(inter);
  args.push_back(aggr);
  args.push_back(minTime);
  for (int i = 1; i < argc; i++) args.push_back(argv[i]);
  int n = (int)args.size();
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  SummaryReporter reporter;
  RunStart = ReadCpuTicks();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  EndKit();
  SdlShutdown();
  RemoveAssets();
  return 0;
}
