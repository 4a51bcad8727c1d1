#!/bin/sh
# Installs the packages of packages.txt that this machine lacks. With --check, only names those that building needs and
# fails when there are any, so that a build without root says what to install.
set -eu
cd "$(dirname "$0")/.."

check=
[ "${1:-}" = --check ] && check=yes

if ! command -v dpkg-query >/dev/null; then
    [ -n "$check" ] || echo "This is not a Debian system: install the equivalents of packages.txt yourself." >&2
    exit 0
fi

# The packages of one section of packages.txt, or of all of it.
packages() {
    if [ -n "$check" ]; then
        sed -n '/^# Building$/,/^$/p' packages.txt | sed 's/#.*//'
    else
        sed 's/#.*//' packages.txt
    fi
}

missing=
for package in $(packages); do
    [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing="$missing $package"
done
[ -n "$missing" ] || exit 0

if [ -n "$check" ]; then
    echo "Building Korvalith needs these Debian packages:$missing" >&2
    echo "'make test' installs them and runs the tests; 'make packages' only installs them (both as root or with sudo)." >&2
    exit 1
fi

echo "Installing:$missing"
sudo=
[ "$(id -u)" = 0 ] || sudo=sudo
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
