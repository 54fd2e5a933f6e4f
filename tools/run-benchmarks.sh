#!/usr/bin/env bash
# Runs every benchmark program of a build tree and the service scenarios.
set -euo pipefail
build=${1:-build}
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_out="$build/$(basename "$b").json" --benchmark_out_format=json
done
for s in bench/*/scenario_*.py; do
  [ -f "$s" ] || continue
  echo "== $(basename "$s")"
  /usr/bin/python3 "$s" "$build"
done
