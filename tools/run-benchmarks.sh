#!/usr/bin/env bash
# Runs every benchmark program of a build tree, the service scenarios and the
# page scenario; each scenario starts its services in a network namespace of
# its own where one is allowed, so a running program does not stand in its way.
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
  tools/in-private-network /usr/bin/python3 "$s" "$build"
done
for s in bench/*/scenario_*.js; do
  [ -f "$s" ] || continue
  echo "== $(basename "$s")"
  tools/in-private-network node "$s" "$build"
done
