#pragma once
// The exception family the framework throws: the shapes of the class library the system was
// first written against, thrown by value and caught by reference.
//
// Catch by reference (`catch (const CFileException& e)`): a catch by value would cut a
// CFileException down to its CException base and lose its cause.
//
// Each class answers GetRuntimeClass(), a small record with the class name and the base
// class's record, so code can ask "is this a kind of X" of a caught CException. No record can
// create an object: exceptions are made only where they are thrown.

#include <cstdint>
#include <exception>
#include <string>

struct CRuntimeClass {
    const char *m_lpszClassName;
    const CRuntimeClass *m_pBaseClass;

    // True when this record is `base` or derives from it.
    bool IsDerivedFrom(const CRuntimeClass *base) const;
    // Always null: no exception class can be made from its record.
    void *CreateObject() const { return nullptr; }
};

// Declares the run-time class record of an exception class.
#define HARROW_DECLARE_EXCEPTION_CLASS(name)                                                       \
public:                                                                                            \
    static const CRuntimeClass classRecord;                                                        \
    const CRuntimeClass *GetRuntimeClass() const override {                                        \
        return &classRecord;                                                                       \
    }

#define HARROW_IMPLEMENT_EXCEPTION_CLASS(name, base)                                               \
    const CRuntimeClass name::classRecord = {#name, &base::classRecord};

class CException : public std::exception {
public:
    static const CRuntimeClass classRecord;

    CException() = default;
    explicit CException(std::string message) : message_(std::move(message)) {}

    virtual const CRuntimeClass *GetRuntimeClass() const { return &classRecord; }
    bool IsKindOf(const CRuntimeClass *cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

    // A sentence a person can act on; the class name when the thrower gave none.
    const char *what() const noexcept override;

protected:
    std::string message_;
};

class CFileException : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(CFileException)
public:
    // The causes, with the class library's numbers.
    enum Cause : int32_t {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int32_t cause = generic, std::string fileName = {},
                            std::string message = {});

    int32_t m_cause;
    std::string m_strFileName;

    // The cause for an errno value, as the class library maps system errors.
    static int32_t CauseFromErrno(int err);
};

class CResourceException : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(CResourceException)
public:
    using CException::CException;
};

class CMemoryException : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(CMemoryException)
public:
    using CException::CException;
};

class CNotSupportedException : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(CNotSupportedException)
public:
    using CException::CException;
};

// Thrown where the user cancelled or was already told about the failure.
class CUserException : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(CUserException)
public:
    using CException::CException;
};
