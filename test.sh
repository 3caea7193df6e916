#!/usr/bin/env bash
# Installs what is missing, builds everything, starts a private test database on its own port,
# runs every test with ctest and stops the database.   Usage: ./test.sh
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
jobs="$(nproc)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Testes -DZELMORA_TESTS=ON -DZELMORA_BENCH=ON > /dev/null
cmake --build build -j "$jobs"

# Readers of outside input under libFuzzer with AddressSanitizer, for a bounded time each.
bash scripts/fuzz.sh "${ZELMORA_FUZZ_SECONDS:-10}" build-fuzz

dbdir="$(mktemp -d /tmp/zelmora-testdb.XXXXXX)"
port=3311
while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
cleanup() { bash scripts/db-stop.sh --dir "$dbdir"; rm -rf "$dbdir"; }
trap cleanup EXIT
bash scripts/db-start.sh --port "$port" --dir "$dbdir" --no-demo > /dev/null

export ZELMORA_TEST_DB_HOST=127.0.0.1 ZELMORA_TEST_DB_PORT="$port" QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 900
