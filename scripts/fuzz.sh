#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ in a separate clang build (libraries instrumented
# for coverage and AddressSanitizer) and runs each one for a bounded time.
#   scripts/fuzz.sh [seconds-per-target] [build-dir]
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_PER_TARGET="${1:-20}"
BUILD="${2:-$ROOT/build-fuzz}"
CC_BIN="${CC_FUZZ:-clang}"
CXX_BIN="${CXX_FUZZ:-clang++}"

cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_C_COMPILER="$CC_BIN" -DCMAKE_CXX_COMPILER="$CXX_BIN" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" \
  -DZELMORA_FUZZ=ON -DZELMORA_TESTS=ON -DZELMORA_BENCH=OFF
cmake --build "$BUILD" --target fuzz_all

status=0
shopt -s nullglob
for target in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$BUILD/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "== $name (${SECONDS_PER_TARGET}s)"
  # Qt's locale and leak reports are not what we look for here.
  if ! ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
       "$target" "$corpus" -max_total_time="$SECONDS_PER_TARGET" -max_len=65536 -timeout=10 \
       -artifact_prefix="$BUILD/fuzz-corpus/$name-" -print_final_stats=1; then
    echo "!! $name found a problem (artifacts under $BUILD/fuzz-corpus/)"
    status=1
  fi
done
exit $status
