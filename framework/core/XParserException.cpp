/*
 * Builds the message from the line number and keeps the number itself for callers that need it.
 */
#include "framework/core/XParserException.h"

#include <string>

HARROW_IMPLEMENT_EXCEPTION_CLASS(XParserException, CException)

XParserException::XParserException(int32_t lineNumber)
    : CException("A text table could not be read: syntax error on line " +
                 std::to_string(lineNumber) + " (counted from 0)."),
      lineNumber_(lineNumber) {}
