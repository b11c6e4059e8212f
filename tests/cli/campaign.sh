#!/usr/bin/env bash
# The campaign as the bot plays it, headless at a fixed step and seed: a recorded bot run replays
# to the same summary, the bot wins a level and standing still loses one.
# Usage: campaign.sh CHECK QUIVER_BINARY. Every run has a data directory of its own.
set -uo pipefail
check=$1
quiver=$2
case "$quiver" in /*) ;; *) quiver="$(pwd)/$quiver" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"

fail() {
  echo "FAIL ($check): $*" >&2
  exit 1
}
# summary NAME ARGS...: runs a level and keeps its summary line in $work/NAME.
summary() {
  local name=$1
  shift
  "$quiver" --headless --fixed-dt 0.02 --seed 1 --log-level off --data-dir "$work/data-$name" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || fail "exit code $? for: $*"
  grep '^summary:' "$work/$name.out" >"$work/$name" || fail "no summary line for: $*"
}
has() { grep -q -- " $2" "$work/$1" || fail "$1: no \"$2\" in: $(cat "$work/$1")"; }

case "$check" in
record-replay)
  summary played --scene Level5 --autoplay --frames 1500 --record "$work/input.jsonl"
  has played "scenario=Successful"
  [ -s "$work/input.jsonl" ] || fail "the recording is empty"
  # The same seed and step with the recorded input (the bot standing aside) give the same run.
  summary replayed --scene Level5 --autoplay idle --frames 1500 --input "$work/input.jsonl"
  diff "$work/played" "$work/replayed" >&2 || fail "the replay's summary differs"
  ;;
bot-wins)
  summary won --scene Level5 --autoplay --frames 3000
  has won "scenario=Successful"
  has won "shots="
  has won "hits="
  has won "stars="
  # The bot's hits are real hits of its own shots.
  shots=$(grep -o ' shots=[0-9]*' "$work/won" | cut -d= -f2)
  hits=$(grep -o ' hits=[0-9]*' "$work/won" | cut -d= -f2)
  [ "$shots" -gt 0 ] && [ "$hits" -gt 0 ] && [ "$hits" -le "$shots" ] || fail "shots=$shots hits=$hits"
  # Two soldiers at the same distance either side of the view: the bot keeps to one until it falls.
  summary won10 --scene Level10 --autoplay --frames 3000
  has won10 "scenario=Successful"
  # The escorted scout walks on after a halt and counts as arrived once it rests by its checkpoint.
  summary won7 --scene Level7 --autoplay --frames 3000
  has won7 "scenario=Successful"
  ;;
idle-loses)
  summary lost --scene Level6 --autoplay idle --frames 3000
  has lost "scenario=Failed"
  has lost "shots=0"
  ;;
*)
  fail "unknown check"
  ;;
esac
