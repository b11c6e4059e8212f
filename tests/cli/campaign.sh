#!/usr/bin/env bash
# The campaign as the bot plays it, headless at a fixed step and seed: a recorded bot run replays
# to the same summary, the bot wins every level (win-LevelN, one check per level so they run side
# by side), and standing still loses every level that can be lost.
# Usage: campaign.sh CHECK QUIVER_BINARY. Every run has a data directory of its own.
set -uo pipefail

# The levels a player who stands still and never shoots loses, each with the frame (at the fixed
# step of 0.02 s) by which the loss must have come: about one and a half times the loss at seed 1,
# so a level that stops threatening fails its check quickly. tests/CMakeLists.txt reads this line
# and adds one check per level (Campaign.idle-loses-LevelN).
idle_losses="Level3=9500 Level4=1800 Level5=2200 Level6=1700 Level7=1300 Level8=1800 Level9=1450 Level10=1750 Level11=1900 Level12=8500"
# The levels nothing can lose, and why:
#   Level1  the tutorial: nothing in it hurts the player (the trainer's arrows are training arrows,
#           which no zone of the player takes damage from), so its fail condition, the player's death,
#           never holds; every lesson waits for the player.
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
win-Level*)
  level=${check#win-}
  # The frame cap of each level, three times or more what the bot needs at seed 1 (0.02 s a frame).
  # Level 1: the trainer keeps shooting at the dodge dummy once the targets are broken.
  # Level 7: the escorted scout walks on after a halt and arrives once it rests by its checkpoint.
  # Level 8: the gate's garrison sallies out once the gate falls.
  # Level 9: the bot blows a barrel beside a soldier, then fights the camp's guard out of its gap.
  # Level 10: two soldiers at one distance either side of the view; the bot keeps to one of them;
  #           the wall's garrison comes after the bursts.
  # Level 11: the wave after the door ends when the door's one soldier falls; a last wave follows.
  # Level 12: soldiers back from the pool walk out of their doors; the bot aims past door frames.
  case "$level" in
  Level1) cap=5000 ;; Level2) cap=2000 ;; Level3) cap=13000 ;; Level4) cap=9500 ;;
  Level5) cap=10000 ;; Level6) cap=6500 ;; Level7) cap=4200 ;; Level8) cap=6500 ;;
  Level9) cap=6000 ;; Level10) cap=12500 ;; Level11) cap=12000 ;; Level12) cap=23000 ;;
  *) fail "no frame cap for $level" ;;
  esac
  summary won --scene "$level" --autoplay --frames "$cap"
  has won "scenario=Successful"
  has won "stars="
  # The bot's hits are real hits of its own shots.
  shots=$(grep -o ' shots=[0-9]*' "$work/won" | cut -d= -f2)
  hits=$(grep -o ' hits=[0-9]*' "$work/won" | cut -d= -f2)
  [ -n "$shots" ] && [ -n "$hits" ] || fail "no shots= or hits= in: $(cat "$work/won")"
  [ "$shots" -gt 0 ] && [ "$hits" -gt 0 ] && [ "$hits" -le "$shots" ] || fail "shots=$shots hits=$hits"
  # The run ends 3 s after the level and says how many frames it ran, not the cap.
  frames=$(grep -o '^summary: frames=[0-9]*' "$work/won" | cut -d= -f2)
  [ "$frames" -lt "$cap" ] || fail "the run went on to the cap of $cap frames"
  if [ "$level" = Level1 ]; then
    # The won tutorial is in the saved profile: the campaign map of a second run, reading the same
    # data directory, opens Level 2 with the taps a player makes (a new player's map does not).
    "$quiver" --headless --scene MainMenu --fixed-dt 0.0166667 --frames 170 --log-level off \
      --input tests/assets/input/MainMenuToLevel2.jsonl --data-dir "$work/data-won" >"$work/menu.out" 2>&1 ||
      fail "exit code $? for the menu run"
    grep -q '^summary:.* scene=Level2' "$work/menu.out" || fail "the map did not open Level2: $(tail -1 "$work/menu.out")"
    "$quiver" --headless --scene MainMenu --fixed-dt 0.0166667 --frames 170 --log-level off \
      --input tests/assets/input/MainMenuToLevel2.jsonl --data-dir "$work/data-new" >"$work/new.out" 2>&1 ||
      fail "exit code $? for the new player's menu run"
    grep -q '^summary:.* scene=MainMenu' "$work/new.out" || fail "a new player's map opened: $(tail -1 "$work/new.out")"
  fi
  ;;
screen-Level*)
  # The on-screen playtester plays from what the screen shows, by touch, on a phone-sized screen:
  # it wins and says how many taps and swipes it took.
  level=${check#screen-}
  case "$level" in
  Level1) cap=8000 ;;
  Level2) cap=8000 ;;
  # Level 3: the duel; the playtester needs about 5900 frames at seed 1.
  Level3) cap=12000 ;;
  # Level 4: the first battle; about 2500 frames at seed 1, aiming by the preview's landing point.
  Level4) cap=8000 ;;
  *) fail "no frame cap for $level" ;;
  esac
  summary screen --scene "$level" --autoplay screen --window 844x390 --frames "$cap"
  has screen "scenario=Successful"
  taps=$(grep -o ' taps=[0-9]*' "$work/screen" | cut -d= -f2)
  swipes=$(grep -o ' swipes=[0-9]*' "$work/screen" | cut -d= -f2)
  [ -n "$taps" ] && [ -n "$swipes" ] || fail "no taps= or swipes= in: $(cat "$work/screen")"
  [ "$taps" -gt 0 ] && [ "$swipes" -gt 0 ] || fail "taps=$taps swipes=$swipes"
  frames=$(grep -o '^summary: frames=[0-9]*' "$work/screen" | cut -d= -f2)
  [ "$frames" -lt "$cap" ] || fail "the run went on to the cap of $cap frames"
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
