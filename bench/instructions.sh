#!/usr/bin/env bash
# instructions.sh [build-dir]: the instructions of a legal play and of a
# position evaluation, counted by callgrind over one iteration of each
# bench_moves benchmark. Unlike wall-clock figures, the counts do not move
# with the load of a shared machine, so they compare two versions.
set -euo pipefail
bench=${1:-build}/bench/bench_moves
for name in GenerateNonDoublets GenerateDoublets GenerateNonDoubletsKeepDuplicates GenerateDoubletsKeepDuplicates \
            EvaluateBoard; do
  log=$(mktemp)
  json=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$log" \
           --toggle-collect="*BM_$name(*" "$bench" --benchmark_filter="BM_$name\$" \
           --benchmark_min_time=0.000001 --benchmark_format=json 2>/dev/null)
  collected=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$log")
  rm -f "$log"
  python3 -c '
import json, sys
name, collected = sys.argv[1], int(sys.argv[2])
run = [b for b in json.loads(sys.stdin.read())["benchmarks"] if b.get("run_type") == "iteration"][0]
per, unit = (run["plays"], "a play") if "plays" in run else (run["evals"], "an evaluation")
print(f"{name:36s} {collected / per:8.1f} instructions {unit}")  # the counters total every iteration
' "$name" "$collected" <<<"$json"
done
