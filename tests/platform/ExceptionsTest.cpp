/*
 * Checks what a catch site can rely on: a file exception caught as its base keeps its cause and
 * name, class records answer kind questions, and errno values map to fixed causes.
 */
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(ExceptionsTest, CatchByReferenceKeepsTheCause) {
    try {
        throw CFileException(CFileException::badPath, "C:\\very\\long");
    } catch (const CException &e) {
        const auto *file = dynamic_cast<const CFileException *>(&e);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->m_cause, 3);
        EXPECT_EQ(file->m_strFileName, "C:\\very\\long");
        EXPECT_NE(std::string(e.what()).find("bad path"), std::string::npos);
    }
}

TEST(ExceptionsTest, KindsFollowTheirBases) {
    const CResourceException resource;
    EXPECT_TRUE(resource.IsKindOf(&CException::classRecord));
    // Kinds match upwards to base classes, not across to siblings.
    EXPECT_FALSE(resource.IsKindOf(&CFileException::classRecord));
    // Without a message of its own, what() gives the class name.
    EXPECT_STREQ(resource.what(), "CResourceException");
    EXPECT_STREQ(CMemoryException("out of memory").what(), "out of memory");
}

TEST(ExceptionsTest, CauseCodesFromErrno) {
    struct Case {
        int err;
        int32_t cause;
    };
    // The causes are written as plain numbers so that renumbering the enumeration fails here.
    const Case cases[] = {{ENOENT, 2},  {ENAMETOOLONG, 3}, {EACCES, 5},
                          {ENOSPC, 13}, {EIO, 10},         {EXDEV, 1}};
    for (const Case &c : cases) {
        EXPECT_EQ(CFileException::CauseFromErrno(c.err), c.cause) << c.err;
    }
}
