#!/usr/bin/env bash
# The lobby after a login against the practice server on loopback, set up as
# bench/startup.sh sets up the program, over several runs (minimum and
# median of each figure):
#   - a small world: from the first paint to the lobby filled and drawn;
#   - a world of PLAYERS players and MATCHES live matches: from the login to
#     the lists filled and drawn (the "Ask:", "See:" and "Match:" blocks),
#     the resident memory above the program idle at the login page, one
#     deferred refresh of the player list for each header section and
#     direction (the slowest of them), and the longest the event loop is
#     blocked by a flood of 20,000 "Add:" and "State:" messages.
#   bench/lobby.sh [build-dir] [runs] [players,matches]   (build, 5, 5000,500)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-5}
world=${3:-5000,500}
probe=$build/bench/lobby_probe
[ -x "$probe" ] || { echo "no $probe: build the target lobby_probe first" >&2; exit 1; }

tmp=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
. "$top/bench/program_folders.sh"

# Starts the practice server with the given options; sets $port.
start_server() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  python3 "$top/tests/server/practice_server.py" --model --no-stdin-watch --max-seconds 900 "$@" \
    </dev/null >"$tmp/port" &
  server_pid=$!
  port=
  for ((w = 0; w < 300 && ${#port} == 0; w++)); do
    sleep 0.1
    port=$(grep -o '"game": [0-9]*}' "$tmp/port" | tr -dc 0-9 || true)
  done
  [ -n "$port" ] || { echo "the practice server did not start" >&2; exit 1; }
  export DICEBROOK_PRACTICE_SERVER=127.0.0.1:$port
}

# Runs the probe; prints its marks as "key value" lines into $tmp/run.
run_probe() {
  DICEBROOK_PROBE_WORLD=$1 timeout 600 ${BENCH_WRAP:-} "$probe" >"$tmp/run" 2>/dev/null || true
  [ -z "${BENCH_LOG:-}" ] || cat "$tmp/run" >>"$BENCH_LOG"  # every mark, when asked
  grep -q '^lobby-drawn ' "$tmp/run" || { echo "no lobby reached:" >&2; cat "$tmp/run" >&2; exit 1; }
}
val() { awk -v k="$1" '$1 == k {print $2}' "$tmp/run"; }
# min and median of the numbers in a file, divided by $2, with $3 decimals
stats() { sort -n "$1" | awk -v d="$2" -v p="$3" '{v[NR] = $1 / d} END {
  printf "min %." p "f, median %." p "f", v[1], v[int((NR + 1) / 2)]}'; }

start_server
for ((i = 0; i < runs; i++)); do
  run_probe 1,0
  echo $(( $(val lobby-drawn) - $(val first-paint) )) >>"$tmp/after-paint"
done
echo "lobby shown after a login, beyond the first paint: $(stats "$tmp/after-paint" 1e6 1) ms over $runs runs"

start_server --crowd "$world"
for ((i = 0; i < runs; i++)); do
  run_probe "$world"
  grep -q '^flood-done ' "$tmp/run" || { echo "no flood end:" >&2; cat "$tmp/run" >&2; exit 1; }
  echo $(( $(val lobby-drawn) - $(val login-click) )) >>"$tmp/burst"
  echo $(( $(val rss-world-kb) - $(val rss-idle-kb) )) >>"$tmp/rss"
  awk '$1 ~ /^refresh/ {print $2}' "$tmp/run" | sort -n | tail -1 >>"$tmp/refresh"
  val flood-longest-block >>"$tmp/block"
  echo $(( $(val flood-done) - $(val flood-asked) )) >>"$tmp/flood"
done
echo "world of $world (players,matches), $runs runs:"
echo "  login to the lists filled and drawn: $(stats "$tmp/burst" 1e6 0) ms"
echo "  resident memory above the idle program: $(stats "$tmp/rss" 1024 1) MB"
echo "  slowest deferred refresh of the player list (12 sorts): $(stats "$tmp/refresh" 1e6 1) ms"
echo "  longest event-loop block in a flood of 20,000 messages: $(stats "$tmp/block" 1e6 1) ms" \
  "(whole flood $(stats "$tmp/flood" 1e6 0) ms)"
