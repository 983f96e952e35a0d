#!/usr/bin/env bash
# Plants one broken layer rule at a time into a small copy of the tree (the layer table and the
# file that gets the line, or a link graph with the folder of each target) and expects
# scripts/check-layers.sh to fail with that file, that line and that rule, and with nothing else;
# lines that only look like a broken rule must pass; a copy of the tree whose test program links
# another activity must fail when the check runs bare; then the tree itself, with its link
# graph, must pass.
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

# file | planted line(s) (\n ends a line; the rule is reported on the first) | what the report
# must say about it
cases=$(cat <<'TABLE'
framework/core/XString.cpp|#include "game/NavPane.h"|framework/core may not include game
framework/display/XPane.cpp|#include <QWidget>|<QWidget> is not a C++ standard library header; framework/
framework/media/XColorTable.cpp|#include <SDL2/SDL.h>|<SDL2/SDL.h> is not a C++ standard library header
framework/core/XTimer.cpp|#include <unistd.h>|<unistd.h> is not a C++ standard library header
text/CTextBox.cpp|#include <QWidget>|<QWidget> is not a C++ standard library header; text/
text/CTextButtonBase.cpp|  #  include <unistd.h>|<unistd.h> is not a C++ standard library header; text/
game/NavPane.cpp|#include <QtWidgets/QWidget>|<QtWidgets/QWidget> is not a C++ standard library header; game/
game/XIsland.cpp|#include "shell/CWApp.h"|game may not include shell
game/XIsland.cpp|#include "activities/services/files/SFileInfo.h"|game may not include activities/services
activities/services/files/SFileInfo.cpp|#include <pthread.h>|<pthread.h> is not a C++ standard library header; activities/
activities/airshow/Airshow.cpp|#include "activities/rebus/Rebus.h"|activities/airshow may not include activities/rebus
framework/sound/XSound.cpp|#include "framework/display/XWindow.h"|framework/sound may not include framework/display
framework/sound/XSound.cpp|#include "framework//display/XWindow.h"|framework/sound may not include framework/display ("framework/display/XWindow.h"
framework/core/XString.cpp|#include "framework/core/../../game/NavPane.h"|framework/core may not include game ("game/NavPane.h"
framework/display/XSequence.cpp|#include "framework/movie/XMovie.h"|framework/display may not include framework/movie
framework/core/XTimer.cpp|#include "platform/qt/QtHost.h"|framework/core may not include platform/qt
framework/media/XColorTable.cpp|#include <immintrin.h>|<immintrin.h> is not a C++ standard library header
companions/register/CRegApp.cpp|#include "game/NavPane.h"|companions/register may not include game
companions/register/CRegApp.cpp|#include "shell/CWApp.h"|companions/register may not include shell
companions/register/CRegApp.cpp|#include "companions/dxsetup/DxSetup.h"|companions/register may not include companions/dxsetup
text/CTextBox.cpp|#include "XString.h"|"XString.h" names no folder of cmake/layers.txt
framework/core/XString.cpp|#include <fstream>|<fstream> under framework/: files, waits and clocks go through platform/
framework/media/XColorTable.cpp|#include <filesystem>|<filesystem> under framework/
framework/sound/XSound.cpp|    std::this_thread::sleep_for(std::chrono::milliseconds(5));|std::this_thread under framework/
framework/core/XTimer.cpp|std::ofstream out("x");|std::ofstream under framework/
framework/core/XTimer.cpp|auto gNow = std::chrono::system_clock::now();|std::chrono::system_clock under framework/
text/CTextBox.cpp|  #  include <fstream>|<fstream> under text/
text/CTextBox.cpp|    const auto t = std::chrono::high_resolution_clock::now();|std::chrono::high_resolution_clock under text/
game/NavPane.cpp|    std::ifstream in(path, std::ios::binary);|std::ifstream under game/: files, waits and clocks go through platform/
game/NavPane.cpp|namespace fs = std::filesystem;|std::filesystem under game/
game/NavPane.cpp|        std::this_thread::yield();|std::this_thread under game/
game/NavPane.cpp|    const auto start = std::chrono::steady_clock::now();|std::chrono::steady_clock under game/
game/NavPane.cpp|using Clock = chrono::file_clock;|chrono::file_clock under game/
activities/airshow/AFlightLog.cpp|    std::ifstream in(path);|std::ifstream under activities/: files, waits and clocks go through platform/
activities/rebus/RebusBoard.cpp|    if (std::filesystem::exists(path)) {|std::filesystem under activities/
activities/stadium/FSM.cpp|    std::this_thread::sleep_for(kStep);|std::this_thread under activities/
activities/cluecentral/CluePane.cpp|    auto now = std::chrono::steady_clock::now();|std::chrono::steady_clock under activities/
activities/services/files/SFileInfo.cpp|#include <filesystem>|<filesystem> under activities/
tests/activities/airshow/AFlightLogTest.cpp|#include "activities/rebus/board/RebusBoard.h"|the tests of activities/airshow may not include activities/rebus ("activities/rebus/board/RebusBoard.h"; cmake/layers.txt)
tests/activities/stadium/FSMTest.cpp|#include "tests/activities/rebus/RebusPaneScene.h"|the tests of activities/stadium may not include "tests/activities/rebus/RebusPaneScene.h": the tests of activities/rebus, a folder activities/stadium may not use
tests/text/SampleFontsTest.cpp|#include "game/NavIds.h"|the tests of text may not include game
tests/game/NavPaneTest.cpp|#include "shell/CWApp.h"|the tests of game may not include shell
tests/game/NavPaneTest.cpp|#include "tools/samplegen/SourceReader.h"|the tests of game may not include tools
tests/framework/core/XStringTest.cpp|#include <QWidget>|<QWidget> is not a C++ standard library, C library or GoogleTest header; the tests of framework/core
tests/activities/rebus/RebusBoardTest.cpp|#include <SDL2/SDL.h>|<SDL2/SDL.h> is not a C++ standard library, C library or GoogleTest header
tests/game/NavPaneTest.cpp|#include "platform/qt/QtHost.h"|the tests of game may not include platform/qt
tests/framework/movie/XMovieTest.cpp|#include "MovieTestSupport.h"|"MovieTestSupport.h" names no folder of cmake/layers.txt
framework/core/XString.cpp|    FILE *f = std::fopen("x", "r");|std::fopen under framework/: the environment, C files, commands and processes go through platform/
framework/display/XPane.cpp|static auto *open = &std::fopen;|std::fopen under framework/
framework/media/XColorTable.cpp|    FILE *f = fopen("x", "r");|fopen under framework/
game/NavPane.cpp|    const char *home = std::getenv("HOME");|std::getenv under game/
game/NavPane.cpp|    if (::getenv("X")) {|::getenv under game/
text/CTextBox.cpp|    std::system("ls");|std::system under text/
activities/services/files/SFileInfo.cpp|    FILE *p = popen("ls", "r");|popen under activities/
activities/stadium/FSM.cpp|    if (fork() == 0) {|fork under activities/
text/CTextBox.cpp|extern "C" int puts(const char *);|extern "C" under text/: declare no system function by hand
activities/rebus/BrushTracker.cpp|extern "C" {|extern "C" under activities/
framework/core/XString.cpp|/* why */ #include "game/NavPane.h"|framework/core may not include game ("game/NavPane.h"
framework/core/XString.cpp|#include /* why */ "game/NavPane.h"|framework/core may not include game ("game/NavPane.h"
framework/core/XString.cpp|#include /* a comment\n   of two lines */ "game/NavPane.h"|framework/core may not include game ("game/NavPane.h"
framework/core/XString.cpp|#include \\\n    "game/NavPane.h"|framework/core may not include game ("game/NavPane.h"
framework/core/XString.cpp|#inc\\\nlude <game/NavPane.h>|framework/core may not include game ("game/NavPane.h"
framework/core/XString.cpp|%:include "game/NavPane.h"|framework/core may not include game ("game/NavPane.h"
text/CTextBox.cpp|  %:  include <QWidget>|<QWidget> is not a C++ standard library header; text/
text/CTextBox.cpp|/**/ # /**/ include /**/ <fstream>|<fstream> under text/
game/NavPane.cpp|#include kShell|#include through a macro (kShell) under game/
TABLE
)

# Files that only look like they break a rule: comments, texts, other names (\n ends a line).
passes=$(cat <<'TABLE'
game/NavPane.cpp|// std::getenv and std::system("x") are for platform/ only
game/NavPane.cpp|/* fopen("x", "r");\n   extern "C" int puts(const char *); */ int gAfterTheComment = 0;
text/CTextBox.cpp|const char *kText = "popen(\"ls\") and extern \"C\"";
text/CTextBox.cpp|const char kQuote = '"'; int gAfterTheQuote = 0; // fork()
framework/core/XTimer.cpp|void Tick(Host &host) { host.system(); host->fork(); }
game/NavPane.cpp|// std::ifstream, std::filesystem and std::chrono::steady_clock::now() are for platform/\nint gSteadyClocks = 0; platform::SteadyClock gClock;
activities/stadium/FSM.cpp|const char *kText = "std::this_thread::sleep_for and <fstream>";\nusing Wait = std::chrono::milliseconds;
tests/game/NavPaneTest.cpp|#include "tests/framework/media/ResourceTestSupport.h"\n#include "tests/support/TempDir.h"\n#include "tests/game/GameSceneSupport.h"
tests/activities/rebus/RebusBoardTest.cpp|#include "tests/activities/services/ProblemManagerScene.h"\n#include "tools/orblib/OrbArchiveWriter.h"
tests/activities/services/SavedWorkHeaderTest.cpp|#include <gmock/gmock.h>\n#include <sys/stat.h>\n#include <unistd.h>\n#include <filesystem>\nnamespace fs = std::filesystem; std::ifstream gIn;
tests/shell/CWAppTest.cpp|#include <QWidget>\n#include "platform/qt/QtHost.h"\n#include "tests/platform/qt/PdfReadBack.h"
tests/support/QtTestApp.h|#include <QApplication>\n#include <sys/wait.h>
game/NavPane.cpp|/*\n#include "shell/CWApp.h"\n*/ const char *kRaw = R"x(\n#include <QWidget>\n)x";\n// a comment whose line goes on \\\n#include <SDL2/SDL.h>\nconst char *kText = "%:include <QWidget>";
framework/core/XString.cpp|#include /* <QWidget> */ <cstdint>\n#include <string> // "game/NavPane.h"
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

plant_tree() { # <tree> <file>: the layer table, the tools' build files and <file>'s folder
    mkdir -p "$1/cmake" "$1/$(dirname "$2")"
    cp "$src/cmake/layers.txt" "$1/cmake/"
    (cd "$src" && cp --parents tools/*/CMakeLists.txt "$1/" 2>/dev/null) || true
}

# Each planted tree is checked on its own, several at once: one at a time, the hundred-odd checks
# outlast CTest's bound on a busy machine. A case's report goes to a file of its own; each failure
# in it starts with "FAIL".
run_case() { # <n> <file> <line> <rule>
    local n=$1 file=$2 line=$3 rule=$4 tree=$work/case$1 at
    plant_tree "$tree" "$file"
    # The real file when there is one, so the rest of it must keep passing.
    if [ -f "$src/$file" ]; then cp "$src/$file" "$tree/$file"; else : >"$tree/$file"; fi
    at=$(($(wc -l <"$tree/$file") + 1))
    printf '%b\n' "$line" >>"$tree/$file"
    bash "$check" --no-graph "$tree" >"$work/out$n" 2>&1
    expect_failure "$file: $line" "$work/out$n" $? "$file:$at: $rule"
}

run_pass() { # <m> <file> <line>
    local m=$1 file=$2 line=$3 tree=$work/pass$1
    plant_tree "$tree" "$file"
    printf '%b\n' "$line" >"$tree/$file"
    if ! bash "$check" --no-graph "$tree" >"$work/pout$m" 2>&1; then
        echo "FAIL $file: $line: reported as broken"; sed 's/^/    /' "$work/pout$m"
    fi
}

parallel=$(nproc 2>/dev/null || echo 2)
throttle() {
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
}

n=0
while IFS='|' read -r file line rule; do
    n=$((n + 1))
    throttle
    run_case "$n" "$file" "$line" "$rule" >"$work/report-case$n" &
done <<<"$cases"

m=0
while IFS='|' read -r file line; do
    m=$((m + 1))
    throttle
    run_pass "$m" "$file" "$line" >"$work/report-pass$m" &
done <<<"$passes"
wait
for report in "$work"/report-*; do
    if [ -s "$report" ]; then
        cat "$report"
        failures=$((failures + $(grep -c '^FAIL ' "$report")))
    fi
done

# Two units that include each other, however the include is spelled (in quotes or in angle
# brackets): a new loop, named with the path round it; the same loop on the list of loops the code
# already had passes. A listed loop that is gone (never there, or broken up) fails until the list
# is written again, and the list is not written again while a new loop stands.
tree=$work/loop
plant_tree "$tree" framework/core/XLoopA.h
printf '#pragma once\n#include "framework/core/XLoopB.h"\n' >"$tree/framework/core/XLoopA.h"
printf '#pragma once\n' >"$tree/framework/core/XLoopB.h"
for spelling in '#include "framework/core/XLoopA.h"' '#include "framework//core/XLoopA.h"' \
    '#include "framework/core/../core/XLoopA.h"' '#include <framework/core/XLoopA.h>' \
    '/* why */ #include "framework/core/XLoopA.h"' '#include /* why */ "framework/core/XLoopA.h"' \
    '#include \\\n"framework/core/XLoopA.h"' '%:include "framework/core/XLoopA.h"'; do
    rm -f "$tree/cmake/include-loops.txt"
    printf '#include "framework/core/XLoopB.h"\n%b\n' "$spelling" >"$tree/framework/core/XLoopB.cpp"
    bash "$check" --no-graph "$tree" >"$work/out" 2>&1
    expect_failure "an include loop through $spelling" "$work/out" $? \
        "framework/core/XLoopA: a new include loop: framework/core/XLoopA -> framework/core/XLoopB -> framework/core/XLoopA"
done
listed='framework/core/XLoopA framework/core/XLoopB'
printf '%s\n' "$listed" >"$tree/cmake/include-loops.txt"
if ! bash "$check" --no-graph "$tree" >"$work/out" 2>&1; then
    echo "FAIL a listed include loop: reported as broken"; sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
fi
printf '%s\nframework/core/XGoneA framework/core/XGoneB\n' "$listed" >"$tree/cmake/include-loops.txt"
bash "$check" --no-graph "$tree" >"$work/out" 2>&1
expect_failure "a listed loop never there" "$work/out" $? \
    "cmake/include-loops.txt:2: a listed include loop is gone or smaller (2 units from framework/core/XGoneA)"
# A third unit that closes a bigger loop round the listed one: a new loop that names the listed
# one it took in, which is not reported gone.
printf '%s\n' "$listed" >"$tree/cmake/include-loops.txt"
printf '#pragma once\n#include <framework/core/XLoopA.h>\n' >"$tree/framework/core/XLoopC.h"
printf '#pragma once\n#include "framework/core/XLoopB.h"\n#include "framework/core/XLoopC.h"\n' \
    >"$tree/framework/core/XLoopA.h"
bash "$check" --no-graph "$tree" >"$work/out" 2>&1
expect_failure "a new loop round a listed one" "$work/out" $? \
    "a new include loop: framework/core/XLoopA -> framework/core/XLoopC -> framework/core/XLoopA (3 units; it takes in the listed loop cmake/include-loops.txt:1;"
if grep -q "gone or smaller" "$work/out"; then
    echo "FAIL a listed loop taken into a new one: reported as gone"; sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
fi
rm "$tree/framework/core/XLoopC.h"
printf '#pragma once\n#include "framework/core/XLoopB.h"\n' >"$tree/framework/core/XLoopA.h"
printf '#include "framework/core/XLoopB.h"\n' >"$tree/framework/core/XLoopB.cpp"
printf '%s\n' "$listed" >"$tree/cmake/include-loops.txt"
bash "$check" --no-graph "$tree" >"$work/out" 2>&1
expect_failure "a listed loop broken up" "$work/out" $? \
    "cmake/include-loops.txt:1: a listed include loop is gone or smaller"
printf '#include "framework/core/XLoopA.h"\n' >"$tree/framework/core/XLoopB.cpp"
printf 'framework/core/XGoneA framework/core/XGoneB\n' >"$tree/cmake/include-loops.txt"
if python3 "$src/scripts/check-include-loops.py" --write "$tree" >"$work/out" 2>&1 ||
    grep -q XLoopA "$tree/cmake/include-loops.txt"; then
    echo "FAIL the list of loops was written with a new loop on it"; sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
fi

# Link graphs as cmake --graphviz writes them, with the folder of each target as the configure
# writes it beside them: the allowed links below, and one planted link.
folders=$(cat <<'TABLE'
platform STATIC_LIBRARY platform
framework_core STATIC_LIBRARY framework/core
resources STATIC_LIBRARY resources
framework_media STATIC_LIBRARY framework/media
framework_display STATIC_LIBRARY framework/display
game STATIC_LIBRARY game
activities_services STATIC_LIBRARY activities/services
activities_airshow STATIC_LIBRARY activities/airshow
activities_rebus STATIC_LIBRARY activities/rebus
shell STATIC_LIBRARY shell
harrowmere EXECUTABLE apps/harrowmere
tools_orblib STATIC_LIBRARY tools/orblib
tools_msrlib STATIC_LIBRARY tools/msrlib
test_main OBJECT_LIBRARY tests/main
test_support STATIC_LIBRARY tests/support
test_framework_display EXECUTABLE tests/framework/display
test_activities_airshow EXECUTABLE tests/activities/airshow
test_apps_harrowmere EXECUTABLE tests/apps/harrowmere
bench_DrawBench EXECUTABLE bench
TABLE
)
allowed="platform Threads::Threads
framework_core platform
framework_media framework_core
framework_media resources
framework_display framework_media
game framework_display
activities_services game
activities_airshow activities_services
activities_rebus game
shell Qt6::Widgets
shell activities_services
harrowmere shell
tools_msrlib tools_orblib
test_support GTest::gtest
test_support framework_core
test_framework_display framework_display
test_framework_display test_main
test_framework_display test_support
test_framework_display tools_msrlib
test_framework_display GTest::gtest
test_framework_display test_framework_display
test_apps_harrowmere harrowmere
test_activities_airshow activities_airshow
test_activities_airshow activities_services
test_activities_airshow test_support
bench_DrawBench game
bench_DrawBench activities_rebus"

graph_case() { # <folder> <edges, "from to" a line>: writes <folder>/links.dot and its folders
    local dir=$1 i=0 from to
    mkdir -p "$dir/cmake"
    cp "$src/cmake/layers.txt" "$dir/cmake/"
    printf '%s\n' "$folders" >"$dir/link-folders.txt"
    declare -A id=()
    {
        printf 'digraph "Harrowmere" {\nnode [\n  fontsize = "12"\n];\n'
        while read -r from to; do
            for name in "$from" "$to"; do
                if [ -z "${id[$name]:-}" ]; then
                    id[$name]=node$i
                    printf '    "node%d" [ label = "%s", shape = octagon ];\n' "$i" "$name"
                    i=$((i + 1))
                fi
            done
            printf '    "%s" -> "%s" [ style = dotted ] // %s -> %s\n' "${id[$from]}" "${id[$to]}" \
                "$from" "$to"
        done <<<"$2"
        echo "}"
    } >"$dir/links.dot"
}

# planted link | what the report must say about it
links=$(cat <<'TABLE'
framework_core tools_orblib|framework/core/CMakeLists.txt: framework_core (framework/core) may not link tools_orblib (tools; cmake/layers.txt)
platform tools_msrlib|platform/CMakeLists.txt: platform (platform) may not link tools_msrlib (tools; cmake/layers.txt)
activities_airshow activities_rebus|activities/airshow/CMakeLists.txt: activities_airshow (activities/airshow) may not link activities_rebus (activities/rebus; cmake/layers.txt)
test_framework_display game|tests/framework/display/CMakeLists.txt: test_framework_display (framework/display) may not link game (game; cmake/layers.txt)
test_framework_display activities_services|test_framework_display (framework/display) may not link activities_services
test_activities_airshow activities_rebus|tests/activities/airshow/CMakeLists.txt: test_activities_airshow (activities/airshow) may not link activities_rebus (activities/rebus; cmake/layers.txt)
framework_media Qt6::Gui|framework/media/CMakeLists.txt: framework_media links Qt6::Gui, from outside the tree; framework/ reaches the system only through platform/
game /usr/lib/libSDL2.so|game links /usr/lib/libSDL2.so, from outside the tree; game/
test_framework_display Qt6::Widgets|test_framework_display links Qt6::Widgets, from outside the tree
game test_support|game/CMakeLists.txt: game may not link test_support (tests/support): test support is for test programs
TABLE
)
k=0
while IFS='|' read -r edge rule; do
    k=$((k + 1))
    graph_case "$work/link$k" "$allowed
$edge"
    bash "$check" --graph "$work/link$k/links.dot" "$work/link$k" >"$work/out" 2>&1
    expect_failure "link $edge" "$work/out" $? "$rule"
done <<<"$links"

# The allowed links alone pass; a graph without the folders beside it is no graph.
graph_case "$work/links" "$allowed"
if ! bash "$check" --graph "$work/links/links.dot" "$work/links" >"$work/out" 2>&1; then
    echo "FAIL the allowed links are reported as broken"; sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
fi
rm "$work/links/link-folders.txt"
bash "$check" --graph "$work/links/links.dot" "$work/links" >"$work/out" 2>&1
rc=$?
if [ "$rc" -ne 2 ] || ! grep -q 'no target folders at' "$work/out"; then
    echo "FAIL a graph without its folders: exit $rc"; sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
fi

# A cycle of links that the table allows one by one (two libraries of one folder).
graph_case "$work/graph" "$allowed
tools_orblib tools_msrlib"
bash "$check" --graph "$work/graph/links.dot" "$work/graph" >"$work/out" 2>&1
expect_failure "link cycle" "$work/out" $? "links.dot: the library link graph has a cycle:" \
    tools_orblib tools_msrlib

# Run bare, the check configures a copy of the tree with its tests, so a test program's link is
# judged: one that links another activity is refused.
mkdir -p "$work/bare"
if [ -d "$src/.git" ] || [ -f "$src/.git" ]; then
    git -C "$src" ls-files -z --cached --others --exclude-standard |
        tar -C "$src" --null -T - -cf - | tar -C "$work/bare" -xf -
else
    tar -C "$src" --exclude='./build*' -cf - . | tar -C "$work/bare" -xf -
fi
lists=$(grep -l 'harrow_test_folder(activities/airshow' -r "$work/bare/tests/activities/airshow" \
    --include=CMakeLists.txt | head -n 1)
echo 'target_link_libraries(test_activities_airshow PRIVATE activities_rebus)' >>"$lists"
bash "$check" "$work/bare" >"$work/out" 2>&1
expect_failure "bare run, test link" "$work/out" $? \
    "test_activities_airshow (activities/airshow) may not link activities_rebus (activities/rebus; cmake/layers.txt)"
rm -rf "$work/bare"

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

echo "$((n + m + k + 17)) layer checks, $failures failed"
[ "$failures" -eq 0 ]
