#!/usr/bin/env bash
# Builds the German locale (UTF-8), whose numbers carry a comma for the decimal
# point, into the folder given, for tests run with LOCPATH set to it. Needs the
# locale sources of the Debian package "locales"; asks nothing of the system.
set -euo pipefail
dir=$1
if [ ! -f "$dir/de_DE.UTF-8/LC_NUMERIC" ]; then
  mkdir -p "$dir"
  # localedef warns (and may end with 1) about characters it cannot map; the
  # check below tells whether a usable locale came out of it.
  localedef -i de_DE -f UTF-8 "$dir/de_DE.UTF-8" || true
fi
point=$(LOCPATH="$dir" LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null || true)
if [ "$point" != "," ]; then
  echo "comma-locale: no German locale in $dir (is the package \"locales\" installed?)" >&2
  exit 1
fi
