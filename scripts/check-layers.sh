#!/usr/bin/env bash
# Fails when framework code reaches the system around platform/: file streams, std::filesystem
# or the calling thread's std::this_thread. Those go through platform/ (FileSystem, WholeFile,
# AtomicFile, ThisThread and the one wait, WaitMs), so every host and test sees the same files,
# the same clock and the same waits.
set -euo pipefail
cd "$(dirname "$0")/.."

pattern='#include[[:space:]]*<(fstream|filesystem)>|std::(filesystem|this_thread|[io]?fstream)\b'
if hits=$(grep -rnE "$pattern" framework/ --include='*.h' --include='*.cpp'); then
    echo "framework/ must go through platform/ for files and threads:" >&2
    echo "$hits" >&2
    exit 1
fi
echo "layers: framework/ reaches files and threads only through platform/"

# The game stands on the framework, the text engine and the activity services: never on the
# shell, a platform backend or a window system.
game_pattern='#include[[:space:]]*[<"](shell/|platform/qt/|activities/(airshow|rebus|stadium|cluecentral)/|Q[A-Za-z]*[>"]|SDL)'
if [ -d game ] && hits=$(grep -rnE "$game_pattern" game/ --include='*.h' --include='*.cpp'); then
    echo "game/ may use only framework/, text/, activities/services/ and platform/:" >&2
    echo "$hits" >&2
    exit 1
fi
echo "layers: game/ keeps to the framework, the text engine and the activity services"
