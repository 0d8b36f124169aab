#!/usr/bin/env bash
# Rewrites the golden pictures of the score and weak-point screens from the
# program as it is now; look at them before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER=dummy
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_WERROR=ON >/dev/null
cmake --build build --target app_tests
QUILL_TEST_DATA="$PWD/tests/fixtures" QUILL_UPDATE_GOLDEN=1 \
  build/tests/app/app_tests --gtest_filter='GoldenTest.*'
git status --short tests/fixtures/golden
