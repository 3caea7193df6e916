#!/usr/bin/env bash
# Installs what is missing, builds zelmora, starts the private database with the demo company and
# runs the program.   Usage: ./run.sh
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMORA_TESTS=OFF -DZELMORA_BENCH=OFF > /dev/null
cmake --build build-run --target zelmora
bash scripts/db-start.sh --port 3310
ini=build-run/bin/config.ini
if [ ! -f "$ini" ]; then
  printf '[PARAMETRO]\r\nip=127.0.0.1\r\nporta=3310\r\n\r\n[BD]\r\nE1=sistema\r\nEL1=Zelmora Demonstração\r\n' > "$ini"
  echo "Criado $ini (login: adm, senha: adm)."
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nenhuma tela encontrada. Para rodar sem tela, use: xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec build-run/bin/zelmora
