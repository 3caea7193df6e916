#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ in a separate clang build (libraries instrumented
# for coverage and AddressSanitizer) and runs each one for a bounded time, as many at once as the
# machine has cores.
#   scripts/fuzz.sh [seconds-per-target] [build-dir]
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_PER_TARGET="${1:-20}"
BUILD="${2:-$ROOT/build-fuzz}"
CC_BIN="${CC_FUZZ:-clang}"
CXX_BIN="${CXX_FUZZ:-clang++}"
JOBS="${ZELMORA_FUZZ_JOBS:-$(nproc)}"

# -O1 with line tables is what AddressSanitizer's reports need, and compiles far quicker than -O2.
cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_C_COMPILER="$CC_BIN" -DCMAKE_CXX_COMPILER="$CXX_BIN" \
  -DCMAKE_BUILD_TYPE=Testes \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" \
  -DZELMORA_FUZZ=ON -DZELMORA_TESTS=OFF -DZELMORA_BENCH=OFF > /dev/null
cmake --build "$BUILD" --target fuzz_all

run_one() {   # target; its whole output goes to a log beside its corpus, printed when it fails
  local target="$1" name corpus log
  name="$(basename "$target")"
  corpus="$BUILD/fuzz-corpus/$name"
  log="$BUILD/fuzz-corpus/$name.log"
  mkdir -p "$corpus"
  # Qt's locale and leak reports are not what we look for here.
  if ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
       "$target" "$corpus" -max_total_time="$SECONDS_PER_TARGET" -max_len=65536 -timeout=10 \
       -artifact_prefix="$BUILD/fuzz-corpus/$name-" -print_final_stats=1 > "$log" 2>&1; then
    echo "== $name (${SECONDS_PER_TARGET}s, $(grep -m1 -o "stat::number_of_executed_units: *[0-9]*" "$log" | grep -o "[0-9]*$") runs)"
  else
    cat "$log"
    echo "!! $name found a problem (artifacts under $BUILD/fuzz-corpus/)"
    return 1
  fi
}
export -f run_one
export BUILD SECONDS_PER_TARGET

shopt -s nullglob
targets=()
for target in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || exit 0
printf '%s\0' "${targets[@]}" | xargs -0 -n 1 -P "$JOBS" bash -c 'run_one "$1"' _
