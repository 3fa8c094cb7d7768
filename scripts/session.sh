# What runs during one call of ./dev: virtual displays and a pool of fresh prefixes. All of it ends
# with the call. scripts/in-pool runs a program in the pool.

DISPLAY_PIDS=()
SESSION_PREFIXES=()

begin_session() {
  prepare_wine
  QV_POOL=$(mktemp -d "$WINE_DIR/pool.XXXXXX")
  export QV_POOL
  trap end_session EXIT
  trap 'exit 130' INT TERM HUP
}

end_session() {
  local prefix
  for prefix in "${SESSION_PREFIXES[@]}"; do
    WINEPREFIX=$prefix stop_prefix &
  done
  ((${#DISPLAY_PIDS[@]} == 0)) || kill "${DISPLAY_PIDS[@]}" 2>/dev/null || true
  wait
  rm -rf "$QV_POOL"
  convert_snapshots
}

# Programs leave their screenshots as bitmaps.
convert_snapshots() {
  local bitmap
  for bitmap in "$BUILD"/tour/*.bmp; do
    [[ -f $bitmap ]] || continue
    convert "$bitmap" -alpha off "${bitmap%.bmp}.png" && rm "$bitmap"
  done
}

# Starts a virtual display and sets VIRTUAL_DISPLAY to its name.
start_display() {
  local answer=$QV_POOL/display-number number
  mkfifo "$answer"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$answer" </dev/null &>/dev/null &
  DISPLAY_PIDS+=($!)
  read -r number <"$answer" || die "the virtual display did not start"
  rm "$answer"
  VIRTUAL_DISPLAY=:$number
}

# grow_pool SIZE: each slot is a booted prefix with a display of its own.
grow_pool() {
  local slot boots=() boot
  while ((${#SESSION_PREFIXES[@]} < $1)); do
    slot=$QV_POOL/slot-${#SESSION_PREFIXES[@]}
    SESSION_PREFIXES+=("$slot")
    copy_prefix "$slot"
    set_look "$slot"
    start_display
    echo "$VIRTUAL_DISPLAY" >"$slot/display"
    WINEPREFIX=$slot DISPLAY=$VIRTUAL_DISPLAY start_prefix &
    boots+=($!)
  done
  for boot in "${boots[@]}"; do
    wait "$boot" || die "Wine did not start"
  done
}
