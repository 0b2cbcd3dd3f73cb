#!/usr/bin/env bash
# Puts two demo processing profiles into the manager's profile file for
# ./run.sh manager, so that a channel row has a profile to start with and its
# "Fine Tune" can open the tuning screen (the manager itself makes a profile
# only from the tuning screen): "Custom-10-Morning Talk" (10 bands) and
# "Custom-24-Evening Music" (24 bands), each with its bands floating, so that
# the screen places their thresholds itself. A file that already holds a
# profile is left as it is.
#   scripts/demo-profiles.sh FILE
# FILE: an int32 count, then 4148-byte records (1024 little-endian float32
# parameters, then a 52-byte NUL-terminated name).
set -euo pipefail
file=$1
record_size=4148

if [ -f "$file" ]; then
  size=$(stat -c %s "$file")
  # Empty, or a count of 0 and nothing after it: no profile. Anything else is kept.
  if [ "$size" -ne 0 ] && { [ "$size" -ne 4 ] || [ "$(od -An -tx1 "$file" | tr -d ' \n')" != 00000000 ]; }; then
    exit 0
  fi
fi
mkdir -p "$(dirname "$file")"
tmp=$(mktemp "$file.XXXXXX")
trap 'rm -f "$tmp"' EXIT

# put OFFSET BYTES: bytes given as printf escapes, at an offset of the new file.
put() { printf "$2" | dd of="$tmp" bs=1 seek="$1" conv=notrunc status=none; }
# name OFFSET TEXT
name() { printf '%s' "$2" | dd of="$tmp" bs=1 seek="$1" conv=notrunc status=none; }
one='\x00\x00\x80\x3f'
declare -A band_count=([10]='\x00\x00\x20\x41' [24]='\x00\x00\xc0\x41')

# record INDEX BANDS NAME
record() {
  local base=$((4 + $1 * record_size)) id
  put $((base + 4 * 90)) "${band_count[$2]}"
  # The floating marks of bands 1 to 10 (ids 201 to 210) and 11 to 24 (361 to 374).
  for ((id = 201; id <= 210; id++)); do put $((base + 4 * id)) "$one"; done
  for ((id = 361; id <= 374; id++)); do put $((base + 4 * id)) "$one"; done
  name $((base + 4096)) "$3"
}

head -c $((4 + 2 * record_size)) /dev/zero > "$tmp"
put 0 '\x02\x00\x00\x00'
record 0 10 "Custom-10-Morning Talk"
record 1 24 "Custom-24-Evening Music"
chmod 644 "$tmp"
mv "$tmp" "$file"
trap - EXIT
