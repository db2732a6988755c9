# Installs the Debian packages the build and the tests need, when missing.
# Sourced by run.sh and test.sh; quick when everything is present.
TALMORA_PACKAGES="g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev lzma-dev libattr1-dev attr zip unzip 7zip gzip python3 curl tmux socat grep
  tinyproxy-bin gophernicus clang libclang-rt-14-dev util-linux"

talmora_install_deps() {
  local missing=""
  for p in $TALMORA_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || return 1
  $sudo apt-get install -y -qq $missing >/dev/null || return 1
}
