#!/usr/bin/env bash
# Plants one broken layer rule at a time into a small copy of the tree (the layer table and the
# file that gets the line) and expects scripts/check-layers.sh to fail with that file, that line
# and that rule, and with nothing else; then the tree itself, with its link graph, must pass.
# Usage: CheckLayersTest.sh <source root> [link graph of the build]
# The build's link graph is the one ./test.sh wrote when it configured; without it the tree is
# configured once more in a throwaway folder.
set -uo pipefail
src=$(cd "$1" && pwd)
if [ -n "${2:-}" ] && [ -f "$2" ]; then graph=(--graph "$2"); else graph=(); fi
check=$src/scripts/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# file | planted line | what the report must say about it
cases=$(cat <<'TABLE'
framework/core/XString.cpp|#include "game/NavPane.h"|framework/core may not include game
framework/display/XPane.cpp|#include <QWidget>|<QWidget> is not a C++ standard library header; framework/
framework/media/XColorTable.cpp|#include <SDL2/SDL.h>|<SDL2/SDL.h> is not a C++ standard library header
framework/core/XTimer.cpp|#include <unistd.h>|<unistd.h> is not a C++ standard library header
text/CTextBox.cpp|#include <QWidget>|<QWidget> is not a C++ standard library header; text/
text/CTextButtonBase.cpp|  #  include <unistd.h>|<unistd.h> is not a C++ standard library header; text/
game/NavPane.cpp|#include <QtWidgets/QWidget>|<QtWidgets/QWidget> is not a C++ standard library header; game/
game/XIsland.cpp|#include "shell/CWApp.h"|game may not include shell
game/XIsland.cpp|#include "activities/services/SFileInfo.h"|game may not include activities/services
activities/services/SFileInfo.cpp|#include <pthread.h>|<pthread.h> is not a C++ standard library header; activities/
activities/airshow/Airshow.cpp|#include "activities/rebus/Rebus.h"|activities/airshow may not include activities/rebus
framework/sound/XSound.cpp|#include "framework/display/XWindow.h"|framework/sound may not include framework/display
framework/display/XSequence.cpp|#include "framework/movie/XMovie.h"|framework/display may not include framework/movie
framework/core/XTimer.cpp|#include "platform/qt/QtHost.h"|framework/core may not include platform/qt
framework/media/XColorTable.cpp|#include <immintrin.h>|<immintrin.h> is not a C++ standard library header
companions/register/CRegApp.cpp|#include "game/NavPane.h"|companions/register may not include game
companions/register/CRegApp.cpp|#include "shell/CWApp.h"|companions/register may not include shell
companions/register/CRegApp.cpp|#include "companions/dxsetup/DxSetup.h"|companions/register may not include companions/dxsetup
text/CTextBox.cpp|#include "XString.h"|"XString.h" names no folder of cmake/layers.txt
framework/core/XString.cpp|#include <fstream>|<fstream> under framework/: files and threads go through platform/
framework/media/XColorTable.cpp|#include <filesystem>|<filesystem> under framework/
framework/sound/XSound.cpp|    std::this_thread::sleep_for(std::chrono::milliseconds(5));|std::this_thread under framework/
framework/core/XTimer.cpp|std::ofstream out("x");|std::ofstream under framework/
TABLE
)

expect_failure() { # <name> <output file> <rc> <fragment>...
    local name=$1 out=$2 rc=$3
    shift 3
    if [ "$rc" -ne 1 ]; then
        echo "FAIL $name: exit $rc, not 1"; sed 's/^/    /' "$out"; failures=$((failures + 1)); return
    fi
    for want in "$@"; do
        if ! grep -qF -- "$want" "$out"; then
            echo "FAIL $name: the report lacks \"$want\""; sed 's/^/    /' "$out"
            failures=$((failures + 1)); return
        fi
    done
    if ! grep -qx 'check-layers: 1 broken layer rules (see cmake/layers.txt)' "$out"; then
        echo "FAIL $name: more than the planted rule reported"; sed 's/^/    /' "$out"
        failures=$((failures + 1))
    fi
}

n=0
while IFS='|' read -r file line rule; do
    n=$((n + 1))
    tree=$work/case$n
    mkdir -p "$tree/cmake" "$tree/$(dirname "$file")"
    cp "$src/cmake/layers.txt" "$tree/cmake/"
    # The real file when there is one, so the rest of it must keep passing.
    if [ -f "$src/$file" ]; then cp "$src/$file" "$tree/$file"; else : >"$tree/$file"; fi
    printf '%s\n' "$line" >>"$tree/$file"
    at=$(wc -l <"$tree/$file")
    bash "$check" --no-graph "$tree" >"$work/out" 2>&1
    expect_failure "$file: $line" "$work/out" $? "$file:$at: $rule"
done <<<"$cases"

# A link graph with a cycle, written as cmake --graphviz writes one.
mkdir -p "$work/graph/cmake"
cp "$src/cmake/layers.txt" "$work/graph/cmake/"
cat >"$work/graph/links.dot" <<'DOT'
digraph "Harrowmere" {
node [
  fontsize = "12"
];
    "node0" [ label = "framework_display", shape = octagon ];
    "node1" [ label = "framework_sound", shape = octagon ];
    "node2" [ label = "framework_media", shape = octagon ];
    "node0" -> "node1"  // framework_display -> framework_sound
    "node1" -> "node0"  // framework_sound -> framework_display
    "node1" -> "node2"  // framework_sound -> framework_media
}
DOT
bash "$check" --graph "$work/graph/links.dot" "$work/graph" >"$work/out" 2>&1
expect_failure "link cycle" "$work/out" $? "links.dot: the library link graph has a cycle:" \
    framework_display framework_sound

# A row of the table that lets a layer use one above it.
mkdir -p "$work/table/cmake"
sed 's|^\(framework/sound[[:space:]].*\)$|\1 game|' "$src/cmake/layers.txt" >"$work/table/cmake/layers.txt"
at=$(grep -n '^framework/sound[[:space:]]' "$work/table/cmake/layers.txt" | cut -d: -f1)
bash "$check" --no-graph "$work/table" >"$work/out" 2>&1
expect_failure "table" "$work/out" $? \
    "cmake/layers.txt:$at: framework/sound uses game, which is not on a row above it"

# The tree as it is, with its link graph.
if ! bash "$check" "${graph[@]}" "$src" >"$work/out" 2>&1; then
    echo "FAIL the tree breaks its own layer rules:"; sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
fi

echo "$((n + 3)) layer checks, $failures failed"
[ "$failures" -eq 0 ]
