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
# The program's database user and the password db-start.sh made for it (random on a new server);
# config.ini, which holds it, is readable by its owner alone.
usuario="${ZELMORA_DB_USER:-K7wpRt2xQe}"
senha="$(head -n 1 var/db/senha-programa)"
if [ ! -f "$ini" ]; then
  ( umask 077
    printf '[PARAMETRO]\r\nip=127.0.0.1\r\nporta=3310\r\nusuario=%s\r\nsenha=%s\r\n\r\n[BD]\r\nE1=sistema\r\nEL1=Zelmora Demonstração\r\n' \
      "$usuario" "$senha" > "$ini" )
  echo "Criado $ini (login: adm, senha: adm)."
elif ! grep -q '^senha=' "$ini"; then
  # A config.ini written before: it gets the server's user and password under [PARAMETRO].
  chaves="senha=$senha"
  grep -q '^usuario=' "$ini" || chaves="usuario=$usuario"$'\r\n'"$chaves"
  ( umask 077
    awk -v k="$chaves" '
      { print }
      /^\[PARAMETRO\]\r?$/ && !feito { printf "%s\r\n", k; feito = 1 }
      END { if (!feito) printf "\r\n[PARAMETRO]\r\n%s\r\n", k }' "$ini" > "$ini.novo" )
  mv "$ini.novo" "$ini"
  echo "Senha do usuário do banco gravada em $ini."
fi
chmod 600 "$ini"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nenhuma tela encontrada. Para rodar sem tela, use: xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec build-run/bin/zelmora
