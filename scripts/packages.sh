# Installs the Debian packages that the project needs.

PACKAGES=(g++-mingw-w64-i686-win32 cmake ninja-build doctest-dev wine wine64 wine32:i386 fonts-wine
  fonts-dejavu-core xvfb xauth imagemagick clang-format clang-tidy)

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

install_packages() {
  local package missing=()
  for package in "${PACKAGES[@]}"; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  command -v apt-get >/dev/null || die "this script needs Debian 12"
  say "installing ${missing[*]}"
  as_root dpkg --add-architecture i386
  quietly as_root apt-get update
  quietly as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install --yes --no-install-recommends "${missing[@]}"
}
