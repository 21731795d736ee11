// main.cpp -- the benchmark's cases and the summary of its goals
//
// One binary, every case from the same pictures and frames, repetitions
// interleaved at random so that a noisy machine spreads its noise over all
// cases alike. Goals are ratios of medians taken in the same run; the
// per-frame goals come from frames timed one by one.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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
std::string PresentWhy;

// Frames timed one by one, over all repetitions, per case.
std::map<std::string, std::vector<double>> FrameTimes;
std::vector<double> FirstFrameTimes;
std::vector<double> FirstFrameWorst;  // per first frame, its slowest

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
void FramesCase(benchmark::State& st, const Frame* f, const char* name) {
  std::vector<double> mine;
  mine.reserve((size_t)st.max_iterations);
  for (auto _ : st) {
    double t0 = Now();
    KitDraw(*f);
    FlipScreen();
    mine.push_back(Now() - t0);
  }
  st.counters["p50_us"] = Percentile(mine, 0.5);
  st.counters["p99_us"] = Percentile(mine, 0.99);
  st.counters["max_us"] = *std::max_element(mine.begin(), mine.end());
  std::vector<double>& all = FrameTimes[name];
  all.insert(all.end(), mine.begin(), mine.end());
}

// The first frame of each menu after start-up: every glyph is drawn for the
// first time (the glyph cache starts empty, as after InitKit).
void FirstFramesCase(benchmark::State& st) {
  FirstFrameWorst.resize(Firsts.size(), 0);
  double worst = 0;
  std::string why;
  for (auto _ : st) {
    st.PauseTiming();
    kit::TextInit(&why);
    st.ResumeTiming();
    for (size_t i = 0; i < Firsts.size(); i++) {
      double t0 = Now();
      KitDraw(Firsts[i]);
      FlipScreen();
      double t = Now() - t0;
      FirstFrameTimes.push_back(t);
      FirstFrameWorst[i] = std::max(FirstFrameWorst[i], t);
      worst = std::max(worst, t);
    }
  }
  st.counters["max_us"] = worst;
}

// ---- start-up ----
void RestoreKit() {
  InitKit();
  SetDrawTarget(TARGET_BACK);
  KitLoadPictures();
}

// InitKit (log, font through fontconfig from a cold start) and the 40 pictures.
void KitStartup(benchmark::State& st) {
  if (KitDecoded < SPR_COUNT) {
    char buf[96];
    snprintf(buf, sizeof buf, "this build's kit decodes %d of the 40 pictures", KitDecoded);
    st.SkipWithError(buf);
    return;
  }
  std::string pinned = getenv("QUORREL_FONT") ? getenv("QUORREL_FONT") : "";
  unsetenv("QUORREL_FONT");
  EndKit();
  FcFini();
  int bad = 0;
  for (auto _ : st) {
    InitKit();
    for (int i = 0; i < SPR_COUNT; i++)
      if (LoadImageFile(Sprites[i].gamePath.c_str()) < 0) bad++;
    st.PauseTiming();
    EndKit();
    FcFini();  // a fresh process starts fontconfig from nothing
    st.ResumeTiming();
  }
  if (!pinned.empty()) setenv("QUORREL_FONT", pinned.c_str(), 1);
  RestoreKit();
  if (bad) st.SkipWithError("a picture failed to load");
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
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred)
        Median[r.run_name.function_name] = ToMicros(r.GetAdjustedRealTime(), r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    FILE* o = stdout;
    fflush(o);
    fprintf(o, "\nMedians (us, real time)\n");
    for (auto& m : Median) fprintf(o, "  %-28s %10.2f\n", m.first.c_str(), m.second);
    fprintf(o, "\nPictures: %d of 40 decoded by the kit's LoadImageFile%s\n", KitDecoded,
            KitDecoded < SPR_COUNT ? " (the rest added from memory)" : "");
    fprintf(o, "\n%-58s %10s %8s %8s  %s\n", "goal", "figure", "ratio", "limit", "result");
    Ratio(o, "battle frame: kit / SDL2 software renderer", "Battle/kit", "Battle/sdl_renderer", 0.25);
    Ratio(o, "battle frame: kit / memcpy of the frame", "Battle/kit", "Floor/memcpy", 1.5);
    Ratio(o, "battle frame: kit / SDL_BlitSurface, RLE colour keys", "Battle/kit", "Battle/sdl_blit_rle",
          0.5);
    Ratio(o, "texts, cached glyphs: kit / SDL2_ttf render + blit", "Texts/kit", "Texts/sdl_ttf", 0.5);
    for (auto& ft : FrameTimes) {
      double p50 = Percentile(ft.second, 0.5), p99 = Percentile(ft.second, 0.99);
      double mx = *std::max_element(ft.second.begin(), ft.second.end());
      char what[96], fig[32];
      snprintf(what, sizeof what, "%s: p99 / median (%zu frames)", ft.first.c_str(), ft.second.size());
      snprintf(fig, sizeof fig, "%.1f/%.1f", p99, p50);
      Line(o, what, fig, p99 / p50, 1.5);
      snprintf(what, sizeof what, "%s: slowest frame (us)", ft.first.c_str());
      snprintf(fig, sizeof fig, "%.1f", mx);
      Line(o, what, fig, mx, 1000);
    }
    if (!FirstFrameTimes.empty()) {
      double mx = *std::max_element(FirstFrameTimes.begin(), FirstFrameTimes.end());
      char fig[32];
      snprintf(fig, sizeof fig, "%.1f", mx);
      Line(o, "first frame of each menu, empty glyph cache: slowest (us)", fig, mx, 1000);
      fprintf(o, "    slowest per first frame (us):");
      for (double w : FirstFrameWorst) fprintf(o, " %.0f", w);
      fprintf(o, "\n");
    }
    Ratio(o, "start-up, 40 pictures and the font: kit / SDL2 way", "Startup/kit", "Startup/sdl", 0.6);
    fflush(o);
  }

 private:
  std::map<std::string, double> Median;

  static void Line(FILE* o, const char* what, const char* fig, double value, double limit) {
    fprintf(o, "%-58s %10s %8.3f %8.3g  %s\n", what, fig, value, limit, value <= limit ? "PASS" : "MISS");
  }
  void Ratio(FILE* o, const char* what, const char* a, const char* b, double limit) {
    auto ia = Median.find(a), ib = Median.find(b);
    if (ia == Median.end() || ib == Median.end()) {
      fprintf(o, "%-58s %10s %8s %8.3g  n/a (%s not measured)\n", what, "-", "-", limit,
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
  benchmark::RegisterBenchmark("Frames/first_of_each_menu", FirstFramesCase)->Iterations(20)->Unit(us);
  benchmark::RegisterBenchmark("Startup/kit", KitStartup)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Startup/sdl", SdlStartupCase)->Unit(benchmark::kMillisecond);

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
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  EndKit();
  SdlShutdown();
  RemoveAssets();
  return 0;
}
