#!/usr/bin/env bash
# Starts the console against a stand-in engine that plays a demo station
# (contacts, presence, moving levels, calls) and a stand-in web service.
# Log in with any non-empty ORVI ID.
#   ./run.sh           the console, instance 1, engine on 127.0.0.1:36875
#   ./run.sh manager   the manager against stand-in stations
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

if [ "${1:-}" = "manager" ]; then
  orvi_install_missing
  orvi_build
  # Two stand-in stations, each on a loopback address of its own, announce
  # themselves to the manager on the discovery port as stations on a network do.
  stations=()
  run_dir=build/run
  db_dir=$run_dir/central-database
  mkdir -p "$run_dir"
  stop_stations() {
    kill "${stations[@]}" 2>/dev/null || true
    wait "${stations[@]}" 2>/dev/null || true
    scripts/db.sh stop "$db_dir" >/dev/null 2>&1 || true
  }
  trap stop_stations EXIT
  # A private central database with a demo station: the administration panel
  # signs in as demoadmin / demo12345 on "JUX Labs Global Server".
  export ORVI_COMMON_DATA="$PWD/$run_dir/common"
  scripts/db.sh demo "$db_dir" > "$run_dir/database.log"
  cp "$db_dir/orvi-database.conf" "$run_dir/manager.conf"
  export ORVI_CONFIG="$PWD/$run_dir/manager.conf"
  build/tools/station/orvi-station-standin --address 127.0.0.2 --instances 2 --demo &
  stations+=($!)
  build/tools/station/orvi-station-standin --address 127.0.0.3 --instances 1 &
  stations+=($!)
  manager=(build/manager/ORVIManager)
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    manager=(xvfb-run -a "${manager[@]}")
  fi
  "${manager[@]}"
  exit 0
fi

orvi_install_missing
orvi_build

instance=1
port=$((36874 + instance))
build/tools/engine/orvi-engine-standin --demo --address 127.0.0.1 --port "$port" &
standin=$!
stop_standins() {
  kill "$standin" ${web:-} 2>/dev/null || true
  wait "$standin" ${web:-} 2>/dev/null || true
}
trap stop_standins EXIT

# The maker's web service: the update check finds the installed version, the
# login page's account requests are answered. The console reads its hosts from a
# configuration of this run, not from the user's own.
web_port=$((port + 1000))
run_dir=build/run
mkdir -p "$run_dir/web/ORVIUpgrade"
version=$(sed -n 's/^project(ORVI VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
printf '%s' "$version" > "$run_dir/web/ORVIUpgrade/version.ver"
build/tools/web/orvi-web-standin --port "$web_port" --dir "$run_dir/web" > "$run_dir/web.log" &
web=$!
cat > "$run_dir/orvi.conf" <<EOF
[Web]
UpdateHost=http://127.0.0.1:$web_port
ServiceHost=http://127.0.0.1:$web_port
EOF
export ORVI_CONFIG="$PWD/$run_dir/orvi.conf"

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
