#!/usr/bin/env bash
# practice.sh <program> [args...]: runs the program against the practice
# server of tests/server/ on a free loopback port, when that server offers a
# lobby to play in (its --lobby mode); otherwise it simply starts the program.
# The server's address reaches the program as DICEBROOK_PRACTICE_SERVER
# (127.0.0.1:<port>); the server ends with the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ]; then
  echo "usage: $0 <program> [args...]" >&2
  exit 2
fi
program=$1
shift
python=/usr/bin/python3
[ -x "$python" ] || python=python3
server="$top/tests/server/practice_server.py"

if [ -f "$server" ] && "$python" "$server" --help 2>/dev/null | grep -q -- "--lobby"; then
  out=$(mktemp)
  trap 'rm -f "$out"' EXIT
  # The server's standard input stays open while the program runs; it ends
  # when that input closes.
  exec 3> >(exec "$python" "$server" --lobby >"$out")
  port=""
  for _ in $(seq 100); do
    port=$(head -n 1 "$out" | "$python" -c 'import json,sys
try: print(json.load(sys.stdin)["port"])
except Exception: pass' 2>/dev/null || true)
    [ -n "$port" ] && break
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "practice.sh: the practice server did not start" >&2
    exit 1
  fi
  status=0
  DICEBROOK_PRACTICE_SERVER="127.0.0.1:$port" "$program" "$@" || status=$?
  exec 3>&-
  exit $status
fi
exec "$program" "$@"
