#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need,
# only those that are missing. Sourced by run.sh and test.sh.
orvi_packages=(
  build-essential cmake ninja-build pkg-config ccache
  qtbase5-dev qtbase5-dev-tools qtmultimedia5-dev libqt5multimedia5-plugins
  libqwt-qt5-dev libqt5svg5-dev libqt5opengl5-dev libmariadb-dev mariadb-server mariadb-client openssl libminizip-dev zlib1g-dev
  xvfb xauth openbox libxcb-xtest0-dev fonts-dejavu-core fonts-liberation2 fonts-wine sox locales libxcb1-dev
)

orvi_install_missing() {
  local missing=() p installed
  # One query for the whole list: a repeat start stays quick.
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${orvi_packages[@]}" 2>/dev/null | sed -n 's/ install ok installed$//p' || true)
  for p in "${orvi_packages[@]}"; do
    [[ $'\n'"$installed"$'\n' == *$'\n'"$p"$'\n'* ]] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds the given targets (all when none) into build/ with Ninja. The build is
# configured only when it has not been yet; Ninja runs CMake again by itself when
# a CMakeLists.txt or the set of source files changes. A build/ configured with
# another generator is configured afresh.
orvi_build() {
  if [ -f build/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' build/CMakeCache.txt; then
    echo "build/ was configured with another generator: configuring it for Ninja."
    rm -rf build/CMakeCache.txt build/CMakeFiles
  fi
  if [ ! -f build/build.ninja ]; then
    local launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" "${launcher[@]}" >/dev/null
  fi
  ninja -C build -j"$(nproc)" "$@"
}
