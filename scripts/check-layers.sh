#!/usr/bin/env bash
# Holds the code to the layer table, cmake/layers.txt. Fails, naming the file, the line and the
# rule, on:
#  - an include of a folder the table does not let the including folder use;
#  - in framework/, text/, game/ and activities/, an angle include that is not a C++ standard
#    library header (the one vector kernel may include its intrinsics header): they reach the
#    outside world only through platform/;
#  - under framework/, file streams, std::filesystem or std::this_thread: files and waits go
#    through platform/ (FileSystem, WholeFile, AtomicFile, ThisThread, WaitMs), so every host and
#    test sees the same files, the same clock and the same waits;
#  - a cycle in the library link graph.
#
# Usage: check-layers.sh [--graph FILE | --build DIR | --no-graph] [ROOT]
#   ROOT          the source tree (default: this script's tree)
#   --graph FILE  the link graph as `cmake --graphviz=FILE` wrote it
#   --build DIR   write the link graph of the configured build folder DIR (configures it again)
#   --no-graph    leave the link graph out
# Without a graph option the tree is configured in a throwaway folder (no tests, no benchmarks).
set -euo pipefail

graph_mode=configure
graph_arg=
root=
while [ $# -gt 0 ]; do
    case $1 in
    --graph) graph_mode=file graph_arg=$2; shift 2 ;;
    --build) graph_mode=build graph_arg=$2; shift 2 ;;
    --no-graph) graph_mode=none; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "check-layers: unknown option $1" >&2; exit 2 ;;
    *) root=$1; shift ;;
    esac
done
root=${root:-$(dirname "$0")/..}
root=$(cd "$root" && pwd)
table=cmake/layers.txt
if [ ! -f "$root/$table" ]; then
    echo "check-layers: $root/$table is missing" >&2
    exit 2
fi

# The one source file that holds a vector kernel, and the intrinsics header it may include.
kernel_file=framework/media/DibRowKernels.cpp
kernel_header=immintrin.h

# The C++ standard library's headers (C++23 included, for what GCC already ships).
std_headers="algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv
cfloat charconv chrono cinttypes ciso646 climits clocale cmath codecvt compare complex concepts
condition_variable coroutine csetjmp csignal cstdalign cstdarg cstdbool cstddef cstdint cstdio
cstdlib cstring ctgmath ctime cuchar cwchar cwctype deque exception execution expected
filesystem format forward_list fstream functional future initializer_list iomanip ios iosfwd
iostream istream iterator latch limits list locale map memory memory_resource mutex new numbers
numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
shared_mutex source_location span spanstream sstream stack stacktrace stdexcept stop_token
streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version"

cd "$root"
report=$(mktemp)
trap 'rm -f "$report"' EXIT

# The table's top folders that exist here; every C++ file under them is read.
mapfile -t tops < <(grep -v '^[[:space:]]*#' "$table" | awk 'NF { split($1, p, "/"); print p[1] }' |
    sort -u | while read -r top; do [ -d "$top" ] && echo "$top"; done)

# Every include line as file:line:text, into one pass that knows the table.
{
    if [ ${#tops[@]} -gt 0 ]; then
        grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
            '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${tops[@]}" || true
    fi
} |
    awk -v table="$table" -v std="$std_headers" -v kfile="$kernel_file" \
        -v kheader="$kernel_header" '
    BEGIN {
        n = 0; tl = 0
        while ((getline line < table) > 0) {
            tl++
            sub(/#.*/, "", line)
            if (split(line, f, /[ \t]+/) == 0) continue
            i = (f[1] == "") ? 2 : 1
            if (f[i] == "") continue
            row = f[i]; rows[++n] = row; uses[row] = " "
            for (j = i + 1; j in f; j++) {
                if (f[j] == "") continue
                uses[row] = uses[row] f[j] " "
                # A layer uses only layers below it.
                if (!(f[j] in seen))
                    fail(table ":" tl, row " uses " f[j] ", which is not on a row above it")
            }
            seen[row] = 1
            explicit[row] = (row !~ /\/\*$/)
        }
        split(std, s, /[ \t\n]+/)
        for (k in s) if (s[k] != "") stdh[s[k]] = 1
    }
    # Sets folder_ and row_ for a path; "" when the path is in no folder of the table. The
    # longest folder wins; a named row wins over a "dir/*" row.
    function resolve(path,    k, r, base, rest, cand, best) {
        folder_ = ""; row_ = ""; best = -1
        for (k = 1; k <= n; k++) {
            r = rows[k]
            if (explicit[r]) {
                if (path == r || index(path, r "/") == 1) {
                    if (length(r) >= best) { best = length(r); folder_ = r; row_ = r }
                }
            } else {
                base = substr(r, 1, length(r) - 1)
                if (index(path, base) != 1) continue
                rest = substr(path, length(base) + 1)
                if (rest !~ /^[^\/]+\//) continue
                cand = base substr(rest, 1, index(rest, "/") - 1)
                if (cand in explicit) continue
                if (length(cand) > best) { best = length(cand); folder_ = cand; row_ = r }
            }
        }
    }
    function fail(where, rule) { print where ": " rule; bad++ }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        lineno = rest; sub(/:.*/, "", lineno)
        text = substr(rest, length(lineno) + 2)
        where = file ":" lineno
        resolve(file); from = folder_; fromrow = row_
        if (from == "") next
        quoted = (text ~ /include[ \t]*"/)
        header = text
        if (quoted) { sub(/^[^"]*"/, "", header); sub(/".*/, "", header) }
        else { sub(/^[^<]*</, "", header); sub(/>.*/, "", header) }
        resolve(header); to = folder_; torow = row_
        if (to != "") {
            if (to == from || index(uses[fromrow], " " to " ") || \
                (torow != to && index(uses[fromrow], " " torow " ")))
                next
            fail(where, from " may not include " to " (\"" header "\"; cmake/layers.txt)")
            next
        }
        if (quoted) {
            fail(where, "\"" header "\" names no folder of cmake/layers.txt; " \
                 "include from the repository root")
            next
        }
        if ((from "/") ~ /^(framework|text|game|activities)\//) {
            if (header in stdh) next
            if (file == kfile && header == kheader) next
            fail(where, "<" header "> is not a C++ standard library header; " \
                 substr(from, 1, index(from "/", "/") - 1) \
                 "/ reaches the system only through platform/")
        }
    }
    END { exit 0 }
    ' >>"$report"

# File streams, std::filesystem and the calling thread under framework/.
if [ -d framework ]; then
    old='#[[:space:]]*include[[:space:]]*<(fstream|filesystem)>|std::(filesystem|this_thread|[io]?fstream)\b'
    { grep -rnoE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        "$old" framework || true; } |
        sed -E 's/^([^:]*:[0-9]+):[[:space:]]*(#[[:space:]]*include[[:space:]]*)?(.*)/\1: \3 under framework\/: files and threads go through platform\/ (FileSystem, WholeFile, AtomicFile, ThisThread)/' \
            >>"$report"
fi

# The library link graph: its edges into tsort, which names a cycle when there is one.
graph=
case $graph_mode in
configure | build)
    if [ "$graph_mode" = build ]; then
        dir=$graph_arg
    else
        dir=$(mktemp -d)
        trap 'rm -f "$report"; rm -rf "$dir"' EXIT
    fi
    mkdir -p "$dir"
    printf 'set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n' \
        >"$dir/CMakeGraphVizOptions.cmake"
    extra=()
    [ "$graph_mode" = configure ] && extra=(-G Ninja -DHARROW_BUILD_TESTS=OFF -DHARROW_BUILD_BENCH=OFF)
    if ! cmake -S "$root" -B "$dir" "${extra[@]}" --graphviz="$dir/links.dot" >"$dir/graph.log" 2>&1; then
        cat "$dir/graph.log" >&2
        echo "check-layers: configuring $root for the link graph failed" >&2
        exit 2
    fi
    graph=$dir/links.dot
    ;;
file) graph=$graph_arg ;;
esac
if [ -n "$graph" ]; then
    if [ ! -f "$graph" ]; then
        echo "check-layers: no link graph at $graph" >&2
        exit 2
    fi
    # Nodes: "node3" [ label = "framework_core", ... ];  edges: "node3" -> "node0" ...
    edges=$(awk '
        /^[ \t]*"[^"]+"[ \t]*\[[ \t]*label[ \t]*=/ {
            id = $0; sub(/^[ \t]*"/, "", id); sub(/".*/, "", id)
            name = $0; sub(/^[^=]*=[ \t]*"/, "", name); sub(/".*/, "", name)
            label[id] = name
        }
        /^[ \t]*"[^"]+"[ \t]*->[ \t]*"[^"]+"/ {
            a = $0; sub(/^[ \t]*"/, "", a); sub(/".*/, "", a)
            b = $0; sub(/^[^>]*>[ \t]*"/, "", b); sub(/".*/, "", b)
            edge[++m] = a " " b
        }
        END {
            for (i = 1; i <= m; i++) {
                split(edge[i], e, " ")
                print (e[1] in label ? label[e[1]] : e[1]), (e[2] in label ? label[e[2]] : e[2])
            }
        }' "$graph")
    if ! loop=$(tsort <<<"$edges" 2>&1 >/dev/null); then
        members=$(sed -n 's/^tsort: \([^:]*\)$/\1/p' <<<"$loop" | grep -v 'input contains a loop' |
            tr '\n' ' ')
        echo "$(basename "$graph"): the library link graph has a cycle: ${members% }" >>"$report"
    fi
fi

if [ -s "$report" ]; then
    cat "$report" >&2
    echo "check-layers: $(wc -l <"$report") broken layer rules (see cmake/layers.txt)" >&2
    exit 1
fi
echo "layers: every include and link keeps to cmake/layers.txt"
