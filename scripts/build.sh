# The two build trees: build/checked for the tests, build/release for the product.

# configure_tree checked|release
configure_tree() {
  [[ -f $BUILD/$1/build.ninja ]] && return
  say "configuring build/$1"
  quietly cmake -S "$ROOT" -B "$BUILD/$1" -G Ninja -DCMAKE_BUILD_TYPE="${1^}" \
    --toolchain "$ROOT/cmake/mingw32.cmake"
}

run_ninja() {
  configure_tree "$1"
  say "building ${*:2} in build/$1"
  local ninja=(ninja -C "$BUILD/$1" -j "$JOBS" "${@:2}")
  if [[ -t 2 ]]; then "${ninja[@]}" >&2; else quietly "${ninja[@]}" --quiet; fi
}

# build_targets checked|release TARGET...
build_targets() { locked "$1" run_ninja "$@"; }

command_build() {
  build_targets release product
  quietly cmake --install "$BUILD/release" --prefix "$BUILD/product"
}
