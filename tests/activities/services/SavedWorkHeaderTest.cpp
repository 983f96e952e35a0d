/*
 * Checks the header that stands in front of a saved work's body: the cell it asks for, its
 * thumbnail, title and author. What WriteFileInfo writes is compared with offsets counted by hand,
 * ReadThumbnail is fed files built byte by byte with Work or ByteWriter, and UpdateSavedPosition
 * is checked to change the cell alone. The files live in the fixture's temporary folder and are
 * written anew for each case.
 */
#include "activities/services/files/SavedWorkHeader.h"

#include "framework/core/XDirSpec.h"
#include "framework/core/XException.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/XPixelMap.h"
#include "tests/activities/services/SavedWorkFixtures.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using savedworks::Work;
using savedworks::WorkBytes;

// A pixel holds x * 3 + y * 7 cut to a byte, so (63, 63) gives 630, stored as 118. A step right
// adds 3 and a step down 7, so swapped axes or rows stored from the bottom would show.
std::shared_ptr<XPixelMap> Ramp(int32_t w, int32_t h) {
    std::shared_ptr<XPixelMap> map = pixeltest::FilledMap(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            pixeltest::SetPixel(*map, x, y, static_cast<uint8_t>(x * 3 + y * 7));
        }
    }
    return map;
}

uint32_t LE32(const std::vector<uint8_t> &b, size_t at) {
    // The last byte is cast before its shift, since as a promoted int a value of 0x80 or more
    // would move into the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

class SavedWorkHeaderTest : public testsupport::TempDirTest {
protected:
    XDirSpec Folder() const { return XDirSpec(XString(tempDir_.Path().c_str())); }
    XFileSpec FileIn(const std::string &name) const {
        return XFileSpec(XString(tempDir_.File(name).c_str()));
    }
    // Reads the header of the file, then the body's first 4 characters.
    SFileInfo Read(const std::string &name, std::string *body = nullptr) {
        XInFileStream in(FileIn(name), false);
        SFileInfo info = ReadThumbnail(in);
        // The body is read from wherever ReadThumbnail left the stream, so a header misread by
        // even one byte gives other characters.
        if (body != nullptr) {
            body->resize(4);
            in.Read(body->data(), 4);
        }
        return info;
    }
};

TEST_F(SavedWorkHeaderTest, WritesTheLayoutByteForByteAndReadsItBack) {
    SFileInfo work;
    work.thumbnail = Ramp(64, 64);
    work.title = "abc";
    work.author = "child";
    work.position = XPoint(3, 9);
    {
        XOutFileStream out(FileIn("w.air"), 0, 0, false);
        WriteFileInfo(out, work);
        out.Write("BODY", 4);
        out.Close();
    }
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(tempDir_.File("w.air"));
    // 32 bytes come before the pixels, then 64 * 64 = 4096 pixels, 4 + 4 bytes of title and 4 + 6
    // of author: 32 + 4096 + 8 + 10 = 4146.
    ASSERT_EQ(bytes.size(), 4146u + 4u);
    const std::vector<uint8_t> start(bytes.begin(), bytes.begin() + 8);
    EXPECT_EQ(start, (std::vector<uint8_t>{0, 1, 2, 0, 0x64, 0x48, 0x49, 0x46}));
    EXPECT_EQ(LE32(bytes, 8), 2u);
    EXPECT_EQ(LE32(bytes, 12), 3u); // the cell: column, then row
    EXPECT_EQ(LE32(bytes, 16), 9u);
    EXPECT_EQ(LE32(bytes, 20), 2u); // the record: version, width, height, rows from the top
    EXPECT_EQ(LE32(bytes, 24), 64u);
    EXPECT_EQ(LE32(bytes, 28), 64u);
    EXPECT_EQ(bytes[32 + 1], 3);  // (1, 0)
    EXPECT_EQ(bytes[32 + 64], 7); // (0, 1)
    EXPECT_EQ(bytes[32 + 63 * 64 + 63], static_cast<uint8_t>(63 * 3 + 63 * 7));
    // The counts include the closing zero: 4 for abc and 6 for child.
    EXPECT_EQ(LE32(bytes, 4128), 4u);
    EXPECT_EQ(std::string(bytes.begin() + 4132, bytes.begin() + 4136), std::string("abc\0", 4));
    EXPECT_EQ(LE32(bytes, 4136), 6u);
    EXPECT_EQ(std::string(bytes.begin() + 4146, bytes.end()), "BODY");

    std::string body;
    const SFileInfo back = Read("w.air", &body);
    EXPECT_EQ(body, "BODY");
    EXPECT_EQ(back.position, XPoint(3, 9));
    EXPECT_EQ(back.title, "abc");
    EXPECT_EQ(back.author, "child");
    // The file name is no part of the layout, so reading leaves it empty.
    EXPECT_TRUE(back.fileName.IsEmpty());
    ASSERT_NE(back.thumbnail, nullptr);
    EXPECT_EQ(pixeltest::Pixels(*back.thumbnail), pixeltest::Pixels(*work.thumbnail));
}

TEST_F(SavedWorkHeaderTest, AWorkWithoutThumbnailIsRefusedBeforeAnythingIsWritten) {
    tempDir_.Write("old.air", Work({}));
    const auto before = testsupport::ReadFileBytes(tempDir_.File("old.air"));
    try {
        // The stream is opened on a file that already has content, so the test covers the opening
        // as well: neither it nor the refused write may shorten the file.
        XOutFileStream out(FileIn("old.air"), 0, 0, false);
        WriteFileInfo(out, SFileInfo());
        ADD_FAILURE() << "written";
    } catch (const XDomainException &) {
    }
    EXPECT_EQ(testsupport::ReadFileBytes(tempDir_.File("old.air")), before);
}

TEST_F(SavedWorkHeaderTest, ReadsTheOldFormsAndTheOtherByteOrder) {
    struct Case {
        const char *name;
        WorkBytes bytes;
        XPoint position;
    };
    WorkBytes v1Header;
    v1Header.headerVersion = 1;
    v1Header.column = 5; // not written: a version 1 header has no cell
    WorkBytes v1Record;
    v1Record.recordVersion = 1;
    // Nine 16-bit values make three colours. The reader has to get past these 18 bytes to find the
    // width, and the pixels are expected back unchanged.
    v1Record.colours = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    v1Record.column = 2;
    WorkBytes v3Record;
    // Work lays a version 3 record out like version 2, and it has to be accepted, unlike a version
    // 3 header.
    v3Record.recordVersion = 3;
    v3Record.row = 4;
    WorkBytes bigEndian;
    bigEndian.bigEndian = true;
    bigEndian.column = 1;
    // Read in the wrong byte order, 300 (0x0000012C) would come out as 0x2C010000.
    bigEndian.row = 300;
    bigEndian.width = 3;
    WorkBytes bigOld = v1Record;
    bigOld.bigEndian = true;
    const Case cases[] = {
        {"header v1", v1Header, {0, 0}},          {"record v1, 3 colours", v1Record, {2, 0}},
        {"record v3", v3Record, {0, 4}},          {"big-endian", bigEndian, {1, 300}},
        {"big-endian v1 record", bigOld, {2, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WorkBytes b = c.bytes;
        b.title = "Sky";
        b.author = "Kim";
        tempDir_.Write("w.air", Work(b));
        std::string body;
        const SFileInfo info = Read("w.air", &body);
        EXPECT_EQ(info.position, c.position);
        EXPECT_EQ(info.title, "Sky");
        EXPECT_EQ(info.author, "Kim");
        EXPECT_EQ(body, "BODY");
        ASSERT_NE(info.thumbnail, nullptr);
        ASSERT_EQ(info.thumbnail->GetSize(), XSize(b.width, b.height));
        std::vector<uint8_t> expected;
        for (int32_t i = 0; i < b.width * b.height; ++i) {
            expected.push_back(static_cast<uint8_t>(b.firstPixel + i));
        }
        EXPECT_EQ(pixeltest::Pixels(*info.thumbnail), expected);
    }
}

TEST_F(SavedWorkHeaderTest, AStreamWithoutTheTagGivesAnEmptyEntryAndStaysWhereTheTagWouldBe) {
    testsupport::ByteWriter w;
    w.U8(0).U8(1).U16LE(2).U32LE(77).U32LE(88);
    tempDir_.Write("plain.air", w.Bytes());
    XInFileStream in(FileIn("plain.air"), false);
    const SFileInfo info = ReadThumbnail(in);
    EXPECT_EQ(info.thumbnail, nullptr);
    EXPECT_TRUE(info.title.IsEmpty());
    EXPECT_TRUE(info.author.IsEmpty());
    EXPECT_EQ(info.position, XPoint(0, 0));
    // 77 stands right after the 4-byte stream header. Getting it and not 88 shows that
    // ReadThumbnail did not use up the bytes it looked at.
    EXPECT_EQ(in.ReadLong(), 77);
}

TEST_F(SavedWorkHeaderTest, RefusesDamagedAndHostileHeadersCleanly) {
    // Each case is refused with the exception it names, before a picture of the stated size is
    // made (the stated sizes would take gigabytes).
    enum Kind { kDomain, kEndOfData };
    struct Case {
        const char *name;
        std::function<std::vector<uint8_t>()> bytes;
        Kind kind;
    };
    auto with = [](std::function<void(WorkBytes &)> change) {
        return [change] {
            WorkBytes b;
            change(b);
            return Work(b);
        };
    };
    auto cut = [](WorkBytes b, int32_t width, int32_t height, size_t keep) {
        return [=]() mutable {
            std::vector<uint8_t> bytes = Work(b);
            // Patch the stated size, then drop what follows the first `keep` bytes of pixels.
            testsupport::ByteWriter w;
            // The first 24 bytes end with the record's version, so the stated width and height
            // land at 24 and 28. This holds for the version 2 header and record that a default
            // WorkBytes gives.
            w.Bytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 24));
            w.U32LE(static_cast<uint32_t>(width)).U32LE(static_cast<uint32_t>(height));
            w.Fill(keep, 9);
            return w.Bytes();
        };
    };
    // A width of 32768 is refused by its value, while 32767 passes that check and fails only
    // because 10 bytes cannot fill the rows. 65600 is 65536 + 64, so a width cut to 16 bits would
    // look like 64. In the 64 by 64 case one byte of the 4096 is lacking.
    const Case cases[] = {
        {"header v3", with([](WorkBytes &b) { b.headerVersion = 3; }), kDomain},
        {"record v0", with([](WorkBytes &b) { b.recordVersion = 0; }), kDomain},
        {"record v-1", with([](WorkBytes &b) { b.recordVersion = -1; }), kDomain},
        {"width 0", with([](WorkBytes &b) { b.width = 0; }), kDomain},
        {"height -2", with([](WorkBytes &b) { b.height = -2; }), kDomain},
        {"width 32768", cut({}, 32768, 1, 10), kDomain},
        {"width 65600 (64 in its low bits)", cut({}, 65600, 64, 10), kDomain},
        {"32767 square of 10 bytes", cut({}, 32767, 32767, 10), kEndOfData},
        {"rows cut short", cut({}, 64, 64, 4095), kEndOfData},
        {"colour table past the end",
         [] {
             // A colour takes three 16-bit values, so 0x7FFFFFFF colours need six times that many
             // bytes, more than a 32-bit product can hold. Only 12 bytes, two colours, are there.
             testsupport::ByteWriter w;
             w.U8(0).U8(1).U16LE(2).Tag("dHIF").U32LE(2).U32LE(0).U32LE(0);
             w.U32LE(1).U16LE(0).U32LE(0x7FFFFFFF).Fill(12, 1);
             return w.Bytes();
         },
         kEndOfData},
        {"title count past the end",
         [] {
             // The work ends with 4 + 2 bytes of title, 4 + 2 of author and 4 of body. Taking 12
             // off leaves the title's count of 2 with no characters behind it.
             std::vector<uint8_t> b = Work({});
             b.resize(b.size() - 4 - 6 - 2); // body, author and a byte of the title gone
             return b;
         },
         kEndOfData},
        {"ends inside the tag", [] { return std::vector<uint8_t>{0, 1, 2, 0, 0x64, 0x48}; },
         kEndOfData},
        {"stream header 0 2", [] { return std::vector<uint8_t>{0, 2, 2, 0, 0, 0, 0, 0}; },
         kEndOfData},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tempDir_.Write("bad.air", c.bytes());
        try {
            Read("bad.air");
            ADD_FAILURE() << "accepted";
        } catch (const XDomainException &) {
            // The type of the exception has to match the case: XDomainException for a version or
            // size out of range, CFileException with endOfFile where the data runs out. A stream
            // header of 0 2 is reported as the latter too.
            EXPECT_EQ(c.kind, kDomain);
        } catch (const CFileException &e) {
            EXPECT_EQ(c.kind, kEndOfData);
            EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        }
    }
}

TEST_F(SavedWorkHeaderTest, UpdateSavedPositionRewritesTheCellInTheFilesOwnOrderOnly) {
    struct Case {
        const char *name;
        WorkBytes bytes;
        bool rewritten;
    };
    WorkBytes big;
    big.bigEndian = true;
    big.column = 1;
    big.row = 1;
    WorkBytes v1;
    v1.headerVersion = 1;
    const Case cases[] = {
        {"little-endian", {}, true},
        {"big-endian", big, true},
        {"header v1", v1, false},
    };
    SFileInfo moved;
    moved.fileName = "w.air";
    // 258 is 0x0102, stored as 2 1 0 0 with the low byte first and as 0 0 1 2 the other way, so a
    // cell written in the wrong order would show.
    moved.position = XPoint(2, 258);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> before = Work(c.bytes);
        tempDir_.Write("w.air", before);
        UpdateSavedPosition(Folder(), moved);
        const std::vector<uint8_t> after = testsupport::ReadFileBytes(tempDir_.File("w.air"));
        ASSERT_EQ(after.size(), before.size());
        std::vector<uint8_t> expected = before;
        // With a version 1 header, bytes 12 to 19 hold the record's version and width, where
        // version 2 has the cell. Writing a cell there would ruin the record, so the file must
        // come back unchanged.
        if (c.rewritten) {
            const bool be = c.bytes.bigEndian;
            testsupport::ByteWriter cell;
            cell.U32(2, be).U32(258, be);
            std::copy(cell.Bytes().begin(), cell.Bytes().end(), expected.begin() + 12);
            EXPECT_EQ(Read("w.air").position, XPoint(2, 258));
        }
        EXPECT_EQ(after, expected);
    }

    // A file without the tag keeps its bytes; so does one the program may not write (root may
    // write any file), and neither reports anything.
    testsupport::ByteWriter plain;
    // At 28 bytes the file is long enough to hold a cell at 12 to 19, so a write made without
    // checking the tag would show.
    plain.U8(0).U8(1).U16LE(2).Fill(24, 5);
    tempDir_.Write("w.air", plain.Bytes());
    UpdateSavedPosition(Folder(), moved);
    EXPECT_EQ(testsupport::ReadFileBytes(tempDir_.File("w.air")), plain.Bytes());
    if (::geteuid() != 0) {
        const std::vector<uint8_t> work = Work({});
        tempDir_.Write("w.air", work);
        ASSERT_EQ(::chmod(tempDir_.File("w.air").c_str(), 0444), 0);
        EXPECT_NO_THROW(UpdateSavedPosition(Folder(), moved));
        EXPECT_EQ(testsupport::ReadFileBytes(tempDir_.File("w.air")), work);
    }
    // A file that is not there is the caller's to hear of.
    moved.fileName = "gone.air";
    EXPECT_THROW(UpdateSavedPosition(Folder(), moved), CFileException);
}

} // namespace
