#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavo need.
# Idempotent: apt runs only when something is missing.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev libpcre2-dev libuchardet-dev libgl-dev
    libharfbuzz-dev libharfbuzz-subset0 libfontconfig-dev fonts-dejavu-core fonts-droid-fallback
    xvfb xauth xdotool
    libqt6svg6 xdg-utils desktop-file-utils shared-mime-info appstream dpkg-dev lintian
    qpdf poppler-utils enscript ghostscript
    wamerican hunspell hunspell-en-us wngerman hunspell-de-de
    ccache clang libclang-rt-14-dev
    acl openbox
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
