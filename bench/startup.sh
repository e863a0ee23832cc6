#!/usr/bin/env bash
# Start-up time: from the process start to the board window's first paint,
# headless, in a program folder holding the built data files and a data
# folder named by the WIN.INI entry. Prints the median over the runs and,
# for the median run, the time each stage ended at.
#   bench/startup.sh [build-dir] [runs]      (defaults: build, 10)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-10}
probe=$build/bench/startup_probe
[ -x "$probe" ] || { echo "no $probe: build the target startup_probe first" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$top/bench/program_folders.sh"

for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  out=$(timeout 60 "$probe" 2>/dev/null || true)
  paint=$(awk '$1 == "first-paint" {print $2}' <<<"$out")
  [ -n "$paint" ] || { echo "run $i: no first paint" >&2; echo "$out" >&2; exit 1; }
  echo "$(( (paint - start) / 1000 )) $start $(tr '\n' ' ' <<<"$out")"
done | sort -n >"$tmp/runs"

median=$(awk -v n="$runs" 'NR == int((n + 1) / 2)' "$tmp/runs")
echo "start-up to first paint: median $(awk '{printf "%.1f", $1 / 1000}' <<<"$median") ms over $runs runs" \
  "(fastest $(awk 'NR == 1 {printf "%.1f", $1 / 1000}' "$tmp/runs") ms, slowest $(awk 'END {printf "%.1f", $1 / 1000}' "$tmp/runs") ms)"
echo "stages of the median run (ms from the process start):"
awk '{start = $2; for (i = 3; i < NF; i += 2)
  if ($i == "window") printf "  (the window painted first: %s)\n", $(i + 1);
  else printf "  %-14s %8.1f\n", $i, ($(i + 1) - start) / 1e6}' <<<"$median"
