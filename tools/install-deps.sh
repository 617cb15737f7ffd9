#!/usr/bin/env bash
# Installs the Debian packages a fresh machine lacks; a machine that has them all is left alone.
# With the argument "fuzz", also clang and its sanitizer and libFuzzer runtimes (`make fuzz`);
# the normal build needs neither.
#   tools/install-deps.sh [fuzz]
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev clang-format
          xvfb xauth fonts-dejavu-core desktop-file-utils dpkg-dev)
if [ "${1:-}" = fuzz ]; then
    # clang only recommends its runtimes, which are installed without recommendations here.
    packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]} (run as root, or install them with apt-get)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
