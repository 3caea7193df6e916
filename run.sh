#!/usr/bin/env bash
# Installs what is missing, builds zelmora, starts the private database with the demo company and
# the local stand-in of the tax authority, and runs the program.   Usage: ./run.sh
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMORA_TESTS=OFF -DZELMORA_BENCH=OFF > /dev/null
cmake --build build-run --target zelmora zelmora-sefaz-local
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

# The tax authority's stand-in (homologation, 127.0.0.1:3443) runs while the program does, with the
# demo company's test certificate made once at the first set-up.
sefaz="$PWD/var/sefaz"
# Its table of addresses goes beside the program, the only place the program reads one from.
bash scripts/sefaz-local.sh iniciar "$sefaz" build-run/bin/zelmora-sefaz-local 3443 build-run/bin/VorqNFeServicos.ini
trap 'bash scripts/sefaz-local.sh parar "$sefaz"' EXIT
# The NF-e console's settings (zelmora.ini beside the program), written once: the demo company's
# certificate and its password, the stand-in's CA, homologation and the company's state. A real
# office changes them on the console's settings page (see README).
console=build-run/bin/zelmora.ini
if [ ! -f "$console" ]; then
  uf="$(mariadb --no-defaults --socket=var/db/mysqld.sock -u root -N -e "SELECT EMP_UF FROM sistema.V_EMPRESA LIMIT 1" 2> /dev/null || true)"
  [[ "$uf" =~ ^[A-Z]{2}$ ]] || uf=SP
  ( umask 077
    printf '[Certificado]\r\nTipoEmissao=1\r\nCaminho=%s\r\nSenha=%s\r\n\r\n[WebService]\r\nUF=%s\r\nAmbiente=1\r\nArquivoCA=%s\r\n' \
      "$sefaz/empresa.pfx" "$(head -n 1 "$sefaz/senha-certificado")" "$uf" "$sefaz/ca.pem" > "$console" )
  echo "Console NF-e configurado para a autoridade fiscal local (homologação, UF $uf)."
fi
chmod 600 "$console"
build-run/bin/zelmora
