#!/usr/bin/env bash
# Starts the console against a stand-in engine that plays a demo station
# (contacts, presence, moving levels, calls) and a stand-in web service.
# Log in with any non-empty ORVI ID.
#   ./run.sh           the console, instance 1, engine on 127.0.0.1:36875
#   ./run.sh manager   the manager against stand-in stations
#   ./run.sh manager channel-row   the same with the test build of the manager in
#                      which F8 adds a channel row (the way to the tuning screen)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

if [ "${1:-}" = "manager" ]; then
  orvi_install_missing
  # Only the programs started here; ./test.sh builds the rest. The console is the
  # one "Config" starts, under the name the manager launches (ORVIProGUI).
  programs=(ORVIManager orvi-station-standin orvi-web-standin ORVIProfessional)
  manager_program=$PWD/build/manager/ORVIManager
  if [ "${2:-}" = "channel-row" ]; then
    programs+=(orvi-manager-channel-row)
    manager_program=$PWD/build/tests/manager/tuning/harness/orvi-manager-channel-row
  fi
  peers=()
  run_dir=build/run
  db_dir=$run_dir/central-database
  # Once build/ exists, the compiler's output is shown only when the build fails.
  if [ -f build/build.ninja ]; then
    mkdir -p "$run_dir"
    if ! orvi_build "${programs[@]}" > "$run_dir/build.log" 2>&1; then
      cat "$run_dir/build.log" >&2
      echo "The build failed; its output is in $run_dir/build.log." >&2
      exit 1
    fi
  else
    orvi_build "${programs[@]}"
  fi
  # Two stand-in stations, each on a loopback address of its own, announce
  # themselves to the manager on the discovery port as stations on a network do.
  # The stand-ins write what they are asked into build/run/*.log, not into this
  # terminal.
  mkdir -p "$run_dir"
  stop_peers() {
    if [ ${#peers[@]} -gt 0 ]; then
      kill "${peers[@]}" 2>/dev/null || true
      wait "${peers[@]}" 2>/dev/null || true
    fi
    scripts/db.sh stop "$db_dir" >/dev/null 2>&1 || true
  }
  trap stop_peers EXIT
  # A private central database with a demo station: the administration panel
  # signs in as demoadmin / demo12345 on "JUX Labs Global Server". What the
  # manager changed in it is kept from run to run in $db_dir/data; removing that
  # folder starts from the demo station again.
  export ORVI_COMMON_DATA="$PWD/$run_dir/common"
  scripts/db.sh demo "$db_dir" > "$run_dir/database.log"
  # The account service: the web stand-in deletes users in that database as the
  # service does, and answers the alerts and the other web forms. It takes a free
  # port and names it in its log.
  # It is the update host too: scripts/demo-update.sh says what it serves.
  scripts/demo-update.sh "$run_dir"
  # Two processing profiles for the channel rows, when the profile file holds none:
  # the manager makes its first profile only on the tuning screen, which opens for
  # a channel started with a profile.
  scripts/demo-profiles.sh "$ORVI_COMMON_DATA/JUXLabs/ORVIManager/CustomProfiles.jux"
  build/tools/web/orvi-web-standin --port 0 --dir "$run_dir/web" \
    --database "$db_dir/account-service.conf" > "$run_dir/web.log" 2>&1 &
  peers+=($!)
  web_url=
  for _ in $(seq 100); do
    web_url=$(sed -n 's/^Serving .* at \(http:[^ ]*\)$/\1/p' "$run_dir/web.log")
    [ -n "$web_url" ] && break
    kill -0 "${peers[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$web_url" ]; then
    cat "$run_dir/web.log" >&2
    echo "The stand-in account service could not start." >&2
    exit 1
  fi
  (
    umask 077
    cat "$db_dir/orvi-database.conf" - > "$run_dir/manager.conf" <<EOF
[Web]
GlobalAccountHost=$web_url
NorthAmericaAccountHost=$web_url
AlertHost=$web_url
UpdateHost=$web_url
ServiceHost=$web_url
[Update]
ServiceProgram=$PWD/$run_dir/installed/ORVIService.exe
EOF
  )
  export ORVI_CONFIG="$PWD/$run_dir/manager.conf"
  build/tools/station/orvi-station-standin --address 127.0.0.2 --instances 2 --demo > "$run_dir/station-2.log" 2>&1 &
  peers+=($!)
  build/tools/station/orvi-station-standin --address 127.0.0.3 --instances 1 > "$run_dir/station-3.log" 2>&1 &
  peers+=($!)
  # "Config" finds the console as ORVIProGUI on the search path.
  export PATH="$PWD/build/console:$PATH"
  # A session without a runtime folder (a plain terminal, xvfb-run) gets one of
  # its own rather than a warning from every program started here.
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$PWD/$run_dir/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  fi
  echo "Stand-in stations on 127.0.0.2 and 127.0.0.3 and the account service at $web_url; their logs are in $run_dir/."
  echo "Admin Panel: demoadmin / demo12345 on \"JUX Labs Global Server\"."
  echo "The manager's trace: $ORVI_COMMON_DATA/JUXLabs/ORVIManager/ORVIManager.log"
  # The manager reads its help pages and its warning sound (Images/beep.wav) from
  # its working folder: it runs in its own folder, where the build puts them.
  manager=("$manager_program")
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    manager=(xvfb-run -a "${manager[@]}")
  fi
  (cd build/manager && "${manager[@]}")
  exit 0
fi

orvi_install_missing

instance=1
port=$((36874 + instance))
web_port=$((port + 1000))
run_dir=build/run
engine_bin=build/tools/engine/orvi-engine-standin
web_bin=build/tools/web/orvi-web-standin

# The maker's web service: the update check finds the installed version, the
# login page's account requests are answered. The console reads its hosts from a
# configuration of this run, not from the user's own. The stand-ins write what
# they are asked into build/run/*.log, not into this terminal. The demo station
# keeps what the console told it (Options, contacts) in build/run/ from run to run;
# a call placed rings for a moment before the callee takes it, as a real one does.
start_standins() {
  mkdir -p "$run_dir/web/ORVIUpgrade"
  "$engine_bin" --demo --address 127.0.0.1 --port "$port" --state "$run_dir/engine-state.json" \
    --ring 2500 > "$run_dir/engine.log" &
  standin=$!
  "$web_bin" --port "$web_port" --dir "$run_dir/web" > "$run_dir/web.log" &
  web=$!
}
stop_standins() {
  [ -n "${standin:-}" ] || return 0
  kill "$standin" "$web" 2>/dev/null || true
  wait "$standin" "$web" 2>/dev/null || true
  standin= web=
}
trap stop_standins EXIT
stamp() { stat -c %Y "$engine_bin" "$web_bin" 2>/dev/null || true; }

# The stand-ins of the last build start while this one is checked; they are
# started again only when the build renews them.
before=$(stamp)
[ -n "$before" ] && start_standins

# Only the programs this script starts (./test.sh builds the rest). Once build/
# exists, the compiler's output is shown only when the build fails.
programs=(ORVIProfessional orvi-engine-standin orvi-web-standin)
if [ -f build/build.ninja ]; then
  mkdir -p "$run_dir"
  if ! orvi_build "${programs[@]}" > "$run_dir/build.log" 2>&1; then
    cat "$run_dir/build.log" >&2
    echo "The build failed; its output is in $run_dir/build.log." >&2
    exit 1
  fi
else
  orvi_build "${programs[@]}"
fi
if [ -z "$before" ] || [ "$(stamp)" != "$before" ]; then
  stop_standins
  start_standins
fi

scripts/demo-update.sh "$run_dir"
cat > "$run_dir/orvi.conf" <<EOF
[Web]
UpdateHost=http://127.0.0.1:$web_port
ServiceHost=http://127.0.0.1:$web_port
EOF
export ORVI_CONFIG="$PWD/$run_dir/orvi.conf"

# The console asks the engine for its interfaces as it starts: wait until the
# stand-in listens.
for _ in $(seq 100); do
  kill -0 "$standin" 2>/dev/null || { echo "The stand-in engine could not start on port $port." >&2; exit 1; }
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.05
done

# The console reads pictures of its own (Images/) from its working folder: it runs
# in its own folder, where the build puts them.
console=("$PWD/build/console/ORVIProfessional" -i "$instance" -ip 127.0.0.1 -port "$port" -status Offline)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  console=(xvfb-run -a "${console[@]}")
fi
(cd build/console && "${console[@]}")
