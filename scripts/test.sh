# ./dev test: every doctest case is one CTest test, "folder/case", in a process of its own.

CASE_LISTS=$BUILD/checked/cases

# test_folders REGEX: the folders under tests/ that the expression can match.
test_folders() {
  local path folder
  if [[ $1 != *'|'* && $1 =~ ^\^?([a-z_0-9]+)/ && -d $ROOT/tests/${BASH_REMATCH[1]} ]]; then
    echo "${BASH_REMATCH[1]}"
    return
  fi
  for path in "$ROOT"/tests/*/; do
    folder=$(basename "$path")
    [[ $folder == support || $folder == tour ]] || echo "$folder"
  done
}

# case_environment NAME: a name that ends with "(on VERSION)" or "(in LOCALE)" asks in-pool for that.
case_environment() {
  [[ $1 =~ \(on\ ([a-z0-9]+)\)$ ]] && echo "QV_WINDOWS=${BASH_REMATCH[1]}"
  [[ $1 =~ \(in\ ([a-z]+_[A-Z]+)\)$ ]] && echo "QV_LOCALE=${BASH_REMATCH[1]}"
  return 0
}

# list_cases FOLDER: asks the folder's program for its cases and writes them down for CTest. A case
# is picked by its number, so its name may hold any character.
list_cases() {
  local list=$CASE_LISTS/$1.cmake program="W:/checked/$1_tests.exe" names name number=0
  [[ $list -nt $BUILD/checked/bin/$1_tests.exe ]] && return
  names=$("$ROOT/scripts/in-pool" "$program" --list-test-cases --no-colors) ||
    die "$1_tests.exe does not start: $names"
  while IFS= read -r name; do
    [[ $name == '[doctest]'* || $name == =====* ]] && continue
    ((++number))
    echo "add_test([==[$1/$name]==] [==[$ROOT/scripts/in-pool]==] $program" \
      "--first=$number --last=$number --no-intro --no-colors)"
    # A case that ends its process early has not passed, whatever the exit code.
    echo "set_tests_properties([==[$1/$name]==] PROPERTIES" \
      "ENVIRONMENT \"$(case_environment "$name")\"" \
      'PASS_REGULAR_EXPRESSION "Status: SUCCESS" FAIL_REGULAR_EXPRESSION "HUNG:|CRASHED:")'
  done <<<"$names" >"$list"
}

command_test() {
  local regex=${1:-.} folders=() folder count
  for folder in $(test_folders "$regex"); do
    # These look at the optimised DLL from outside, and are no doctest program.
    if [[ $folder == product ]]; then
      command_build
    elif [[ $(find "$ROOT/tests/$folder" -name '*.cpp') ]]; then
      folders+=("$folder")
    fi
  done
  build_targets checked product "${folders[@]/%/_tests}"

  begin_session
  grow_pool 1
  mkdir -p "$CASE_LISTS"
  for folder in "${folders[@]}"; do
    list_cases "$folder"
  done

  local ctest=(ctest --test-dir "$BUILD/checked" --tests-regex "$regex")
  count=$("${ctest[@]}" --show-only | sed -n 's/^Total Tests: //p')
  ((count > 0)) || die "no test matches '$regex'"
  grow_pool $((count < JOBS ? count : JOBS))
  "${ctest[@]}" --parallel "$JOBS" --output-on-failure "${@:2}"
}
