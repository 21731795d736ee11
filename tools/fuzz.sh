#!/usr/bin/env bash
# fuzz.sh -- builds the image fuzzers with clang and runs each for a bounded time.
# Usage: tools/fuzz.sh [SECONDS]   seconds per target (or FUZZ_SECONDS; default 60)
#
# Each target first replays the saved crashes (fuzz/crashes), then fuzzes,
# side by side with the others, from a copy of the committed seeds
# (fuzz/corpus), so the committed files never change. Anything that crashes, leaks, hangs or runs out of memory fails the
# run; the input is left in build-fuzz/artifacts/TARGET/ and belongs in
# fuzz/crashes/ once the decoder is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

# The first report in a fuzzer's log and where the input went.
show_fault() {
  grep -m1 -A20 -E 'ERROR|runtime error:' "$1" >&2 || tail -n 20 "$1" >&2
  grep -E '^SUMMARY|Test unit written|^artifact_prefix' "$1" >&2 || true
}
secs=${1:-${FUZZ_SECONDS:-60}}
out=build-fuzz

cmake -S fuzz -B "$out" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" -j"$(nproc)" >/dev/null

# target and the corpus folders it starts from
targets=("fuzz_bmp:bmp" "fuzz_jpeg:jpeg" "fuzz_load_image:bmp jpeg")
declare -A extra=([fuzz_jpeg]="-dict=fuzz/jpeg.dict" [fuzz_load_image]="-dict=fuzz/jpeg.dict")
opts=(-max_len=65536 -timeout=10 -rss_limit_mb=2048)
status=0
pids=()
for t in "${targets[@]}"; do
  name=${t%%:*}
  work=$out/corpus/$name
  rm -rf "$work" "$out/artifacts/$name"
  mkdir -p "$work" "$out/artifacts/$name"
  crashes=()
  for kind in ${t#*:}; do
    cp fuzz/corpus/"$kind"/* "$work"/
    [ -d fuzz/crashes/"$kind" ] && while IFS= read -r f; do crashes+=("$f"); done \
      < <(find fuzz/crashes/"$kind" -type f ! -name '.*' | sort)
  done
  # Saved crashes are replayed once each, not mutated: some are slow by design.
  if [ ${#crashes[@]} -gt 0 ] && ! "$out/$name" "${opts[@]}" -artifact_prefix="$out/artifacts/$name/" \
      "${crashes[@]}" >"$out/$name.replay.log" 2>&1; then
    status=1
    echo "$name: a saved crash fails again, see $out/$name.replay.log" >&2
    show_fault "$out/$name.replay.log"
  fi
  # -keep_seed: the JPEG seeds differ inside libjpeg, where no coverage is seen
  "$out/$name" "${opts[@]}" -max_total_time="$secs" -keep_seed=1 ${extra[$name]:-} -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$name/" "$work" >"$out/$name.log" 2>&1 &
  pids+=($!)
done

for i in "${!targets[@]}"; do
  name=${targets[$i]%%:*}
  if wait "${pids[$i]}"; then
    echo "$name: $(grep -E '^Done [0-9]+ runs' "$out/$name.log" || echo done), corpus $(ls "$out/corpus/$name" | wc -l) inputs"
  else
    status=1
    echo "$name: FAILED, see $out/$name.log; inputs saved in $out/artifacts/$name/" >&2
    show_fault "$out/$name.log"
  fi
done
exit $status
