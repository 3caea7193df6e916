#!/usr/bin/env bash
# Runs one benchmark in N separate processes (each loaded at its own addresses) and gives, per
# counter asked, the minimum, median and maximum over the processes.
# Usage: scripts/bench-processos.sh PROGRAM FILTER N COUNTER [COUNTER ...]
#   e.g. scripts/bench-processos.sh build-bench/bench/bench_nfe_model RazoesNota50 20 razao_ler_escrever
# Set CPU to pin every process to that core (taskset), e.g. CPU=7.
set -euo pipefail
prog="$1"; filtro="$2"; n="$3"; shift 3
[ $# -gt 0 ] || { echo "uso: $0 PROGRAMA FILTRO N CONTADOR [CONTADOR ...]" >&2; exit 2; }
pin=()
[ -n "${CPU:-}" ] && pin=(taskset -c "$CPU")
saida="$(mktemp)"
trap 'rm -f "$saida"' EXIT
for ((i = 1; i <= n; i++)); do
  "${pin[@]}" "$prog" --benchmark_filter="$filtro" --benchmark_format=json 2>/dev/null \
    | python3 -c 'import json,sys
for b in json.load(sys.stdin)["benchmarks"]:
    for k, v in b.items():
        if isinstance(v, (int, float)):
            print(b["name"], k, v)' >> "$saida"
done
for c in "$@"; do
  awk -v c="$c" '$2 == c { print $1, $3 }' "$saida" | sort -k1,1 -k2,2g | awk -v c="$c" '
    { nome[NR] = $1; v[NR] = $2 }
    END {
      i = 1
      while (i <= NR) {
        j = i; while (j < NR && nome[j + 1] == nome[i]) j++
        k = j - i + 1; m = i + int((k - 1) / 2)
        med = (k % 2) ? v[m] : (v[m] + v[m + 1]) / 2
        printf "%s %s: min %.3f mediana %.3f max %.3f (%d processos)\n", nome[i], c, v[i], med, v[j], k
        i = j + 1
      }
    }'
done
