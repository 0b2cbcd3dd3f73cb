#!/usr/bin/env bash
# Runs the command it is given while every core is kept busy by other work, as
# on a machine that builds or tests something else meanwhile: one busy loop a
# core (nproc), at normal priority (the script's own). Exits with the
# command's status; the loops end with the script, also on Ctrl+C.
#   scripts/under-load.sh ctest --test-dir build -j8 -LE "bench|fuzz"
set -u
if [ $# -eq 0 ]; then
  echo "usage: scripts/under-load.sh COMMAND [ARGUMENT...]" >&2
  exit 2
fi

loops=()
stop_loops() {
  [ ${#loops[@]} -eq 0 ] && return
  kill "${loops[@]}" 2>/dev/null
  wait "${loops[@]}" 2>/dev/null
  loops=()
}
# Ended by a signal, the script ends as that signal ends a program, so that the
# one who started it sees the interruption.
for signal in INT TERM HUP; do
  trap "stop_loops; trap - $signal; kill -$signal \$\$" "$signal"
done
trap stop_loops EXIT

script=$$
for ((core = 0; core < $(nproc); core++)); do
  # Each loop also ends by itself once the script is gone (killed outright).
  (
    while kill -0 "$script" 2>/dev/null; do
      for ((spin = 0; spin < 200000; spin++)); do :; done
    done
  ) &
  loops+=($!)
done

"$@"
