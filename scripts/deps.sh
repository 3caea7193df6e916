#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and the tests need and is missing.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config ccache git
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6sql6-mysql libgl-dev
  qt6-translations-l10n tango-icon-theme
  libqt6opengl6-dev
  mariadb-server mariadb-client libmariadb-dev galera-4 galera-arbitrator-4 rsync
  libssl-dev openssl libxml2-dev libxml2-utils libxmlsec1-dev xmlsec1 zlib1g-dev libjpeg-dev
  libcurl4-openssl-dev libzint-dev libxlsxwriter-dev
  poppler-utils zbar-tools unzip
  libgtest-dev libgmock-dev libbenchmark-dev clang lld libclang-rt-14-dev
  xvfb xauth
  # Reports ask for Arial: Liberation Sans has its metrics, so pages break where they were laid out.
  fonts-liberation2
  locales-all
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando pacotes: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
