#pragma once
// Character filters: which bytes the parser's ReadToken takes into a token. Letters and digits
// are those of the C locale; bytes from 0x80 up are neither.

#include "framework/core/XString.h"

class XCharFilter {
public:
    virtual ~XCharFilter() = default;
    virtual bool Accept(char c) const = 0;
};

// a-z and A-Z.
class XAlphaFilter : public XCharFilter {
public:
    bool Accept(char c) const override;
};

// Letters and 0-9.
class XAlphaNumFilter : public XCharFilter {
public:
    bool Accept(char c) const override;
};

// Every byte except the stop characters given.
class XCharsFilter : public XCharFilter {
public:
    explicit XCharsFilter(const XString &stops) : stops_(stops) {}
    bool Accept(char c) const override;

private:
    XString stops_;
};
