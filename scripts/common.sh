# Paths and small helpers that all the scripts share.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
BUILD=$ROOT/build
JOBS=${QV_JOBS:-$(nproc)}

# Progress goes to stderr, so that stdout carries only what a program printed.
say() { echo "dev: $*" >&2; }

die() {
  say "$*"
  exit 1
}

# quietly COMMAND...: shows the command's output only when it fails.
quietly() {
  local output
  output=$("$@" 2>&1) && return
  echo "$output" >&2
  return 1
}

# locked NAME COMMAND...: keeps two runs in one checkout from preparing the same thing at once.
locked() {
  local lock
  exec {lock}>"$BUILD/.$1.lock"
  flock "$lock"
  "${@:2}"
  flock --unlock "$lock"
  exec {lock}>&-
}
