#!/usr/bin/env bash
# Builds the benchmarks optimised (build-bench/), starts a private database on a free port for the
# ones that need it, and runs them.   Usage: scripts/bench.sh [bench_name ...] [-- benchmark args]
# Without names every bench_* program runs; arguments after "--" go to each of them
# (e.g. -- --benchmark_filter=Lista).
set -euo pipefail
cd "$(dirname "$0")/.."
names=(); extra=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; extra=("$@"); break; fi
  names+=("$1"); shift
done
bash scripts/deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMORA_TESTS=ON -DZELMORA_BENCH=ON > /dev/null
if [ ${#names[@]} -eq 0 ]; then
  for f in bench/bench_*.cpp; do names+=("$(basename "$f" .cpp)"); done
fi
cmake --build build-bench -j "$(nproc)" --target "${names[@]}"

dbdir="$(mktemp -d /tmp/zelmora-benchdb.XXXXXX)"
port=3391
while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
cleanup() { bash scripts/db-stop.sh --dir "$dbdir"; rm -rf "$dbdir"; }
trap cleanup EXIT
bash scripts/db-start.sh --port "$port" --dir "$dbdir" --no-demo > /dev/null
# The program user's password made for this server (db-start.sh keeps it beside it).
export ZELMORA_TEST_DB_HOST=127.0.0.1 ZELMORA_TEST_DB_PORT="$port" QT_QPA_PLATFORM=offscreen
export ZELMORA_TEST_DB_PASSWORD="$(head -n 1 "$dbdir/senha-programa")"
for n in "${names[@]}"; do
  echo "== $n"
  "build-bench/bench/$n" "${extra[@]}"
done
