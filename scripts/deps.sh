#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need. This is the one place
# that lists them. Idempotent, and quick when everything is already there.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkgconf ccache
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libqt6printsupport6 qt6-qpa-plugins
    libsdl2-dev sox
    libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev ffmpeg
    libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
    # the sample data's voices and pictures of things (samplegen's "speak" and "emoji" lines)
    espeak-ng fonts-noto-color-emoji
    poppler-utils imagemagick
    # the tests that run the game's real window: an X server and a driver for keys and clicks
    xvfb xdotool
    clang libclang-rt-14-dev
)

# One query for all of them: a query per package costs seconds on every run. dpkg-query fails
# when it knows none of a name (a fresh machine), which must not end the script.
installed=" $({ dpkg-query -W -f='${Package}=${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true; } |
    sed -n 's/=install ok installed$//p' | tr '\n' ' ')"
missing=()
for p in "${PACKAGES[@]}"; do
    if [[ $installed != *" $p "* ]]; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
