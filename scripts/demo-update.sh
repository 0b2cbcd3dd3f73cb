#!/usr/bin/env bash
# Puts an update host's files for ./run.sh under RUN_DIR/web, so that "Check for
# Updates..." of the console and "Check For Updates" of the manager can be tried
# from end to end against the stand-in web service:
#   ORVIUpgrade/version.ver and ORVIUpgrade/OrviProfessionalSetup.exe (console),
#   OrviUpgradeSetup/ORVISetup.exe and OrviUpgradeSetup/ORVIManagerSetup.exe (manager),
# and RUN_DIR/installed/ORVIService.exe, the station service the manager finds
# installed. The setup programs are small shell scripts that install nothing:
# they add a line to RUN_DIR/update.log. Each carries its version as a setup
# program's fixed file information after its last line. The consoles' and the
# manager's setups are one step newer than the programs built here; the station
# service's is the installed one's, so its check says it is the latest.
#   scripts/demo-update.sh RUN_DIR
set -euo pipefail
run_dir=$(mkdir -p "$1" && cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
built=$(sed -n 's/^project(ORVI VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
IFS=. read -r a b c d <<<"$built"
newer="$a.$b.$c.$((d + 1))"
service=5.7.2.0

# Two bytes, low byte first.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
# The 52-byte fixed file information of version a.b.c.d.
fixed_info() {
  local w x y z
  IFS=. read -r w x y z <<<"$1"
  printf '\xbd\x04\xef\xfe\x00\x00\x01\x00'
  le16 "$x"; le16 "$w"; le16 "$z"; le16 "$y"
  head -c 36 /dev/zero
}
# setup FILE NAME VERSION
setup() {
  {
    printf '#!/bin/sh\n# The demo update host'"'"'s %s %s: installs nothing.\n' "$2" "$3"
    printf 'echo "$(date "+%%F %%T") %s %s started; nothing was installed." >> "%s"\nexit 0\n' \
      "$2" "$3" "$run_dir/update.log"
    fixed_info "$3"
  } > "$1"
}

mkdir -p "$run_dir/web/ORVIUpgrade" "$run_dir/web/OrviUpgradeSetup" "$run_dir/installed"
printf '%s' "$newer" > "$run_dir/web/ORVIUpgrade/version.ver"
setup "$run_dir/web/ORVIUpgrade/OrviProfessionalSetup.exe" OrviProfessionalSetup.exe "$newer"
setup "$run_dir/web/OrviUpgradeSetup/ORVIManagerSetup.exe" ORVIManagerSetup.exe "$newer"
setup "$run_dir/web/OrviUpgradeSetup/ORVISetup.exe" ORVISetup.exe "$service"
{ printf 'MZ'; head -c 62 /dev/zero; fixed_info "$service"; } > "$run_dir/installed/ORVIService.exe"
