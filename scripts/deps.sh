#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need,
# only those that are missing. Sourced by run.sh and test.sh.
orvi_packages=(
  build-essential cmake pkg-config ccache
  qtbase5-dev qtbase5-dev-tools qtmultimedia5-dev libqt5multimedia5-plugins
  libqwt-qt5-dev libqt5svg5-dev libqt5opengl5-dev libmariadb-dev mariadb-server mariadb-client openssl libminizip-dev zlib1g-dev
  xvfb xauth fonts-dejavu-core sox
)

orvi_install_missing() {
  local missing=() p
  for p in "${orvi_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

orvi_build() {
  local launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build build -j"$(nproc)"
}
