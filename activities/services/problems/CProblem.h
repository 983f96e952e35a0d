#pragma once
// CProblem: the base of the problem activities' problems. The problem manager never looks
// inside one: it hands each problem the text of its row or rows to parse.

class CTextBuffer;

class CProblem {
public:
    CProblem() = default;
    virtual ~CProblem() = default;
    CProblem(const CProblem &) = delete;
    CProblem &operator=(const CProblem &) = delete;

    // Reads the problem from its rows (each ending with a line feed).
    virtual void Parse(const CTextBuffer &text) = 0;
};
