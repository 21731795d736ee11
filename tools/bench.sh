#!/usr/bin/env bash
# bench.sh -- installs what is missing, builds the benchmarks (Release) and runs them.
# Extra arguments go to the benchmark binary (e.g. --benchmark_filter=Battle).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh bench
jobs=$(nproc)

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUORREL_BENCH=ON -DQUORREL_TESTS=OFF >/dev/null
cmake --build build-bench -j"$jobs" --target quorrel_bench
exec build-bench/bench/quorrel_bench "$@"
