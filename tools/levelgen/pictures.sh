#!/usr/bin/env bash
# Draws each campaign level with the game's own renderer under Xvfb, at 1280x720:
#   assets/UI/LoadingScreens/LevelN.png  its loading picture: the level as it opens, without the
#                                        interface (no crosshair, buttons or objective line)
#   docs/levels/LevelN.png               the level in play, the bot shooting, with the interface
# Usage: tools/levelgen/pictures.sh [QUIVER_BINARY]
# Without a binary the release build is brought up to date first (cmake --preset release). The
# levels are drawn four at a time (QUIVER_JOBS sets how many); every run has a fixed step and
# seed, so the same levels give the same pictures.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${QUIVER_JOBS:-4}
if [ $# -ge 1 ]; then
  quiver=$1
else
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" >/dev/null
  quiver=build/release/bin/quiver
fi
command -v xvfb-run >/dev/null || { echo "pictures.sh: xvfb-run is missing (scripts/setup installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p assets/UI/LoadingScreens docs/levels

# The frame of each level's picture in play (0.02 s a frame): a moment with enemies in view and
# the bot drawing on one.
play_frames() {
  case "$1" in
  1) echo 600 ;;
  3) echo 500 ;;
  9) echo 120 ;; # before the first barrel goes up, the camp beside it
  *) echo 400 ;;
  esac
}

draw() {
  local n=$1 quiver=$2 work=$3 frames=$4
  # Each level starts its search for a free display at its own number: parallel runs never race
  # for the same one.
  local run=(xvfb-run -a -n $((180 + n)) -s "-screen 0 1280x720x24" "$quiver" --log-level off --window 1280x720
    --scene "Level$n" --fixed-dt 0.02 --seed 1)
  "${run[@]}" --data-dir "$work/a$n" --no-interface --frames 30 \
    --screenshot "assets/UI/LoadingScreens/Level$n.png" >"$work/a$n.log" 2>&1 ||
    { echo "Level$n: the loading picture failed:" >&2; tail -n 5 "$work/a$n.log" >&2; return 1; }
  "${run[@]}" --data-dir "$work/b$n" --autoplay --frames "$frames" \
    --screenshot "docs/levels/Level$n.png" >"$work/b$n.log" 2>&1 ||
    { echo "Level$n: the picture in play failed:" >&2; tail -n 5 "$work/b$n.log" >&2; return 1; }
  echo "Level$n drawn"
}
export -f draw

levels=$(ls assets/scenes/Level*.json | sed -E 's/.*Level([0-9]+)\.json/\1/' | sort -n)
for n in $levels; do echo "$n $(play_frames "$n")"; done |
  xargs -P "$jobs" -L 1 bash -c 'draw "$0" "'"$quiver"'" "'"$work"'" "$1"'
