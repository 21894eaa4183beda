#!/usr/bin/env bash
# Plays the two reference players on fresh saves and writes their reports with plots:
#   tools/balance/run.sh [BISTRO] [OUT] [SECONDS]
# BISTRO defaults to build/release/bistro, OUT to docs/balance, SECONDS to three days. The plots
# need Debian's python3-matplotlib, for the system's Python (PYTHON, default /usr/bin/python3).
#   OUT/greedy      a player who never leaves;
#   OUT/check-in-10 a player who looks in for a minute every ten minutes, away in between.
set -euo pipefail
cd "$(dirname "$0")/../.."
bistro=${1:-build/release/bistro}
out=${2:-docs/balance}
seconds=${3:-259200}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

play() {
  local name=$1
  shift
  rm -rf "${out:?}/$name"
  mkdir -p "$out/$name"
  "$bistro" --headless --autoplay --seconds "$seconds" --store "$scratch/$name.db" --report "$out/$name" "$@" \
    2>/dev/null >"$out/$name/summary.txt" || { echo "the $name run failed" >&2; return 1; }
  "${PYTHON:-/usr/bin/python3}" tools/balance/plot.py "$out/$name" --title "$name"
}

play greedy
play check-in-10 --check-in 10
