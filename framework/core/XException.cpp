/*
 * Expands the macros for three exception classes and reads a file exception's cause, with generic
 * for null.
 */
#include "framework/core/XException.h"

HARROW_IMPLEMENT_EXCEPTION_CLASS(XDomainException, CException)
HARROW_IMPLEMENT_EXCEPTION_CLASS(XRangeException, CException)
HARROW_IMPLEMENT_EXCEPTION_CLASS(XCancelActionException, CException)

int32_t GetFileExceptionCause(const CFileException *exception) {
    return exception != nullptr ? exception->m_cause : CFileException::generic;
}
