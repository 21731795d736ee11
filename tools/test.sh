#!/usr/bin/env bash
# test.sh -- installs what is missing, builds everything and runs all tests,
# then runs the headless suites again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh test
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -DQUORREL_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# A bounded run of each image fuzzer (about a minute each, side by side;
# FUZZ_SECONDS sets the length).
echo "== fuzz the image decoders"
bash tools/fuzz.sh

# The end-to-end tests (label e2e) need a display and are left out here.
echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DQUORREL_TESTS=ON -DQUORREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd build-asan && ctest --output-on-failure -j"$jobs" -LE e2e)
