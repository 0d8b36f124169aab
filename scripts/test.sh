#!/usr/bin/env bash
# Sets up what is missing, builds and runs the whole test suite: the normal build,
# the same suite under AddressSanitizer + UBSan, and a short run of every fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export SDL_AUDIODRIVER=dummy

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_WERROR=ON >/dev/null
cmake --build build -j "$jobs"

echo "== format and lint"
# Every C++ file in the project's format; the program's sources (not the tests)
# clean under the naming and bug-prone checks of .clang-tidy.
find app screens render typing lessons records heroine ui platform tools tests \
  -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror
sources='app|screens|render|typing|lessons|records|heroine|ui|platform|tools'
run-clang-tidy -p build -j "$jobs" -quiet -header-filter="$PWD/($sources)/.*" \
  "$PWD/($sources)/.*\.cpp\$" >build/clang-tidy.log 2>&1 || true
if grep -qE '(warning|error):' build/clang-tidy.log; then
  grep -E '(warning|error):' build/clang-tidy.log | sort -u | head -n 40
  exit 1
fi

ctest --test-dir build --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILL_WERROR=ON -DQUILL_SANITIZE=ON \
  -DQUILL_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE "realwindow|soak"

if [ -d tests/fuzz ]; then
  echo "== fuzzers"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_FUZZ=ON \
    -DQUILL_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build-fuzz -j "$jobs" --target quill_fuzzers
  for f in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    corpus="tests/fuzz/corpus/$(basename "$f")"
    mkdir -p "build-fuzz/corpus/$(basename "$f")"
    "$f" -max_total_time=20 -rss_limit_mb=2048 "build-fuzz/corpus/$(basename "$f")" \
      $( [ -d "$corpus" ] && echo "$corpus" ) 2>&1 | tail -n 2
  done
fi
echo "== all tests passed"
