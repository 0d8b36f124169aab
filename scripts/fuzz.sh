#!/usr/bin/env bash
# Longer fuzzing: runs every fuzzer (or the ones named) for SECONDS each, starting
# from its committed corpus, then minimises what it found into that corpus, so
# that the next CI run starts from there. Inputs that crash are kept in
# build-fuzz/crashes/ and make the script fail; mend the fault, add the input
# as a test fixture, and run again.
#
#   bash scripts/fuzz.sh SECONDS [fuzz_NAME ...]
#
# QUILL_FUZZ_JOBS fuzzers run side by side (default 4). Review the corpus
# changes with `git status tests/fuzz/corpus` and commit them.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
seconds=$1
shift
jobs=${QUILL_FUZZ_JOBS:-4}
bash scripts/setup.sh

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_FUZZ=ON \
  -DQUILL_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$jobs" --target quill_fuzzers

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$f" ] && names+=("$(basename "$f")")
  done
fi

work=build-fuzz/long
rm -rf "$work" build-fuzz/crashes
mkdir -p "$work" build-fuzz/crashes

one() {
  local name=$1 fuzzer="build-fuzz/tests/fuzz/$1" corpus="tests/fuzz/corpus/$1"
  mkdir -p "$corpus" "$work/$name/found" "$work/$name/merged"
  # New inputs go to found/; the committed corpus is only read.
  "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$name-" "$work/$name/found" "$corpus" \
    >"$work/$name/log" 2>&1 || echo "$name: stopped on a crash (see $work/$name/log)"
  # The smallest set of inputs that keeps all the coverage of both.
  if ! "$fuzzer" -merge=1 -rss_limit_mb=2048 "$work/$name/merged" "$corpus" "$work/$name/found" \
    >>"$work/$name/log" 2>&1; then
    echo "$name: the merge failed, the corpus is left as it was (see $work/$name/log)"
    return 0
  fi
  rm -rf "$corpus"
  mv "$work/$name/merged" "$corpus"
  echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log" |
    grep -o '[0-9]*$') runs, corpus $(ls "$corpus" | wc -l) inputs"
}

running=0
for name in "${names[@]}"; do
  one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

crashes=$(find build-fuzz/crashes -type f | wc -l)
if [ "$crashes" -gt 0 ]; then
  echo "== $crashes crashing inputs in build-fuzz/crashes"
  exit 1
fi
echo "== no crash; corpus changes: git status tests/fuzz/corpus"
