#!/usr/bin/env bash
# Installs the Debian packages Orvella builds and tests with, when any is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
    qt6-base-dev libgl-dev
    libgdal-dev gdal-bin
    libproj-dev proj-data
    libeigen3-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xplanet-images
    xvfb
    locales
)

# The file-format tests also run under a comma-decimal locale; generate one when it is missing.
ensure_comma_locale() {
    if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        return 0
    fi
    if ! command -v localedef >/dev/null || [ ! -f /usr/share/i18n/locales/de_DE ]; then
        return 0
    fi
    local sudo_locale=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_locale=(sudo)
    fi
    "${sudo_locale[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    ensure_comma_locale
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_comma_locale
