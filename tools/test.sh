#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, a
# build under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz
# targets (clang) for a short fixed time each.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

"$top/tools/build.sh" "$top/build"
ctest --test-dir "$top/build" --output-on-failure -j"$jobs" --timeout 900

"$top/tools/build.sh" "$top/build-asan" -DDICEBROOK_SANITIZE=ON -DDICEBROOK_BENCH=OFF
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$top/build-asan" --output-on-failure -j"$jobs" --timeout 900

CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DDICEBROOK_FUZZ=ON -DDICEBROOK_BENCH=OFF >/dev/null
cmake --build "$top/build-fuzz" -j"$jobs" --target dicebrook_fuzzers
ctest --test-dir "$top/build-fuzz" --output-on-failure -L fuzz -j"$jobs" --timeout 600
echo "All tests passed."
