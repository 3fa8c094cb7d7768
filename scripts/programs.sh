# ./dev run, exec, tour and bench: the commands that run the optimised build.

# The project's own prefix keeps its files and registry from one call to the next.
start_own_prefix() {
  export WINEPREFIX=$WINE_DIR/prefix
  exec 8>"$BUILD/.prefix.lock"
  flock --nonblock 8 || { say "waiting for another program to leave the prefix" && flock 8; }
  [[ -d $WINEPREFIX ]] || copy_prefix "$WINEPREFIX"
  SESSION_PREFIXES+=("$WINEPREFIX")

  # The user's own display has a window manager; a virtual one has none.
  local managed=Y
  if [[ -z ${DISPLAY:-} ]]; then
    start_display
    export DISPLAY=$VIRTUAL_DISPLAY
    managed=N
  fi
  sed -i -E "s/^(\"Managed\")=.*/\1=\"$managed\"/" "$WINEPREFIX/user.reg"
  set_look "$WINEPREFIX"
  start_prefix
}

command_exec() {
  (($#)) || die "usage: ./dev exec PROGRAM.exe ARGS"
  command_build
  [[ -f $BUILD/product/$1 ]] || die "there is no build/product/$1"
  begin_session
  start_own_prefix
  cd "$WINEPREFIX/drive_c"
  # In the background, so that a signal ends the session without waiting for the program.
  "${WINE[@]}" "W:\\product\\$1" "${@:2}" <&0 &
  wait $!
}

command_run() {
  if [[ ${DISPLAY:-} ]]; then
    command_exec qvconsole.exe
  else
    say "there is no display: playing the tour on a virtual one"
    command_tour
  fi
}

# run_case COMMAND... TITLE OUTPUT NUMBER
run_case() {
  local title=${*: -3:1} output=${*: -2:1} number=${*: -1}
  say "$title"
  if "${@:1:$#-3}" --first="$number" --last="$number" --minimal >"$output"; then
    touch "$output.passed"
  fi
}
export -f run_case say

# run_cases tour|bench WIDTH OPTION...: runs the cases that the options pick, each in its own
# process and at most WIDTH at a time, and prints their output in order. Adds to CASES_RUN and
# CASES_FAILED.
run_cases() {
  local program=("$ROOT/scripts/in-pool" "W:/release/$1.exe" --no-colors "${@:3}")
  local listing names number outputs
  listing=$("${program[@]}" --list-test-cases) || die "$1.exe does not start: $listing"
  mapfile -t names < <(grep -vE '^(\[doctest\]|=====)' <<<"$listing")
  grow_pool $((${#names[@]} < $2 ? ${#names[@]} : $2))
  outputs=$(mktemp -d "$QV_POOL/outputs.XXXXXX")

  for ((number = 1; number <= ${#names[@]}; ++number)); do
    printf '%s\0' "$1: ${names[number - 1]}" "$outputs/$number" "$number"
  done | xargs -0 -r -n 3 -P "$2" bash -c 'run_case "$@"' run_case "${program[@]}"
  for ((number = 1; number <= ${#names[@]}; ++number)); do
    cat "$outputs/$number"
    [[ -f $outputs/$number.passed ]] || CASES_FAILED=$((CASES_FAILED + 1))
  done
  CASES_RUN=$((CASES_RUN + ${#names[@]}))
}

# prepare_cases tour|bench
prepare_cases() {
  command_build
  build_targets release "$1"
  begin_session
  grow_pool 1
  CASES_RUN=0
  CASES_FAILED=0
}

# judge_cases tour|bench
judge_cases() {
  ((CASES_RUN > 0)) || die "no case of the $1 matches"
  ((CASES_FAILED == 0)) || die "$CASES_FAILED of $CASES_RUN cases of the $1 failed"
}

command_tour() {
  prepare_cases tour
  (($#)) || rm -f "$BUILD"/tour/*.png
  run_cases tour "$JOBS" "--test-case=*${1:-}*"
  judge_cases tour
  say "the screenshots are in build/tour/"
}

# What measures time has the machine to itself. The long runs only count, and go side by side.
command_bench() {
  local log=$BUILD/bench.log cases="--test-case=*${1:-}*"
  export QV_TEST_TIMEOUT=${QV_TEST_TIMEOUT:-1800}
  prepare_cases bench
  run_cases bench 1 "$cases" --test-suite-exclude=long >"$log"
  run_cases bench "$JOBS" "$cases" --test-suite=long >>"$log"
  awk -F '\t' -f "$ROOT/scripts/bench_table.awk" "$log"
  judge_cases bench
}
