#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need,
# only those that are missing. Sourced by run.sh and test.sh.
#   scripts/deps.sh fuzz   installs what the on-demand fuzz targets need besides
#                          (clang and its sanitizer and libFuzzer run-times) and
#                          configures build/ again, so that ctest -L fuzz finds them
orvi_packages=(
  build-essential cmake ninja-build pkg-config ccache
  qtbase5-dev qtbase5-dev-tools qtmultimedia5-dev libqt5multimedia5-plugins
  libqwt-qt5-dev libqt5svg5-dev libqt5opengl5-dev libmariadb-dev mariadb-server mariadb-client openssl libminizip-dev zlib1g-dev
  xvfb xauth openbox libxcb-xtest0-dev fonts-dejavu-core fonts-liberation2 fonts-wine sox locales libxcb1-dev
)
# Only for the fuzz targets (ctest -L fuzz), never part of the list above, which the
# main build is checked against: clang does not pull its run-time libraries in
# without recommended packages.
orvi_fuzz_packages=(clang libclang-rt-dev)

# Installs the missing ones of the given packages (the main list when none is given).
orvi_install_missing() {
  local missing=() p installed
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${orvi_packages[@]}")
  # One query for the whole list: a repeat start stays quick.
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null | sed -n 's/ install ok installed$//p' || true)
  for p in "${wanted[@]}"; do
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

# Run as a command rather than sourced.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  cd "$(dirname "$0")/.."
  case "${1:-}" in
    fuzz)
      orvi_install_missing "${orvi_fuzz_packages[@]}"
      # A build/ configured before clang was there looks for it again.
      if [ -f build/CMakeCache.txt ]; then
        cmake build >/dev/null
      fi
      echo "The fuzz targets: ctest --test-dir build -L fuzz"
      ;;
    *)
      echo "usage: scripts/deps.sh fuzz" >&2
      exit 2
      ;;
  esac
fi
