#!/usr/bin/env bash
# practice.sh <program> [args...]: runs the program against the practice
# server of tests/server/ (its game service, --model) on a free loopback
# port. The server's address reaches the program as DICEBROOK_PRACTICE_SERVER
# (127.0.0.1:<port>); the server ends with the program.
# Without arguments the program starts with a ready practice account: a
# settings folder of its own (unless DICEBROOK_WININI names one) and the
# nickname "Guest" with the password "practice" in the lobby's fields, so
# that "Connexion" leads to the lobby. The practice server takes any
# nickname and password.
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

if [ -f "$server" ] && "$python" "$server" --help 2>/dev/null | grep -q -- "--model"; then
  out=$(mktemp)
  scratch=""
  trap 'rm -f "$out"; [ -n "$scratch" ] && rm -rf "$scratch"' EXIT
  if [ $# -eq 0 ]; then
    if [ -z "${DICEBROOK_WININI:-}" ]; then
      scratch=$(mktemp -d)
      mkdir -p "$scratch/data/DATA"
      printf '[Lumo Sun-Deck]\r\nDicebrook=3.1,%s/\r\n' "$scratch/data" >"$scratch/win.ini"
      printf '[Net]\r\nLogin=Guest\r\n[Display]\r\nLangage=1\r\n' >"$scratch/data/QUILLM.INI"
      export DICEBROOK_WININI="$scratch/win.ini"
    fi
    set -- /NETSTART Guest practice 0
  fi
  # The server's standard input stays open while the program runs; it ends
  # when that input closes.
  exec 3> >(exec "$python" "$server" --model --resident Marin --resident Ondine --max-seconds 86400 >"$out")
  port=""
  for _ in $(seq 100); do
    port=$(head -n 1 "$out" | "$python" -c 'import json,sys
try: print(json.load(sys.stdin)["game"])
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
