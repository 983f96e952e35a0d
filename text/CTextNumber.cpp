/*
 * Converts between numbers and buffer text: SetNumber replaces the whole text, and GetValue scans
 * its start and narrows the result to the caller's type.
 */
#include "text/CTextNumber.h"

#include "framework/core/NumberText.h"

CTextNumber::CTextNumber(int32_t value) {
    SetNumber(value);
}

CTextNumber::CTextNumber(int16_t value) {
    SetNumber(value);
}

CTextNumber::CTextNumber(const CTextBuffer &text) : CTextBuffer(text) {
    Clip40();
}

CTextNumber::CTextNumber(const XString &text) : CTextBuffer(text) {
    Clip40();
}

// Takes the text at full length; the 40-character clip belongs to the two converting constructors.
CTextNumber &CTextNumber::operator=(const CTextBuffer &text) {
    CTextBuffer::operator=(text);
    return *this;
}

CTextNumber &CTextNumber::operator=(const CTextNumber &text) {
    CTextBuffer::operator=(text);
    return *this;
}

void CTextNumber::SetNumber(int32_t value) {
    *this = LongToXString(value);
}

void CTextNumber::SetNumber(int16_t value) {
    *this = ShortToXString(value);
}

// The character goes to the buffer as it is, without number formatting.
void CTextNumber::SetNumber(char value) {
    CTextBuffer::operator=(value);
}

void CTextNumber::GetValue(int32_t &value) const {
    value = 0;
    value = ScanLeadingLong(GetChars(), GetLength());
}

void CTextNumber::GetValue(int16_t &value) const {
    value = 0;
    // The scan yields a 32-bit value and the cast keeps its low 16 bits, so "70000" reads as 4464.
    value = static_cast<int16_t>(ScanLeadingLong(GetChars(), GetLength()));
}

void CTextNumber::GetValue(float &value) const {
    value = 0;
    value = static_cast<float>(ScanLeadingDouble(GetChars(), GetLength()));
}

void CTextNumber::GetValue(double &value) const {
    value = 0;
    value = ScanLeadingDouble(GetChars(), GetLength());
}

void CTextNumber::GetValue(uint16_t &value) const {
    value = 0;
    // Keeps the low 16 bits, so "65537" reads as 1.
    value = static_cast<uint16_t>(ScanLeadingULong(GetChars(), GetLength()));
}

void CTextNumber::GetValue(uint32_t &value) const {
    value = 0;
    value = ScanLeadingULong(GetChars(), GetLength());
}
