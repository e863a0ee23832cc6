#!/usr/bin/env bash
# build.sh <build-dir> [cmake options...]: configures (once) and builds, with
# JOBS jobs (all cores by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}"
