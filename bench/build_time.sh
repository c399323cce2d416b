#!/usr/bin/env bash
# A clean ./test (build with sanitizers, every suite, then every test) of two commits, side by side
# on this machine, packages already installed: each commit is cloned fresh and its own ./test run
# from nothing, in turn, ROUNDS times. Prints wall and CPU seconds of each run, since shared
# machines make wall time noisy.
# Usage: bench/build_time.sh BEFORE_COMMIT AFTER_COMMIT [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
before=$1 after=$2 rounds=${3:-1}
"$root/scripts/install-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clean_test() {  # commit label
  local tree="$work/$2"
  rm -rf "$tree" && git clone -q "$root" "$tree" && git -C "$tree" checkout -q "$1"
  local start end times user sys
  start=$(date +%s.%N)
  /usr/bin/time -o "$work/time" -f "%U %S" "$tree/test" >"$work/$2.log" 2>&1 || echo "$2: ./test failed, see $work/$2.log"
  times=$(tail -1 "$work/time")
  end=$(date +%s.%N)
  read -r user sys <<<"$times"
  printf '%-7s wall %7.1f s   cpu %7.1f s\n' "$2" "$(echo "$end - $start" | bc)" "$(echo "$user + $sys" | bc)"
}

for ((i = 1; i <= rounds; i++)); do
  clean_test "$before" before
  clean_test "$after" after
done
