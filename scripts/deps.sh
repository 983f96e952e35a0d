#!/usr/bin/env bash
# Installs the Debian packages the project needs; this is the one place that lists them.
# Idempotent, and quick when everything is already there.
#
# Usage: deps.sh [--all]
#   (no option)  what the build of the programs and the sample data needs, and ./run.sh: the
#                compiler and CMake, Qt, SDL2, FFmpeg's libraries, FreeType and fontconfig, and
#                the sample data's fonts and voices
#   --all        also what the tests, the benchmarks, the sanitizer builds and the fuzzing need
#                (./test.sh and CI install these)
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkgconf ccache
    qt6-base-dev libqt6printsupport6 qt6-qpa-plugins
    libsdl2-dev
    libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
    libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
    # the sample data's voices and pictures of things (samplegen's "speak" and "emoji" lines)
    espeak-ng fonts-noto-color-emoji
)
TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    # the programs the tests make and read their inputs with: movies and sounds, PDF pages,
    # pictures
    ffmpeg sox poppler-utils imagemagick
    # the tests that run the game's real window: an X server and a driver for keys and clicks
    xvfb xdotool
    # the sound tests and benchmark that run a real sound server of their own and record its sink
    pulseaudio pulseaudio-utils
    # the layer check's search for include loops
    python3
    # the fuzzing: clang and its libFuzzer runtime
    clang libclang-rt-14-dev
)
case ${1:-} in
"") ;;
--all) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
*)
    echo "usage: deps.sh [--all]" >&2
    exit 2
    ;;
esac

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
