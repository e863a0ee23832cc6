#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program against the local
# practice server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
"$top/tools/build.sh" "$top/build"
if [ ! -x "$top/build/bin/dicebrook" ]; then
  echo "The program's window is not built yet; running the tests of what exists."
  exec ctest --test-dir "$top/build" --output-on-failure -j"$(nproc)"
fi
exec "$top/tools/practice.sh" "$top/build/bin/dicebrook" "$@"
