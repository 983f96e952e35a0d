#pragma once
// The failure of a text table's parser: a syntax error, a bad or overflowing number, a missing
// keyword or a text that ended too soon. It carries the line where the parser stood, counted
// from 0 (see XScanner::CountLines).

#include "platform/Exceptions.h"

#include <cstdint>

class XParserException : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(XParserException)
public:
    explicit XParserException(int32_t lineNumber);

    int32_t GetLineNumber() const { return lineNumber_; }

private:
    int32_t lineNumber_;
};
