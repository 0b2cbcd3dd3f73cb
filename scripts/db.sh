#!/usr/bin/env bash
# A private MariaDB server standing in for the central database: its data, socket,
# log and TLS files all live in one folder, it listens on a free loopback port and
# runs as the current user; no system service is touched.
#
#   scripts/db.sh start DIR     start it afresh with the two accounts (tests make their own databases)
#   scripts/db.sh demo DIR      start it with the database "kamailio" and a demo station; what
#                               an earlier demo run changed there is kept (remove DIR/data to
#                               start from the demo station again)
#   scripts/db.sh restart DIR   stop it and start it again on the same port and data
#   scripts/db.sh stop DIR      stop it
#
# "start" and "demo" write DIR/connection.ini (owner-only): port, socket, TLS folder
# and the two accounts: the manager's database user (PELTARDBROUser) and an
# administrator account for setting up and checking tables. Their passwords are
# drawn afresh at every start. "demo" also writes DIR/orvi-database.conf, the
# manager's settings for this server, DIR/account-service.conf, the account the
# web stand-in deletes users with, and the TLS folder into the registry under
# $ORVI_COMMON_DATA (DIR/common when unset). A demo database made from other
# schema or demo files than the present ones is made afresh.
set -euo pipefail

cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|demo|restart|stop DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
me=$(id -un)
data=$dir/data
template=$dir/template
tls=$dir/tls
sock=$dir/mysqld.sock
pidfile=$dir/mysqld.pid
conn=$dir/connection.ini
# Present once the demo database is whole; it names the files it was made from.
demo_mark=$dir/demo-loaded

server_options=(
  --no-defaults --skip-name-resolve
  --innodb-buffer-pool-size=32M --innodb-log-file-size=4M
  --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0
)

root_sql() {
  mariadb --no-defaults --socket="$sock" -u"$me" "$@"
}

# Whether the process $1 is the server of this folder, never another one that
# took the number.
is_server() {
  [ -n "$1" ] && [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' < "/proc/$1/cmdline" | grep -q -- "--datadir=$data "
}

running_pid() {
  [ -f "$pidfile" ] || return 1
  local pid
  pid=$(cat "$pidfile" 2>/dev/null) || return 1
  is_server "$pid" || return 1
  echo "$pid"
}

stop_server() {
  local pid
  pid=$(running_pid) || { rm -f "$pidfile"; return 0; }
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 300); do
    [ -d "/proc/$pid" ] || break
    sleep 0.1
  done
  if is_server "$pid"; then
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$pidfile" "$sock"
}

make_template() {
  [ -d "$template/mysql" ] && return 0
  rm -rf "$template" "$template.new"
  local as_user=()
  [ "$(id -u)" -eq 0 ] && as_user=(--user="$me")
  # --force: the installer would otherwise insist on resolving the host name,
  # which a minimal system without /etc/hosts cannot; a server that only ever
  # listens on 127.0.0.1 and its own socket needs no name.
  if ! mariadb-install-db --force "${server_options[@]}" "${as_user[@]}" --datadir="$template.new" \
      --auth-root-authentication-method=socket --auth-root-socket-user="$me" --skip-test-db \
      > "$dir/install.log" 2>&1; then
    echo "mariadb-install-db failed; see $dir/install.log" >&2
    exit 1
  fi
  mv "$template.new" "$template"
}

make_tls() {
  # Made once per folder, again when they are about to run out.
  if [ -f "$tls/client-key.pem" ] \
     && openssl x509 -checkend 86400 -noout -in "$tls/server-cert.pem" > /dev/null 2>&1 \
     && openssl x509 -checkend 86400 -noout -in "$tls/client-cert.pem" > /dev/null 2>&1; then
    return 0
  fi
  rm -rf "$tls" && mkdir -p "$tls"
  (
    cd "$tls"
    umask 077
    openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=ORVI private CA" \
      -keyout ca-key.pem -out ca.pem 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server-key.pem -out server.csr 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > server.ext
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 30 \
      -extfile server.ext -out server-cert.pem 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -subj "/CN=ORVI manager" -keyout client-key.pem -out client.csr 2>/dev/null
    openssl x509 -req -in client.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 30 \
      -out client-cert.pem 2>/dev/null
    rm -f server.csr client.csr server.ext
    chmod 644 ca.pem server-cert.pem client-cert.pem
  )
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Starts mariadbd on the given port; false when it did not come up (e.g. the port
# was taken in the meantime).
launch() {
  local port=$1
  rm -f "$sock" "$pidfile"
  : > "$dir/error.log"
  setsid mariadbd "${server_options[@]}" --datadir="$data" --socket="$sock" --port="$port" \
    --bind-address=127.0.0.1 --pid-file="$pidfile" --log-error="$dir/error.log" \
    --tmpdir="$dir" --user="$me" --character-set-server=latin1 --collation-server=latin1_swedish_ci \
    --ssl-ca="$tls/ca.pem" --ssl-cert="$tls/server-cert.pem" --ssl-key="$tls/server-key.pem" \
    < /dev/null >> "$dir/error.log" 2>&1 &
  local pid=$!
  for _ in $(seq 600); do
    if ! kill -0 "$pid" 2>/dev/null; then
      return 1
    fi
    if root_sql -e "SELECT 1" > /dev/null 2>&1; then
      echo "$port" > "$dir/port"
      return 0
    fi
    sleep 0.1
  done
  if is_server "$pid"; then
    kill "$pid" 2>/dev/null || true
  fi
  return 1
}

start_fresh() {
  stop_server
  make_template
  make_tls
  rm -rf "$data" "$demo_mark"
  cp -a "$template" "$data"
  launch_on_free_port
}

# The data folder as it stands, on a free port (the files naming the port are
# written again).
start_kept() {
  stop_server
  make_tls
  launch_on_free_port
}

launch_on_free_port() {
  local port tries=0
  while :; do
    tries=$((tries + 1))
    # Above the kernel's range for outgoing connections (32768 to 60999) and clear
    # of the ports the tests reserve for their stand-ins (20000 to 31999), which
    # they bind only later: a server started beside a running test (a demo run,
    # the demo database's own test) takes none of them.
    port=$((61000 + RANDOM % 4500))
    port_free "$port" || continue
    launch "$port" && break
    if [ "$tries" -ge 10 ]; then
      echo "mariadbd did not start; see $dir/error.log" >&2
      exit 1
    fi
  done
}

secret() {
  head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24
}

# "create" makes the two accounts; "renew" gives the accounts of kept data new
# passwords.
accounts() {
  local manager_pw admin_pw
  manager_pw=$(secret)
  admin_pw=$(secret)
  if [ "$1" = renew ]; then
    root_sql <<EOF
ALTER USER 'PELTARDBROUser'@'%' IDENTIFIED BY '$manager_pw';
ALTER USER 'orvi_admin'@'%' IDENTIFIED BY '$admin_pw';
EOF
  else
    # The manager's user reaches every database whose name begins with "kamailio";
    # the tests make one of their own for each case.
    root_sql <<EOF
CREATE USER 'PELTARDBROUser'@'%' IDENTIFIED BY '$manager_pw';
GRANT SELECT, INSERT, UPDATE, CREATE, DROP ON \`kamailio%\`.* TO 'PELTARDBROUser'@'%';
CREATE USER 'orvi_admin'@'%' IDENTIFIED BY '$admin_pw';
GRANT ALL PRIVILEGES ON *.* TO 'orvi_admin'@'%' WITH GRANT OPTION;
EOF
  fi
  (
    umask 077
    cat > "$conn" <<EOF
[server]
port=$(cat "$dir/port")
socket=$sock
tls=$tls
[manager]
user=PELTARDBROUser
password=$manager_pw
[admin]
user=orvi_admin
password=$admin_pw
EOF
  )
}

conn_value() {
  sed -n "/^\[$1\]/,/^\[/s/^$2=//p" "$conn" | head -n 1
}

# What the demo database is made from: a change of these files makes it afresh.
demo_sources() {
  cat "$here/db/schema.sql" "$here/db/demo.sql" | sha256sum | cut -d' ' -f1
}

load_demo() {
  root_sql -e "CREATE DATABASE kamailio DEFAULT CHARACTER SET latin1"
  root_sql kamailio < "$here/db/schema.sql"
  root_sql kamailio < "$here/db/demo.sql"
}

# The settings files of the demo for this start: the port and passwords change
# at every start. "create" makes the account service's account, "renew" gives
# it a new password.
demo_settings() {
  local port password common
  port=$(conn_value server port)
  password=$(conn_value manager password)
  (
    umask 077
    cat > "$dir/orvi-database.conf" <<EOF
[Database]
Name=kamailio
User=PELTARDBROUser
Password=$password
GlobalHost=127.0.0.1
GlobalPort=$port
NorthAmericaHost=127.0.0.1
NorthAmericaPort=$port
EOF
  )
  # The account service (the web stand-in) deletes users with an account of its
  # own, which may delete rows and drop the users' phonebook tables.
  local service_pw
  service_pw=$(secret)
  if [ "$1" = renew ]; then
    root_sql -e "ALTER USER 'ORVIAccountService'@'%' IDENTIFIED BY '$service_pw'"
  else
    root_sql <<EOF2
CREATE USER 'ORVIAccountService'@'%' IDENTIFIED BY '$service_pw';
GRANT SELECT, DELETE, DROP ON kamailio.* TO 'ORVIAccountService'@'%';
EOF2
  fi
  (
    umask 077
    cat > "$dir/account-service.conf" <<EOF2
[Database]
Host=127.0.0.1
Port=$port
Name=kamailio
User=ORVIAccountService
Password=$service_pw
EOF2
  )
  # The manager finds the TLS files of the global server through the registry.
  common=${ORVI_COMMON_DATA:-$dir/common}
  mkdir -p "$common/ORVI/Registry"
  local reg=$common/ORVI/Registry/HKEY_LOCAL_MACHINE.ini
  if [ -f "$reg" ] && grep -q '^ORVIServer\\appLocation=' "$reg"; then
    sed -i "s|^ORVIServer\\\\appLocation=.*|ORVIServer\\\\appLocation=$tls|" "$reg"
  else
    printf '[SOFTWARE]\nORVIServer\\appLocation=%s\n' "$tls" >> "$reg"
  fi
}

case "$cmd" in
  start)
    start_fresh
    accounts create
    ;;
  demo)
    if [ -d "$data/kamailio" ] && [ "$(cat "$demo_mark" 2>/dev/null)" = "$(demo_sources)" ]; then
      start_kept
      accounts renew
      demo_settings renew
    else
      start_fresh
      accounts create
      load_demo
      demo_settings create
      demo_sources > "$demo_mark"
    fi
    ;;
  restart)
    port=$(cat "$dir/port")
    stop_server
    launch "$port" || { echo "mariadbd did not start again; see $dir/error.log" >&2; exit 1; }
    ;;
  stop)
    stop_server
    ;;
  *)
    echo "usage: $0 start|demo|restart|stop DIR" >&2
    exit 2
    ;;
esac
