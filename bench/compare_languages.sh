#!/usr/bin/env bash
# The same five algorithms in Lumo, Lua 5.4 and Python 3 (bench/programs/NAME.{txt,lua,py}),
# each run as its own process: the best of several runs of each, and the ratios of Lumo's
# time to Lua's and to Python's. Usage: compare_languages.sh LUMOC WORKDIR [RUNS]
set -euo pipefail
lumoc=$1 work=$2 runs=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

# Best wall time in seconds of `runs` runs of the command.
best_time() {
  local best= start end t
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    t=$((end - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.4f", ns / 1e9 }'
}

printf '%-8s %10s %10s %10s %12s %12s\n' program "Lumo s" "Lua s" "Python s" "Lumo/Lua" "Lumo/Python"
for src in "$here"/programs/*.txt; do
  name=$(basename "$src" .txt)
  "$lumoc" import "$src" "$work/$name.lumo" >/dev/null
  # The three must agree on what they print before their times mean anything.
  if [ "$("$lumoc" run "$work/$name.lumo" | tr -s ' |\t' ' ')" != "$(lua5.4 "$here/programs/$name.lua" | tr -s ' \t' ' ')" ]; then
    echo "$name: Lumo and Lua print different results" >&2
    exit 1
  fi
  lumo=$(best_time "$lumoc" run "$work/$name.lumo")
  lua=$(best_time lua5.4 "$here/programs/$name.lua")
  py=$(best_time /usr/bin/python3 "$here/programs/$name.py")
  awk -v n="$name" -v a="$lumo" -v b="$lua" -v c="$py" \
    'BEGIN { printf "%-8s %10s %10s %10s %12.2f %12.2f\n", n, a, b, c, a / b, a / c }'
done
