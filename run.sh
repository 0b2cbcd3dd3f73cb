#!/usr/bin/env bash
# Starts the console against a stand-in engine that plays a demo station
# (contacts, presence, moving levels, calls). Log in with any non-empty ORVI ID.
#   ./run.sh           the console, instance 1, engine on 127.0.0.1:36875
#   ./run.sh manager   the manager against stand-in stations
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

if [ "${1:-}" = "manager" ]; then
  echo "The manager is not built yet."
  exit 0
fi

orvi_install_missing
orvi_build

instance=1
port=$((36874 + instance))
build/tools/engine/orvi-engine-standin --demo --address 127.0.0.1 --port "$port" &
standin=$!
stop_standin() {
  kill "$standin" 2>/dev/null || true
  wait "$standin" 2>/dev/null || true
}
trap stop_standin EXIT

# The console asks the engine for its interfaces as it starts: wait until the
# stand-in listens.
for _ in $(seq 50); do
  kill -0 "$standin" 2>/dev/null || { echo "The stand-in engine could not start on port $port." >&2; exit 1; }
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

console=(build/console/ORVIProfessional -i "$instance" -ip 127.0.0.1 -port "$port" -status Offline)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  console=(xvfb-run -a "${console[@]}")
fi
"${console[@]}"
