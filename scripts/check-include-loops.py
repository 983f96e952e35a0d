#!/usr/bin/env python3
"""Refuses a new include loop between the program's units.

A unit is a header and its source (framework/core/XTimer.h with XTimer.cpp). Unit A uses unit B
when either file of A includes B's header. A loop is a set of units each of which reaches all the
others that way: none of them can be understood, tested or moved without the rest. The loops the
code had when this check came are listed in cmake/include-loops.txt, a loop a line; a loop that is
not inside one of those fails the check, naming a path round it, so an include that closes a new
loop (or joins two old ones) is caught where it is written; a new loop that takes in listed ones
names their lines. A listed loop that is no longer there as listed (broken up, or smaller) fails
it too, until the list is written again: the list only shrinks. An include is read as the path it
names, in quotes or in angle brackets (both compile, as the project's folders are on the include
path), however it is spelled ("game//X.h" and "game/../game/X.h" are game/X.h), and read as the
compiler reads it (include_reader.py: comments, spliced lines, the %: digraph).

Usage: check-include-loops.py [--write] [--list FOLDER]... [ROOT]
  --write  writes the loops there are now to cmake/include-loops.txt (after one was broken up);
           refused while there is a new loop, so that the list never grows
  --list   first prints every include under FOLDER (of ROOT) as include_reader.py does, for
           check-layers.sh, which so reads the tree once; the loops' report goes to stderr
"""

import os
import posixpath
import sys
from collections import deque

import include_reader

FOLDERS = ("apps", "companions", "shell", "activities", "game", "text", "framework", "resources",
           "platform", "tools")
BASELINE = "cmake/include-loops.txt"


def read_units(root, read):
    """Each unit's uses: {unit: set(unit)}, with read(path under root) giving a file's includes."""
    files = {}
    for top in FOLDERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    path = os.path.relpath(os.path.join(folder, name), root)
                    files.setdefault(os.path.splitext(path)[0], []).append(path)
    uses = {unit: set() for unit in files}
    for unit, paths in files.items():
        for path in paths:
            for _, spelled in read(path):
                if spelled[:1] in ('"', "<"):
                    used = os.path.splitext(posixpath.normpath(spelled[1:-1]))[0]
                    if used in uses and used != unit:
                        uses[unit].add(used)
    return uses


def loops(uses):
    """The strongly connected sets of more than one unit (Tarjan's, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(uses):
        if start in index:
            continue
        work = [(start, iter(sorted(uses[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, rest = work[-1]
            advanced = False
            for used in rest:
                if used not in index:
                    index[used] = low[used] = counter
                    counter += 1
                    stack.append(used)
                    on_stack.add(used)
                    work.append((used, iter(sorted(uses[used]))))
                    advanced = True
                    break
                if used in on_stack:
                    low[unit] = min(low[unit], index[used])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                members = set()
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.add(member)
                    if member == unit:
                        break
                if len(members) > 1:
                    found.append(frozenset(members))
    return found


def path_round(uses, members, known):
    """A shortest path round the loop through an include no old loop holds (the one just written,
    as a rule), else round its first unit."""
    fresh = [(unit, used) for unit in sorted(members) for used in sorted(uses[unit] & members)
             if not any(unit in old and used in old for old in known)]
    first, second = fresh[0] if fresh else (min(members), None)
    before = {}
    queue = deque([second] if second else [first])
    if second:
        before[second] = first
    while queue:
        unit = queue.popleft()
        for used in sorted(uses[unit] & members):
            if used == first:
                path = [unit]
                while path[-1] != first:
                    path.append(before[path[-1]])
                return list(reversed(path)) + [first]
            if used not in before:
                before[used] = unit
                queue.append(used)
    return [first]


def main(argv):
    write, listed, rest = False, [], []
    args = iter(argv)
    for arg in args:
        if arg == "--write":
            write = True
        elif arg == "--list":
            listed.append(next(args, ""))
        else:
            rest.append(arg)
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    seen = {}

    def read(path):
        if path not in seen:
            seen[path] = include_reader.read(os.path.join(root, path))
        return seen[path]

    for folder in listed:
        for path in include_reader.files_under([os.path.join(root, folder)]):
            path = os.path.relpath(path, root)
            for line, spelled in read(path):
                sys.stdout.write(f"{path}:{line}:#include {spelled}\n")
    sys.stdout.flush()
    uses = read_units(root, read)
    now = sorted(loops(uses), key=lambda members: sorted(members))
    baseline_path = os.path.join(root, BASELINE)
    # Without the list no loop is let be; each listed loop with its line.
    known = []
    if os.path.exists(baseline_path):
        with open(baseline_path, encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                line = line.split("#", 1)[0].split()
                if line:
                    known.append((number, frozenset(line)))
    new = [members for members in now if not any(members <= old for _, old in known)]
    for members in new:
        path = path_round(uses, members, [old for _, old in known])
        taken = [f"{BASELINE}:{number}" for number, old in known if old < members]
        within = f"; it takes in the listed loop{'s' if len(taken) > 1 else ''} {', '.join(taken)}" \
            if taken else ""
        print(f"{path[0]}: a new include loop: {' -> '.join(path)}"
              f" ({len(members)} units{within}; give the piece both need a header of its own)",
              file=sys.stderr)
    if write:
        # A list written while a new loop stands would take it in.
        if new and known:
            return 1
        with open(baseline_path + ".tmp", "w", encoding="utf-8") as out:
            out.write("# The include loops between units that check-include-loops.py lets be, a loop a\n"
                      "# line. Break one up, then write this file again with --write; never add to it\n"
                      "# by hand.\n")
            for members in now:
                out.write(" ".join(sorted(members)) + "\n")
        os.replace(baseline_path + ".tmp", baseline_path)
        print(f"include loops: {len(now)} written to {BASELINE}")
        return 0
    # A listed loop inside a new one is not gone: the new loop's report names it.
    gone = [(number, old) for number, old in known
            if old not in now and not any(old < members for members in new)]
    for number, old in gone:
        print(f"{BASELINE}:{number}: a listed include loop is gone or smaller ({len(old)} units"
              f" from {min(old)}); write the list again with --write", file=sys.stderr)
    return 1 if new or gone else 0

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
