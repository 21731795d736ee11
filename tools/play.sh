#!/usr/bin/env bash
# play.sh -- installs what is missing, builds the game and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh play
cmake -S . -B build -DQUORREL_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target quorrel
exec ./build/quorrel   # from the project's root, where img/ lies
