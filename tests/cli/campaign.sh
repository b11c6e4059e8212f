#!/usr/bin/env bash
# The campaign as the bot plays it, headless at a fixed step and seed: a recorded bot run replays
# to the same summary, the bot wins a level, and standing still loses every level that can be lost.
# Usage: campaign.sh CHECK QUIVER_BINARY. Every run has a data directory of its own.
set -uo pipefail

# The levels a player who stands still and never shoots loses, each with the frame (at the fixed
# step of 0.02 s) by which the loss must have come: about one and a half times the loss at seed 1,
# so a level that stops threatening fails its check quickly. tests/CMakeLists.txt reads this line
# and adds one check per level (Campaign.idle-loses-LevelN).
idle_losses="Level3=9500 Level4=1800 Level5=2200 Level6=2800 Level7=1300 Level8=1800 Level9=1450 Level10=1750 Level11=1900 Level12=8500"
# The levels nothing can lose, and why:
#   Level1  the tutorial: nothing in it hurts the player (the trainer's arrows are training arrows,
#           which no zone of the player takes damage from) and its fail condition is the flow's end;
#           every lesson waits for the player.
#   Level2  target practice: targets and vases only, no soldier, so the player cannot die and no
#           other fail condition applies.
never_lost="Level1 Level2"
check=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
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
  summary played --scene Level5 --autoplay --frames 3500 --record "$work/input.jsonl"
  has played "scenario=Successful"
  [ -s "$work/input.jsonl" ] || fail "the recording is empty"
  # The same seed and step with the recorded input (the bot standing aside) give the same run.
  summary replayed --scene Level5 --autoplay idle --frames 3500 --input "$work/input.jsonl"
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
  # Every level of the campaign is either lost by standing still (and checked below) or listed
  # with the reason it cannot be lost.
  listed=$(for entry in $idle_losses $never_lost; do echo "${entry%%=*}"; done | sort)
  levels=$(grep -o '"SceneName": *"Level[0-9]*"' "$root/assets/SceneInfos.json" | grep -o 'Level[0-9]*' | sort)
  [ -n "$levels" ] || fail "no levels in assets/SceneInfos.json"
  [ "$listed" = "$levels" ] || fail "levels listed here: $(echo $listed); levels of the campaign: $(echo $levels)"
  ;;
idle-loses-Level*)
  level=${check#idle-loses-}
  frames=""
  for entry in $idle_losses; do [ "${entry%%=*}" = "$level" ] && frames=${entry#*=}; done
  [ -n "$frames" ] || fail "$level is not among the levels standing still loses"
  summary lost --scene "$level" --autoplay idle --frames "$frames"
  has lost "scenario=Failed"
  has lost "shots=0"
  has lost "score=0"
  ;;
*)
  fail "unknown check"
  ;;
esac
