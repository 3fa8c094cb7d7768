# ./dev lint: the format, the layering of the includes and clang-tidy.

# Each rule: the files it holds for, and what they may not include. The module's folders stand in
# layers, from the bottom: bus/, resources/, system/, items/, gui/, core/, then scanwizard/ and
# dialogs/ side by side, and the library's own files at the top.
LAYERING=(
  '^framework/'           '(qvavmod|standins|sdk|tests)/'
  '^sdk/'                 '(framework|qvavmod|sdk|standins|tests)/'
  '^qvavmod/'             '(standins|tests)/|qvavmod/[a-z_]+\.h'
  '^standins/'            '(qvavmod|tests)/'
  '^qvavmod/bus/'         'qvavmod/(?!bus/)|framework/(wnd|window|dialog|controls|property_sheet|mailbox)\.h'
  '^qvavmod/resources/'   'qvavmod/(?!resources/)'
  '^qvavmod/system/'      'qvavmod/(items|gui|core|scanwizard|dialogs)/|qvavmod/bus/(?!delay_load_guard\.h)'
  '^qvavmod/items/'       'qvavmod/(gui|core|scanwizard|dialogs)/'
  '^qvavmod/gui/'         'qvavmod/(bus|core|scanwizard|dialogs)/'
  '^qvavmod/core/.*\.h$'  'qvavmod/(scanwizard|dialogs)/'
  '^qvavmod/scanwizard/'  'qvavmod/dialogs/'
  '^qvavmod/dialogs/'     'qvavmod/scanwizard/'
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

# No two folders may need each other, however many folders lie between. A folder needs another when
# one of its files includes a file there. The one need that runs up is allowed: the plug-in object
# in core/ makes the pages and dialogs, so its sources include their headers.
check_circles() {
  local loops
  loops=$(find framework sdk qvavmod standins tests bench -name '*.cpp' -o -name '*.h' -o -name '*.c' |
    xargs grep -Ho '^#include "[^"]*/[^"]*"' |
    sed -E 's|^(.*)/[^/]*:#include "(.*)/[^/]*"$|\1 \2|' |
    grep -vE '^qvavmod/core qvavmod/(scanwizard|dialogs)$' |
    awk '$1 != $2 { print; print $1, $1; print $2, $2 }' | sort -u | tsort 2>&1 >/dev/null) || true
  [[ -z $loops ]] && return
  echo "$loops" | sed -n 's/^tsort: //p' | grep -v "input contains a loop" | awk '!seen[$0]++' >&2
  say "the folders above need each other"
  return 1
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
  check_circles || status=1
  run_clang_tidy "${files[@]}" || status=1
  ((status == 0)) || die "the lint failed"
  say "the lint is clean"
}
