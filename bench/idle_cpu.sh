#!/usr/bin/env bash
# CPU time the game takes in a window, over 10 s, on the still home screen, in play (level 1,
# its clock running, nothing selected) and in play with a tile selected (its pulse), with each
# renderer: a private Xvfb display, SDL's dummy audio driver. Prints one line per case as a
# share of one core (user + system time of the process). The share of the view drawn a frame
# and the time of such a frame beside a full one are in the benchmarks (BM_PlayFrame*).
#   bench/idle_cpu.sh [path/to/tessit] [seconds]
set -euo pipefail
bin=${1:-build/release/tessit}
seconds=${2:-10}
command -v Xvfb >/dev/null || { echo "idle_cpu: Xvfb is missing (apt-get install xvfb)"; exit 1; }
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

printf 'wait 1000000\n' >"$work/home.txt"
printf 'wait 2\ntap StartGameScript/StartPlayGame\nwait 45\ntap SelectLevelScript/1\nwait 1000000\n' \
  >"$work/play.txt"
printf 'wait 2\ntap StartGameScript/StartPlayGame\nwait 45\ntap SelectLevelScript/1\nwait 300\npress 1 1\nwait 1000000\n' \
  >"$work/select.txt"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {  # renderer screen settle-seconds
  rm -f "$work/prefs"
  DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" --renderer "$1" --prefs "$work/prefs" \
    --script "$work/$2.txt" >"$work/log" 2>&1 &
  local pid=$!
  sleep "$3"
  local before
  before=$(ticks "$pid")
  sleep "$seconds"
  local after
  after=$(ticks "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v d=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v r="$1" -v w="$2" \
    'BEGIN { printf "idle_cpu %-8s %-6s %6.2f %% of one core over %d s\n", r, w, 100 * d / hz / s, s }'
  grep -h "renderer" "$work/log" || true
}

for renderer in software gl; do
  measure "$renderer" home 3
  measure "$renderer" play 10
  measure "$renderer" select 10
done
