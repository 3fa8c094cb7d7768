# ./dev lint: the format, the layering of the includes and clang-tidy.

# Each rule: the files it holds for, and what they may not include.
LAYERING=(
  '^framework/'           '(qvavmod|standins|sdk|tests)/'
  '^sdk/'                 '(framework|qvavmod|sdk|standins|tests)/'
  '^qvavmod/'             '(standins|tests)/'
  '^standins/'            '(qvavmod|tests)/'
  '^qvavmod/bus/'         'qvavmod/(core|gui|scanwizard|dialogs)/|framework/(wnd|window|dialog|controls|property_sheet|mailbox)\.h'
  '^qvavmod/gui/'         'qvavmod/(bus/(?!delay_load_guard\.h)|core/|scanwizard/|dialogs/)'
  '^qvavmod/(scanwizard|dialogs)/.*\.h$' 'qvavmod/core/plugin\.h'
  '.'                     '\.\./'
)

check_layering() {
  local rule files status=0
  for ((rule = 0; rule < ${#LAYERING[@]}; rule += 2)); do
    mapfile -t files < <(printf '%s\n' "$@" | grep -E "${LAYERING[rule]}")
    ((${#files[@]})) || continue
    if grep -HnP "^#include \"(${LAYERING[rule + 1]})" "${files[@]}"; then
      say "the includes above break the layering"
      status=1
    fi
  done
  return $status
}

run_clang_tidy() {
  local sources headers
  mapfile -t sources < <(printf '%s\n' "$@" | grep '\.cpp$')
  ((${#sources[@]})) || return 0
  headers=$(i686-w64-mingw32-g++-win32 -print-file-name=include)/c++
  # The biggest first, so that no core is left alone with one at the end.
  ls -S "${sources[@]}" | xargs -P "$JOBS" -I {} clang-tidy --quiet {} -- \
    --target=i686-w64-mingw32 -std=c++20 -fno-caret-diagnostics -nostdinc++ \
    -isystem "$headers" -isystem "$headers/i686-w64-mingw32" \
    -isystem "$BUILD/checked/include" -I "$ROOT" $(<"$BUILD/checked/definitions.txt")
}

command_lint() {
  local paths=() files status=0
  (($# == 0)) || mapfile -t paths < <(realpath --relative-to="$ROOT" "$@")
  cd "$ROOT"
  mapfile -t files < <(find "${paths[@]:-.}" -path ./build -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
  ((${#files[@]})) || die "nothing to lint"
  locked checked configure_tree checked

  say "linting ${#files[@]} files"
  clang-format --dry-run --Werror "${files[@]}" || status=1
  check_layering "${files[@]}" || status=1
  run_clang_tidy "${files[@]}" || status=1
  ((status == 0)) || die "the lint failed"
  say "the lint is clean"
}
