# 32-bit Wine, under qemu where the kernel runs no 32-bit programs, and its prefixes.
#
# A prefix sees none of the host's files but a few build folders, on the network drive W:. Its only
# fixed drive is C:, and A: is a diskette.

WINE_DIR=$BUILD/wine
EMULATOR=$WINE_DIR/emulator
TEMPLATE=$WINE_DIR/template
SYSTEM_WINE=/usr/lib/wine

# With the debugger switched off, a crash ends the program instead of waiting for ever.
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedbg.exe='
ulimit -c 0

# The version of qemu in Debian 12 itself is too slow and crashes Wine's services.
fetch_qemu() {
  local apt=$EMULATOR/apt mirror
  find_mirror() {
    apt-get indextargets --format '$(REPO_URI)' 'Codename: bookworm' 'Origin: Debian' | sed -n 1p
  }
  [[ $(find_mirror) ]] || quietly as_root apt-get update
  mirror=$(find_mirror)
  [[ $mirror ]] || die "apt knows no source for Debian 12"

  mkdir -p "$apt"/{lists/partial,cache,parts}
  echo "deb [arch=$(dpkg --print-architecture)] $mirror bookworm-backports main" >"$apt/sources.list"
  local options=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=$apt/parts"
    -o "Dir::State::lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  quietly apt-get "${options[@]}" update
  quietly env -C "$apt" apt-get "${options[@]}" download qemu-user/bookworm-backports
  dpkg-deb --fsys-tarfile "$apt"/qemu-user_*.deb |
    tar -x -C "$EMULATOR" --strip-components=3 ./usr/bin/qemu-i386
  rm -rf "$apt"
}

# Wine finds its files from its loader's folder and starts every process through the preloader
# there, so a preloader of our own keeps child processes under qemu too.
prepare_emulator() {
  local loader=$EMULATOR/lib/wine
  [[ -x $loader/wine-preloader ]] && return
  [[ -z ${QV_EMULATE:-} ]] && { "$SYSTEM_WINE/wine" --version; } &>/dev/null && return

  say "fetching qemu to run 32-bit programs"
  rm -rf "$EMULATOR"
  mkdir -p "$loader"
  fetch_qemu
  cp "$SYSTEM_WINE/wine" "$loader/wine"
  ln -s "$SYSTEM_WINE/wineserver64" "$loader/wineserver"
  ln -s /usr/lib/i386-linux-gnu "$EMULATOR/lib/"
  ln -s /usr/share "$EMULATOR/"
  printf '#!/bin/sh\nexec "${0%%/*}/../../qemu-i386" "$@"\n' >"$loader/wine-preloader"
  chmod +x "$loader/wine-preloader"
}

# Sets WINE, the command that starts a Windows program.
choose_loader() {
  if [[ -d $EMULATOR ]]; then
    WINE=("$EMULATOR/qemu-i386" "$EMULATOR/lib/wine/wine")
  else
    WINE=(wine)
  fi
}

wine_server() { "$SYSTEM_WINE/wineserver64" "$@" </dev/null &>/dev/null; }

# Ends every program of $WINEPREFIX.
stop_prefix() {
  wine_server -k || true
  wine_server -w || true
}

# Boots $WINEPREFIX. Wine's background processes get none of our streams, or they would hold a
# caller's pipe open. The idle shell keeps the desktop from closing between two programs.
start_prefix() {
  local prompt=$WINEPREFIX/prompt tenths
  wine_server -p
  "${WINE[@]}" wineboot </dev/null &>/dev/null
  [[ -p $WINEPREFIX/idle ]] || mkfifo "$WINEPREFIX/idle"
  : >"$prompt"
  setsid --fork "${WINE[@]}" cmd <>"$WINEPREFIX/idle" >"$prompt" 2>/dev/null
  # A shell that was still starting when the prefix is stopped would boot it again.
  for ((tenths = 0; tenths < 600; ++tenths)); do
    [[ -s $prompt ]] && return
    sleep 0.1
  done
  return 1
}

# copy_prefix FOLDER: a fresh prefix. The big system folders are hard links into the template.
copy_prefix() {
  mkdir -p "$1"
  cp -al "$TEMPLATE/." "$1"
  rm "$1"/*.reg "$1"/drive_c/windows/*.ini
  cp "$TEMPLATE"/*.reg "$1"
  cp "$TEMPLATE"/drive_c/windows/*.ini "$1/drive_c/windows"
}

# set_look PREFIX: the resolution and the visual styles, for a prefix that is not running.
set_look() {
  local dpi
  printf -v dpi %08x "${QV_DPI:-96}"
  sed -i -E -e "/^\[Control Panel/,/^$/ s/^(\"LogPixels\")=.*/\1=dword:$dpi/" \
    -e "s/^(\"ThemeActive\")=.*/\1=\"${QV_STYLES:-1}\"/" "$1/user.reg"
}

create_template() (
  export WINEPREFIX=$TEMPLATE
  # Wine would link the user's folders to those of a real home.
  export HOME=$WINE_DIR/no-home
  unset DISPLAY XDG_CONFIG_HOME
  trap stop_prefix EXIT

  mkdir -p "$TEMPLATE"/{dosdevices,drive_a,drive_c/windows/Fonts}
  ln -s ../drive_a "$TEMPLATE/dosdevices/a:"
  ln -s ../drive_c "$TEMPLATE/dosdevices/c:"
  ln -s "$WINE_DIR/share" "$TEMPLATE/dosdevices/w:"
  # The dialog font of prefix.reg, for 96 and for 120 dpi, and the symbols of the title bars.
  cp /usr/share/wine/fonts/{sserife.fon,sseriff.fon,marlett.ttf} "$TEMPLATE/drive_c/windows/Fonts"
  cp "$ROOT/scripts/prefix.reg" "$TEMPLATE/drive_c"

  "${WINE[@]}" wineboot --init </dev/null &>"$WINE_DIR/template.log" &&
    "${WINE[@]}" reg import 'C:\prefix.reg' </dev/null &>>"$WINE_DIR/template.log" ||
    die "Wine did not start: see build/wine/template.log"
  stop_prefix
  rm -rf "$TEMPLATE/drive_c/prefix.reg" "$HOME"
  find "$TEMPLATE/drive_c/users" -type l -exec sh -c 'rm "$1" && mkdir "$1"' _ {} \;
  echo disable >"$TEMPLATE/.update-timestamp"
)

prepare_template() {
  local recipe
  recipe="$ROOT $(cksum <"$ROOT/scripts/prefix.reg") $(dpkg-query -W wine32:i386)"
  [[ -f $WINE_DIR/recipe && $(<"$WINE_DIR/recipe") == "$recipe" ]] && return

  say "creating the Wine prefix"
  rm -rf "$TEMPLATE" "$WINE_DIR"/{prefix,share}
  mkdir -p "$WINE_DIR/share"
  ln -s ../../checked/bin "$WINE_DIR/share/checked"
  ln -s ../../release/bin "$WINE_DIR/share/release"
  ln -s ../../product ../../tour "$WINE_DIR/share"
  create_template
  echo "$recipe" >"$WINE_DIR/recipe"
}

prepare_wine() {
  mkdir -p "$WINE_DIR" "$BUILD/tour"
  locked wine prepare_emulator
  choose_loader
  locked wine prepare_template
}
