/*
 * Checks the cause code read from a file exception, and the runtime class records that let a
 * caught exception be identified through its CException base.
 */
#include "framework/core/XException.h"

#include <gtest/gtest.h>

TEST(XExceptionTest, FileExceptionCause) {
    // A null pointer gets an answer too, cause 1.
    EXPECT_EQ(GetFileExceptionCause(nullptr), 1);
    const CFileException eof(CFileException::endOfFile, "save.dat");
    EXPECT_EQ(GetFileExceptionCause(&eof), 14);
}

TEST(XExceptionTest, RuntimeClassAnswersKind) {
    try {
        throw XRangeException();
    } catch (const CException &e) {
        const CRuntimeClass *cls = e.GetRuntimeClass();
        EXPECT_STREQ(cls->m_lpszClassName, "XRangeException");
        // Records are compared by address: a class is its record, not its name.
        EXPECT_EQ(cls->m_pBaseClass, &CException::classRecord);
        EXPECT_TRUE(e.IsKindOf(&CException::classRecord));
        // A sibling under the same base must not match.
        EXPECT_FALSE(e.IsKindOf(&XDomainException::classRecord));
    }
}

TEST(XExceptionTest, NoClassCanBeMadeFromItsRecord) {
    for (const CRuntimeClass *cls : {&XDomainException::classRecord, &XRangeException::classRecord,
                                     &XCancelActionException::classRecord}) {
        EXPECT_EQ(cls->CreateObject(), nullptr) << cls->m_lpszClassName;
    }
}
