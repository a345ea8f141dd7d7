# Shared by the install scripts: installs the named Debian packages that are
# not installed yet, updating the package lists first when anything is
# missing (or when NEED_UPDATE is set).

install_missing_packages() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  elif [ -n "${NEED_UPDATE:-}" ]; then
    $sudo apt-get update -qq
  fi
}
