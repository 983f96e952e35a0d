#!/usr/bin/env bash
# Holds the code to the layer table, cmake/layers.txt. Fails, naming the file, the line and the
# rule, on:
#  - an include of a folder the table does not let the including folder use; a file under
#    tests/<folder> is ruled by <folder>'s row, and may include besides the test helpers of the
#    folders that row names (tests/<used folder>/...), the test support (tests/ folders of no
#    row), the headers of the tools' libraries, GoogleTest and GoogleMock;
#  - in framework/, text/, game/ and activities/, an angle include that is not a C++ standard
#    library header (the one vector kernel may include its intrinsics header): they reach the
#    outside world only through platform/; their tests may include the C library's headers and
#    GoogleTest's too, but no Qt nor any other outside library;
#  - in the same folders (not their tests), a call that reaches the system past platform/ (the
#    environment, C file handles, commands and processes: std::getenv, std::fopen, std::system,
#    popen, exec, fork and their kin) or a hand-declared extern "C" function;
#  - in the same folders (not their tests), file streams, std::filesystem, std::this_thread or a
#    std::chrono clock: files, waits and time go through platform/ (FileSystem, WholeFile,
#    AtomicFile, ThisThread, WaitMs, Clock), so every host and test sees the same files, the
#    same clock and the same waits;
#  - a link the table does not allow: a target links only targets of its own folder and of the
#    folders its row names; a test program under tests/<folder> links what <folder> may use,
#    the test support (the targets of tests/ that belong to no folder of the table), the tools'
#    libraries that make test inputs, and GoogleTest; targets of framework/, text/, game/ and
#    activities/ (and their tests, but for GoogleTest) link nothing from outside the tree;
#  - a cycle in the library link graph;
#  - an include loop between units that cmake/include-loops.txt does not list, or a loop it lists
#    that is no longer there as listed (scripts/check-include-loops.py).
# Includes are read as the compiler reads them (scripts/include_reader.py): a comment or a spliced
# line break around the `#` or after `include`, and `%:include`, hide none. In framework/, text/,
# game/ and activities/ (not their tests) an include must name its header, not a macro. A quoted
# include is judged by the path it names, however it is spelled ("game//X.h",
# "framework/core/../../game/X.h").
#
# Usage: check-layers.sh [--graph FILE | --build DIR | --no-graph] [ROOT]
#   ROOT          the source tree (default: this script's tree)
#   --graph FILE  the link graph as `cmake --graphviz=FILE` wrote it; the configure writes each
#                 target's folder beside it (link-folders.txt)
#   --build DIR   write the link graph of the configured build folder DIR (configures it again)
#   --no-graph    leave the link graph out
# Without a graph option the tree is configured in a throwaway folder with its tests (so the
# test programs' links are judged too) and no benchmarks.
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
here=$(cd "$(dirname "$0")" && pwd)
root=${root:-$here/..}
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

# The C library's headers (POSIX and the Linux ones under sys/): the tests of framework/, text/,
# game/ and activities/ may include them to set up what they test (a read-only folder, root).
c_headers="aio.h arpa/inet.h assert.h cpio.h ctype.h dirent.h dlfcn.h errno.h fcntl.h fenv.h
float.h fnmatch.h ftw.h glob.h grp.h iconv.h inttypes.h langinfo.h libgen.h limits.h locale.h
math.h netdb.h net/if.h netinet/in.h netinet/tcp.h poll.h pthread.h pwd.h sched.h semaphore.h
setjmp.h signal.h spawn.h stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h strings.h
syslog.h termios.h time.h unistd.h utime.h wchar.h wctype.h"

# The table, and where a path belongs in it, for the awk programs below: read_table() fills
# rows[1..n], uses[row] (" a b ") and explicit[row]; resolve(path) sets folder_ (the folder the
# path belongs to) and row_ (the row that rules it), both "" for a path in no folder of the table.
table_awk='
    function read_table(complain,    line, f, i, j, tl) {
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
                if (complain && !(f[j] in seen))
                    fail(table ":" tl, row " uses " f[j] ", which is not on a row above it")
            }
            seen[row] = 1
            explicit[row] = (row !~ /\/\*$/)
        }
        close(table)
    }
    # The longest folder wins; a named row wins over a "dir/*" row.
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
    # Whether folder `to` (ruled by row `torow`) is one that row `fromrow` of folder `from` may use.
    function may_use(from, fromrow, to, torow) {
        return to == from || index(uses[fromrow], " " to " ") || \
            (torow != to && index(uses[fromrow], " " torow " "))
    }
    function fail(where, rule) { print where ": " rule; bad++ }
    # The path a quoted include names, however it is spelled: "game//X.h" and
    # "framework/core/../../game/X.h" are both under game/.
    function normal(path,    part, k, m, out, keep) {
        m = 0
        split(path, part, "/")
        for (k = 1; k in part; k++) {
            if (part[k] == "" || part[k] == ".") continue
            if (part[k] == ".." && m > 0 && keep[m] != "..") { m--; continue }
            keep[++m] = part[k]
        }
        out = ""
        for (k = 1; k <= m; k++) out = out (k > 1 ? "/" : "") keep[k]
        return out
    }
'

cd "$root"
report=$(mktemp)
loops=$(mktemp)
scratch=
cleanup() {
    rm -f "$report" "$loops"
    if [ -n "$scratch" ]; then rm -rf "$scratch"; fi
}
trap cleanup EXIT

# The table's top folders that exist here; every C++ file under them is read.
mapfile -t tops < <(grep -v '^[[:space:]]*#' "$table" | awk 'NF { split($1, p, "/"); print p[1] }' |
    sort -u | while read -r top; do [ -d "$top" ] && echo "$top"; done)

# The tools' folders that hold a library (one that makes test inputs), as " tools/a tools/b ".
toollibs=" $({ grep -lE '(harrow_library|add_library)[[:space:]]*\(' tools/*/CMakeLists.txt 2>/dev/null ||
    true; } | sed 's|/CMakeLists.txt$||' | tr '\n' ' ')"

# Every include as file:line:#include "name", read as the compiler reads it (a comment or a
# spliced line break around the `#` and the keyword, the %: digraph), into one pass that knows
# the table; the tests' too. The same reading then looks for include loops between units: none
# but those the code already had (cmake/include-loops.txt); its report is kept for the end.
list=()
for dir in "${tops[@]}" tests; do [ -d "$dir" ] && list+=(--list "$dir"); done
python3 "$here/check-include-loops.py" "${list[@]}" "$root" 2>"$loops" |
    awk -v table="$table" -v std="$std_headers" -v libc="$c_headers" -v kfile="$kernel_file" \
        -v kheader="$kernel_header" -v toollibs="$toollibs" "$table_awk"'
    BEGIN {
        read_table(1)
        split(std, s, /[ \t\n]+/)
        for (k in s) if (s[k] != "") stdh[s[k]] = 1
        split(libc, s, /[ \t\n]+/)
        for (k in s) if (s[k] != "") libch[s[k]] = 1
    }
    function outer(f) { return (f "/") ~ /^(framework|text|game|activities)\// }
    function top(f) { return substr(f, 1, index(f "/", "/") - 1) }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        lineno = rest; sub(/:.*/, "", lineno)
        text = substr(rest, length(lineno) + 2)
        where = file ":" lineno
        # A test file is ruled by the row of the folder it tests; test support (tests/ folders
        # of no row) includes freely, as its links are free.
        test = (file ~ /^tests\//)
        resolve(test ? substr(file, 7) : file); from = folder_; fromrow = row_
        if (from == "") next
        who = (test ? "the tests of " from : from)
        quoted = (text ~ /^#include "/)
        # A macro that names the header hides it from this check; the outer layers spell theirs.
        if (!quoted && text !~ /^#include </) {
            if (outer(from) && !test)
                fail(where, "#include through a macro (" substr(text, 10) ") under " top(from) \
                     "/: name the header in quotes or angle brackets")
            next
        }
        header = text
        if (quoted) { sub(/^[^"]*"/, "", header); sub(/".*/, "", header); header = normal(header) }
        else { sub(/^[^<]*</, "", header); sub(/>.*/, "", header) }
        # Test support, and the test helpers of the folders the tested folder may use.
        if (test && quoted && header ~ /^tests\//) {
            resolve(substr(header, 7))
            if (folder_ == "" || may_use(from, fromrow, folder_, row_)) next
            fail(where, who " may not include \"" header "\": the tests of " folder_ \
                 ", a folder " from " may not use (cmake/layers.txt)")
            next
        }
        resolve(header); to = folder_; torow = row_
        if (to != "") {
            if (may_use(from, fromrow, to, torow)) next
            if (test) {
                tooldir = header; sub(/\/[^\/]*$/, "", tooldir)
                if (index(toollibs, " " tooldir " ")) next
            }
            fail(where, who " may not include " to " (\"" header "\"; cmake/layers.txt)")
            next
        }
        if (quoted) {
            fail(where, "\"" header "\" names no folder of cmake/layers.txt; " \
                 "include from the repository root")
            next
        }
        if (outer(from)) {
            if (!test && (header == "fstream" || header == "filesystem")) {
                fail(where, "<" header "> under " top(from) "/: files, waits and clocks go " \
                     "through platform/ (FileSystem, WholeFile, AtomicFile, ThisThread, WaitMs, Clock)")
                next
            }
            if (header in stdh) next
            if (file == kfile && header == kheader) next
            if (test) {
                if (header ~ /^(gtest|gmock)\// || header in libch || header ~ /^sys\/[^\/]*\.h$/)
                    next
                fail(where, "<" header "> is not a C++ standard library, C library or " \
                     "GoogleTest header; " who " reach the system only through platform/ " \
                     "and test support")
                next
            }
            fail(where, "<" header "> is not a C++ standard library header; " top(from) \
                 "/ reaches the system only through platform/")
        }
    }
    END { exit 0 }
    ' >>"$report" || true

# Calls that reach the system past platform/, functions declared by hand as extern "C", and
# files, threads and clocks of the standard library in framework/, text/, game/ and activities/:
# comments and literals are read as blank.
reach='getenv|secure_getenv|setenv|unsetenv|putenv|clearenv|fopen|fopen64|freopen|fdopen|tmpfile'
reach="$reach|popen|pclose|system|execl|execlp|execle|execv|execvp|execvpe|execve|fork|vfork"
reach="$reach|posix_spawn|posix_spawnp|dlopen|dlsym"
mapfile -t outer < <(for top in framework text game activities; do
    [ -d "$top" ] && echo "$top"
done)
if [ ${#outer[@]} -gt 0 ]; then
    find "${outer[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) \
        -print0 | sort -z | xargs -0 -r awk -v reach="$reach" -v q="'" '
    function fail(where, rule) { print where ": " rule }
    BEGIN {
        call = "(^|[^A-Za-z0-9_.>])(::[ \t]*)?(" reach ")[ \t]*\\("
        named = "std::(" reach ")([^A-Za-z0-9_]|$)"
        chr = q "([^" q "\\\\]|\\\\.)" q
        # Files, waits and clocks go through platform/, so every host and test sees the same
        # files, the same clock and the same waits.
        clocks = "steady_clock|system_clock|high_resolution_clock|file_clock|utc_clock|" \
            "tai_clock|gps_clock"
        stdio = "std::(filesystem|this_thread|[io]?fstream)" \
            "([^A-Za-z0-9_]|$)|(std::chrono::|chrono::|^|[^A-Za-z0-9_:])(" clocks ")([^A-Za-z0-9_]|$)"
    }
    FNR == 1 { block = 0 }
    {
        line = $0
        gsub(/extern[ \t]*"C"/, "extern_C_", line)
        gsub(chr, "0", line)
        gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
        code = ""
        while (line != "") {
            if (block) {
                p = index(line, "*/")
                if (!p) break
                line = substr(line, p + 2); block = 0; continue
            }
            p1 = index(line, "//"); p2 = index(line, "/*")
            if (p1 && (!p2 || p1 < p2)) { code = code substr(line, 1, p1 - 1); break }
            if (!p2) { code = code line; break }
            code = code substr(line, 1, p2 - 1) " "; line = substr(line, p2 + 2); block = 1
        }
        top = FILENAME; sub(/\/.*/, "", top)
        where = FILENAME ":" FNR
        if (code ~ /extern_C_/)
            fail(where, "extern \"C\" under " top "/: declare no system function by hand; " \
                 top "/ reaches the system only through platform/")
        else if (match(code, stdio)) {
            what = substr(code, RSTART, RLENGTH)
            sub(/^[^A-Za-z:]*/, "", what); sub(/[^A-Za-z0-9_]*$/, "", what)
            fail(where, what " under " top "/: files, waits and clocks go through platform/ " \
                 "(FileSystem, WholeFile, AtomicFile, ThisThread, WaitMs, Clock)")
        } else if (match(code, named) || match(code, call)) {
            what = substr(code, RSTART, RLENGTH)
            sub(/^[^A-Za-z:]*/, "", what); sub(/[^A-Za-z0-9_]*$/, "", what)
            fail(where, what " under " top "/: the environment, C files, commands and " \
                 "processes go through platform/")
        }
    }' >>"$report"
fi

# The library link graph: its edges into tsort, which names a cycle when there is one.
graph=
case $graph_mode in
configure | build)
    if [ "$graph_mode" = build ]; then
        dir=$graph_arg
    else
        dir=$(mktemp -d)
        scratch=$dir
    fi
    mkdir -p "$dir"
    printf 'set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n' \
        >"$dir/CMakeGraphVizOptions.cmake"
    extra=()
    [ "$graph_mode" = configure ] && extra=(-G Ninja -DHARROW_BUILD_TESTS=ON -DHARROW_BUILD_BENCH=OFF)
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
    # Every link against the table, with the folder of each target that the configure wrote.
    folders=$(dirname "$graph")/link-folders.txt
    if [ ! -f "$folders" ]; then
        echo "check-layers: no target folders at $folders (configure again)" >&2
        exit 2
    fi
    awk -v table="$table" "$table_awk"'
    BEGIN { read_table(0) }
    FNR == NR { if (NF >= 3) { type[$1] = $2; folder[$1] = $3 } next }
    { a = $1; b = $2 }
    !((a, b) in done) { done[a, b] = 1; check(a, b) }
    function outer(f) { return (f "/") ~ /^(framework|text|game|activities)\// }
    function check(a, b,    fa, fb, test, from, fromrow, to, where) {
        if (!(a in folder) || a == b) return
        fa = folder[a]; test = (fa ~ /^tests\//)
        resolve((test ? substr(fa, 7) : fa) "/"); from = folder_; fromrow = row_
        # Test support, the benchmarks and the fuzzers: folders of no row, whose links are free.
        if (from == "") return
        where = fa "/CMakeLists.txt"
        if (!(b in folder)) {
            if (!outer(from) || (test && b ~ /^GTest::/)) return
            fail(where, a " links " b ", from outside the tree; " \
                 substr(from, 1, index(from "/", "/") - 1) \
                 "/ reaches the system only through platform/")
            return
        }
        # A program named in a test (its path, the order of the build) is not linked.
        if (type[b] == "EXECUTABLE") return
        fb = folder[b]
        if (fb ~ /^tests\//) {
            resolve(substr(fb, 7) "/")
            if (test && (folder_ == "" || folder_ == from)) return
            fail(where, a " may not link " b " (" fb "): " \
                 (test ? "the tests of another folder" : "test support is for test programs"))
            return
        }
        if (test && fb ~ /^tools\// && type[b] ~ /LIBRARY$/) return
        resolve(fb "/"); to = folder_
        if (to != "" && may_use(from, fromrow, to, row_)) return
        fail(where, a " (" from ") may not link " b " (" (to != "" ? to : fb) "; cmake/layers.txt)")
    }
    ' "$folders" - <<<"$edges" >>"$report"
    if ! loop=$(tsort <<<"$edges" 2>&1 >/dev/null); then
        members=$(sed -n 's/^tsort: \([^:]*\)$/\1/p' <<<"$loop" | grep -v 'input contains a loop' |
            tr '\n' ' ')
        echo "$(basename "$graph"): the library link graph has a cycle: ${members% }" >>"$report"
    fi
fi

cat "$loops" >>"$report"

if [ -s "$report" ]; then
    cat "$report" >&2
    echo "check-layers: $(wc -l <"$report") broken layer rules (see cmake/layers.txt)" >&2
    exit 1
fi
echo "layers: every include and link keeps to cmake/layers.txt"
