#!/usr/bin/env bash
# Draws each campaign level with the game's own renderer under Xvfb: its loading picture
# (assets/UI/LoadingScreens/LevelN.png, the level as it opens) and a picture of it in play with the
# bot shooting (docs/levels/LevelN.png). Usage: tools/levelgen/pictures.sh [QUIVER_BINARY]
set -euo pipefail
cd "$(dirname "$0")/../.."
quiver=${1:-build/release/bin/quiver}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p assets/UI/LoadingScreens docs/levels
for n in $(seq 1 12); do
  xvfb-run -a -s "-screen 0 1280x720x24" "$quiver" --data-dir "$work/a$n" --log-level off --window 1280x720 \
    --scene "Level$n" --frames 30 --screenshot "assets/UI/LoadingScreens/Level$n.png" >/dev/null
  xvfb-run -a -s "-screen 0 1280x720x24" "$quiver" --data-dir "$work/b$n" --log-level off --window 1280x720 \
    --scene "Level$n" --autoplay --fixed-dt 0.02 --seed 1 --frames 400 --screenshot "docs/levels/Level$n.png" >/dev/null
done
