#pragma once
// The framework's own exception classes. Everything else the framework throws is one of the
// platform classes (CFileException, CResourceException, ...) in platform/Exceptions.h.

#include "platform/Exceptions.h"

// A value outside the set of values an operation accepts.
class XDomainException : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(XDomainException)
public:
    using CException::CException;
};

// A position or request outside what an object holds.
class XRangeException : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(XRangeException)
public:
    using CException::CException;
};

// Declared for completeness; nothing throws it.
class XCancelActionException : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(XCancelActionException)
public:
    using CException::CException;
};

// The cause code of a caught file exception; 1 (generic) for none.
int32_t GetFileExceptionCause(const CFileException *exception);
