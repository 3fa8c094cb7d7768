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

# run_cases tour|bench [PATTERN]: runs the program's cases one after another, each in its own
# process, and fails when one of them does.
run_cases() {
  local program=("$ROOT/scripts/in-pool" "W:/release/$1.exe" "--test-case=*${2:-}*" --no-colors)
  local listing names name number=0 output failed=0
  listing=$("${program[@]}" --list-test-cases) || die "$1.exe does not start: $listing"
  mapfile -t names < <(grep -vE '^(\[doctest\]|=====)' <<<"$listing")
  ((${#names[@]})) || die "no case of the $1 matches '${2:-}'"
  for name in "${names[@]}"; do
    ((++number))
    say "$1: $name"
    output=$("${program[@]}" --first=$number --last=$number --minimal) || failed=1
    [[ -z $output ]] || echo "$output"
  done
  return $failed
}

# prepare_cases tour|bench
prepare_cases() {
  command_build
  build_targets release "$1"
  begin_session
  grow_pool 1
}

command_tour() {
  prepare_cases tour
  (($#)) || rm -f "$BUILD"/tour/*.png
  run_cases tour "$@" || die "the tour failed"
  say "the screenshots are in build/tour/"
}

command_bench() {
  local log=$BUILD/bench.log status=0
  prepare_cases bench
  QV_TEST_TIMEOUT=${QV_TEST_TIMEOUT:-600} run_cases bench "$@" >"$log" || status=$?
  awk -F '\t' -f "$ROOT/scripts/bench_table.awk" "$log"
  return $status
}
