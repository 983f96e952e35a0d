#!/usr/bin/env python3
"""Reads a C++ file's includes as the compiler does, for the layer check and the include loops.

A line-by-line pattern misses an include that compiles: a comment before the `#` or after
`include`, a line break spliced with a backslash, the `%:` digraph. Here the text is read in the
compiler's order: backslash-newlines are spliced away, comments become one space (outside string
and character literals, raw strings included), and a directive is a `#` or `%:` first on its line,
then `include` (or `include_next`, `import`). An include inside `#if 0` is still read: the checks
judge every include that could be compiled.

Usage: include_reader.py PATH...   prints each include under the paths (files, or folders searched
                                   for .h, .hpp, .cpp, .cc) as  file:line:#include "name"  or
                                   <name>, or the macro that names it (#include FT_FREETYPE_H);
                                   the line is the one the directive starts on.
"""

import bisect
import os
import re
import sys

EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")

# Phase 2: a backslash at a line's end (spaces before the newline are let be, as compilers do).
SPLICE = re.compile(r"\\[ \t\f\v\r]*\n")
# Phase 3, one token at a time; only what can hide a directive or look like one matters.
TOKEN = re.compile(r"""
      (?P<line>//[^\n]*)
    | (?P<block>/\*.*?(?:\*/|\Z))
    | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\(.*?(?:\)(?P=delim)"|\Z))
    | (?P<name>[A-Za-z_][A-Za-z0-9_]*)
    | (?P<string>"(?:[^"\\\n]|\\.)*"?)
    | (?P<char>'(?:[^'\\\n]|\\.)*'?)
    | (?P<number>\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*)
    | (?P<newline>\n)
    | (?P<space>[ \t\f\v\r]+)
    | (?P<hash>\#|%:)
    | (?P<other>.)
""", re.VERBOSE | re.DOTALL)
# Within a directive: blanks and comments (a block comment may span lines: it is one space).
BLANK = re.compile(r"(?:[ \t\f\v\r]+|/\*.*?(?:\*/|\Z)|//[^\n]*)*", re.DOTALL)
KEYWORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# A header name takes its characters as they are: "a//b.h" names a file, not a comment.
HEADER = re.compile(r'"[^"\n]*"|<[^>\n]*>')
MACRO = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
DIRECTIVES = ("include", "include_next", "import")


def includes(text):
    """[(line, spelled)]: each include's first physical line and how it names its header:
    '"name"', '<name>', or the macro (or whatever else) that follows the keyword."""
    spliced, splices, removed, last = [], [], 0, 0
    for splice in SPLICE.finditer(text):
        spliced.append(text[last:splice.start()])
        # Where the splice sits in the spliced text: what comes after it is a line further down.
        splices.append(splice.start() - removed)
        removed += splice.end() - splice.start()
        last = splice.end()
    spliced.append(text[last:])
    code = "".join(spliced)
    newlines = [newline.start() for newline in re.finditer("\n", code)]

    def line_of(pos):
        return 1 + bisect.bisect_left(newlines, pos) + bisect.bisect_right(splices, pos)

    found = []
    first = True  # nothing but blanks and comments since the last newline
    pos = 0
    while pos < len(code):
        token = TOKEN.match(code, pos)
        kind = token.lastgroup
        pos = token.end()
        if kind == "newline":
            first = True
            continue
        if kind in ("line", "block", "space"):
            continue
        if kind == "hash" and first:
            at = BLANK.match(code, pos).end()
            keyword = KEYWORD.match(code, at)
            if keyword and keyword.group() in DIRECTIVES:
                at = BLANK.match(code, keyword.end()).end()
                header = HEADER.match(code, at)
                macro = MACRO.match(code, at)
                if header:
                    spelled, pos = header.group(), header.end()
                elif macro:
                    spelled = macro.group()
                else:
                    end = code.find("\n", at)
                    spelled = code[at:end if end >= 0 else len(code)].strip()
                found.append((line_of(token.start()), spelled))
        first = False
    return found


def files_under(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, names in os.walk(path):
            dirs.sort()
            for name in sorted(names):
                if name.endswith(EXTENSIONS):
                    yield os.path.join(folder, name)


def read(path):
    with open(path, encoding="utf-8", errors="replace", newline="") as text:
        # A carriage return before a newline is part of the line's end, as the compiler reads it.
        return includes(text.read().replace("\r\n", "\n"))


def main(argv):
    out = sys.stdout
    for path in files_under(argv):
        for line, spelled in read(path):
            out.write(f"{os.path.normpath(path)}:{line}:#include {spelled}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
