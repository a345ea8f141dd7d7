# Shared by the install scripts: which Debian packages are missing, and
# installing them, updating the package lists first when anything is
# missing (or when NEED_UPDATE is set).

# Prints, one a line, the named packages that are not installed.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

install_missing_packages() {
  local missing sudo=""
  mapfile -t missing < <(missing_packages "$@")
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  elif [ -n "${NEED_UPDATE:-}" ]; then
    $sudo apt-get update -qq
  fi
}
