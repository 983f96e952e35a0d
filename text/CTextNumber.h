#pragma once
// CTextNumber: a text that holds one number. Numbers are written in plain decimal and read
// leniently (leading blanks and a sign accepted, trailing characters ignored, no digits read
// as 0) through the framework's number-text code. A text it is made from is kept to 40
// characters.

#include "framework/core/XString.h"
#include "text/CTextBuffer.h"

#include <cstdint>

class CTextNumber : public CTextBuffer {
public:
    CTextNumber() = default;
    explicit CTextNumber(int32_t value);
    explicit CTextNumber(int16_t value);
    explicit CTextNumber(const CTextBuffer &text);
    explicit CTextNumber(const XString &text);
    CTextNumber(const CTextNumber &other) : CTextBuffer(other) {}
    ~CTextNumber() override = default;

    using CTextBuffer::operator=;
    CTextNumber &operator=(const CTextBuffer &text);
    CTextNumber &operator=(const CTextNumber &text);

    // The whole text becomes the number.
    void SetNumber(int32_t value);
    void SetNumber(int16_t value);
    void SetNumber(char value);

    // The number at the start of the text; 0 when there is none.
    void GetValue(int32_t &value) const;
    void GetValue(int16_t &value) const;
    void GetValue(float &value) const;
    void GetValue(double &value) const;
    void GetValue(uint16_t &value) const;
    void GetValue(uint32_t &value) const;
};
