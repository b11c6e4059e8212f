#!/usr/bin/env bash
# The quiver executable run as a player or a script would run it: exit codes and what it says.
# Usage: checks.sh CHECK QUIVER_BINARY. Every run gets a data directory and a home of its own under
# a temporary directory, and the home must stay empty.
set -uo pipefail
check=$1
quiver=$2
case "$quiver" in /*) ;; *) quiver="$(pwd)/$quiver" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"
data="$work/data"

fail() {
  echo "FAIL ($check): $*" >&2
  [ -f "$work/out" ] && { echo "--- stdout" >&2; head -c 4000 "$work/out" >&2; }
  [ -f "$work/err" ] && { echo "--- stderr" >&2; head -c 4000 "$work/err" >&2; }
  exit 1
}
# run EXPECTED_CODE ARGS...: runs quiver headless with the data directory, checks the exit code.
run() {
  local expected=$1
  shift
  "$quiver" --data-dir "$data" "$@" >"$work/out" 2>"$work/err"
  local code=$?
  [ "$code" -eq "$expected" ] || fail "exit code $code, expected $expected for: $*"
  [ -z "$(ls -A "$HOME")" ] || fail "the run wrote into the home folder: $(ls -A "$HOME")"
}
says() { grep -qF -- "$1" "$work/out" "$work/err" || fail "no line says: $1"; }
silent() { ! grep -qF -- "$1" "$work/out" "$work/err" || fail "a line says: $1"; }

case "$check" in
fixed-dt)
  for bad in nan inf -inf -0.5 0 1e999 abc; do
    run 2 --headless --frames 1 --fixed-dt "$bad"
    says "--fixed-dt: takes a finite number of seconds greater than 0"
    silent "1797693134862315708145274237317043567980"
  done
  run 0 --headless --scene Sandbox --frames 2 --fixed-dt 0.5
  says "summary: frames=2"
  ;;
input-directory)
  mkdir -p "$work/inputs"
  run 2 --headless --frames 1 --input "$work/inputs"
  says "--input: File is actually a directory"
  run 2 --headless --frames 1 --input "$work/missing.jsonl"
  ;;
window)
  for bad in 844 844x 10x10 844x390x1 x390 9000x100 -844x390; do
    run 2 --headless --frames 1 --window "$bad"
    says "--window: takes WIDTHxHEIGHT"
  done
  run 0 --headless --scene Sandbox --frames 1 --window 844x390
  says "Screen 844x390"
  ;;
broken-scene)
  # A copy of the shipped assets whose Sandbox scene has a syntax error on line 2.
  cp -r "$QUIVER_ASSETS" "$work/assets"
  printf '{\n  "objects": [ {"name": "A",, } ]\n}\n' >"$work/assets/scenes/Sandbox.json"
  QUIVER_ASSETS="$work/assets" run 1 --headless --scene Sandbox --frames 5
  says "Sandbox.json: not valid JSON (parse error at line 2, column"
  silent "summary:"
  ;;
level-data-error)
  # A level whose first step cannot run (a map step in a scene without a map) moves past it with one
  # error naming the level and the step, prints its summary and fails the headless run; the same
  # level without that step passes.
  cp -r "$QUIVER_ASSETS" "$work/assets"
  level() {
    printf '{"objects": [{"name": "Models", "id": "models"},
      {"name": "GameCore", "components": [{"type": "Game.Core.GameCore", "_modelsParent": {"ref": "models"}}]},
      {"name": "Map Step", "id": "map", "components": [{"type": "Game.Scenario.FlowElements.MapFlowElement"}]},
      {"name": "Wait", "id": "wait", "components": [{"type": "Game.Scenario.FlowElements.WaitFlowElement", "_waitDuration": 100}]},
      {"name": "Done", "id": "done", "components": [{"type": "Game.Scenario.StateElements.FlowCompletedElement"}]},
      {"name": "Scenario", "components": [{"type": "Game.Scenario.Scenario", "FlowElements": [%s],
        "SuccessElements": [{"ref": "done"}]}]}]}\n' "$1" >"$work/assets/scenes/$2.json"
  }
  level '{"ref": "map"}, {"ref": "wait"}' BrokenLevel
  QUIVER_ASSETS="$work/assets" run 1 --headless --scene BrokenLevel --frames 20
  says 'Level "BrokenLevel": step 0 "Map Step" (Game.Scenario.FlowElements.MapFlowElement) cannot run: the scene has no map view to show; the flow moves past it'
  says "summary:"
  says " level_data_errors=1"
  says " step=1 "
  level '{"ref": "wait"}' SoundLevel
  # The map step left out of the flow is a loose step, which the reader does not mind.
  QUIVER_ASSETS="$work/assets" run 0 --headless --scene SoundLevel --frames 20
  silent "level_data_errors="
  ;;
first-run)
  # The support command reads (and on a first start creates) the player's files as the game does.
  run 0 --print-settings --print-profile
  [ -f "$data/AppConfig.json" ] || fail "no settings file written on the first run"
  [ -f "$data/Profile.json" ] || fail "no profile written on the first run"
  silent "[error]"
  says "[info] No ApplicationConfig stored at"
  run 0 --headless --scene Sandbox --frames 2 --fixed-dt 0.02
  says "Opened scene \"Sandbox\" headless"
  says "summary: frames=2"
  ;;
deep-settings)
  mkdir -p "$data"
  python3 -c 'import sys; sys.stdout.write("[" * 100000 + "]" * 100000)' >"$data/AppConfig.json"
  run 0 --print-settings
  says "nested deeper than 256 levels"
  says '"Quality"'
  ls "$data" | grep -q '^AppConfig.json.damaged-' || fail "the damaged settings file was not kept aside"
  [ "$(head -c 1 "$data/AppConfig.json")" = "{" ] || fail "no fresh settings file"
  ;;
install)
  # The game installed into a prefix runs from there; where the system allows it, the source and
  # build trees are hidden from it first (a private mount namespace), as if they were gone.
  build=$3
  prefix="$work/prefix"
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed: $(tail -5 "$work/install.log")"
  unset QUIVER_ASSETS
  source_tree=$(pwd)
  if unshare -m true 2>/dev/null; then
    unshare -m bash -c "mount -t tmpfs none '$source_tree' && '$prefix/bin/quiver' --data-dir '$data' --headless --scene Sandbox --frames 30 --fixed-dt 0.02" \
      >"$work/out" 2>"$work/err" || fail "the installed game failed with the source tree hidden"
  else
    "$prefix/bin/quiver" --data-dir "$data" --headless --scene Sandbox --frames 30 --fixed-dt 0.02 >"$work/out" 2>"$work/err" ||
      fail "the installed game failed"
  fi
  says "Assets from $prefix/share/quiver/assets"
  says "summary: frames=30"
  says "sandbox_spawned="
  silent "[error]"
  ;;
battle-seed)
  # The same seed and step give the same battle in two processes; the armies do fight.
  run 0 --headless --scene BattleSandbox --frames 1500 --fixed-dt 0.02 --seed 11
  first=$(grep '^summary:' "$work/out")
  silent "[error]"
  run 0 --headless --scene BattleSandbox --frames 1500 --fixed-dt 0.02 --seed 11
  second=$(grep '^summary:' "$work/out")
  [ -n "$first" ] && [ "$first" = "$second" ] || fail "two runs under one seed differ: '$first' / '$second'"
  for counter in melee_blows enemy_arrows red_deaths; do
    echo "$first" | grep -qE " $counter=[1-9]" || fail "no $counter in: $first"
  done
  echo "$first" | grep -qE " blue_deaths=[0-9]+ .*player_damage=[0-9]+" || fail "the tally is missing in: $first"
  ;;
data-dir)
  # A data directory the game cannot use is a usage error of one line, before anything starts.
  touch "$work/a-file"
  "$quiver" --data-dir "$work/a-file" --headless --scene Sandbox --frames 5 >"$work/out" 2>"$work/err"
  [ $? -eq 2 ] || fail "a file as --data-dir did not exit with 2"
  says "quiver: --data-dir: $work/a-file is a file, not a directory"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "more than one line for a bad --data-dir"
  silent "summary:"
  "$quiver" --data-dir "$work/a-file/below" --headless --scene Sandbox --frames 5 >"$work/out" 2>"$work/err"
  [ $? -eq 2 ] || fail "an uncreatable --data-dir did not exit with 2"
  says "cannot be created"
  if [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$work/locked" && chmod 500 "$work/locked"
    "$quiver" --data-dir "$work/locked" --headless --scene Sandbox --frames 5 >"$work/out" 2>"$work/err"
    [ $? -eq 2 ] || fail "an unwritable --data-dir did not exit with 2"
    says "cannot be written to"
  fi
  ;;
bad-argument)
  # A bad argument gets its reason and a hint, not the whole help.
  run 2 --headless --frames many
  says "quiver: --frames"
  says "Run 'quiver --help' for the rest of the options."
  [ "$(cat "$work/out" "$work/err" | wc -l)" -le 2 ] || fail "more than two lines for a bad argument"
  run 2 --no-such-option
  says "no-such-option"
  ;;
stop-signal)
  # Ctrl-C or SIGTERM ends the run after the frame in progress: saves done, summary, exit 0.
  for sig in INT TERM; do
    "$quiver" --data-dir "$data" --headless --scene Level2 --autoplay >"$work/out" 2>"$work/err" &
    pid=$!
    for _ in $(seq 1 600); do grep -q "Opened scene" "$work/err" "$work/out" 2>/dev/null && break; sleep 0.1; done
    sleep 1
    kill -s "$sig" "$pid"
    wait "$pid"
    code=$?
    [ "$code" -eq 0 ] || fail "SIG$sig ended the run with $code"
    says "SIG$sig received: ending after this frame"
    says "summary: frames="
    # Nothing half-written is left: the settings read back and no temporary file remains.
    python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$data/AppConfig.json" ||
      fail "the settings file does not read back after SIG$sig"
    ! ls "$data" | grep -q '\.tmp-' || fail "a temporary file was left after SIG$sig: $(ls "$data")"
  done
  ;;
*)
  fail "unknown check"
  ;;
esac
echo "ok $check"
