/*
 * Checks that airshow command lists survive being written as a show and read back from memory,
 * from disk and from resources. Small helpers build commands, write a list into a string, split
 * that string into 16-bit values and assemble show bytes by hand, so the writer and the reader can
 * each be held against known bytes. A show is a 4-byte stream header, a 4-byte magic, then nine
 * 16-bit values per command: six plane flags, the kind and two arguments. The fixture's
 * application collects messages, which tells a silent failure from one that is shown.
 */
#include "activities/airshow/files/ShowFile.h"

#include "activities/airshow/engine/AGameCommandList.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XException.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XOutHandleStream.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::ByteWriter;

// A running application that keeps the messages it is asked to show.
class MessageApp : public testsupport::TestApplication {
public:
    void ShowMessage(const XString &text) override { shown.emplace_back(text.CStr()); }
    std::vector<std::string> shown;
};

// Planes are numbered from 0 to 5 and match the six flags of a record, so {1, 4} becomes the flags
// 0, 1, 0, 0, 1, 0.
AGameCommand Command(std::vector<int32_t> planes, uint32_t kind, uint16_t arg, uint16_t arg2 = 0) {
    AGameCommand command(kind, arg, arg2);
    for (int32_t plane : planes) {
        command.AddPlane(plane);
    }
    return command;
}

// The list is not const because writing walks its cursor, which ends after the last command.
std::string Written(AGameCommandList &list) {
    XOutHandleStream out;
    WriteGameFile(list, out);
    const XMemHandle handle = out.GetHandle();
    return std::string(handle.GetPtr(), static_cast<size_t>(handle.GetSize()));
}

XMemHandle Handle(const std::string &bytes) {
    XMemHandle handle(static_cast<int32_t>(bytes.size()), 0);
    // An empty string skips the copy, so no pointer is asked of a handle of size 0.
    if (!bytes.empty()) {
        std::memcpy(handle.GetPtr(), bytes.data(), bytes.size());
    }
    return handle;
}

std::string Bytes(const ByteWriter &writer) {
    return std::string(writer.Bytes().begin(), writer.Bytes().end());
}

// Passes on the reader's answer: false for a wrong magic, while a cut record leaves as an
// exception.
bool Read(AGameCommandList &list, const std::string &bytes) {
    XInHandleStream in(Handle(bytes));
    return ReadGameFile(list, in);
}

// The 16-bit values after the stream header and the magic, in this machine's order.
std::vector<uint16_t> Records(const std::string &bytes) {
    std::vector<uint16_t> values;
    // Starts at 8 to pass the 4 header bytes and the 4 magic bytes. The test on at + 1 drops an
    // odd last byte instead of reading past the end.
    for (size_t at = 8; at + 1 < bytes.size(); at += 2) {
        uint16_t value = 0;
        std::memcpy(&value, bytes.data() + at, 2);
        values.push_back(value);
    }
    return values;
}

// A little-endian show: the stream header, the magic, then the records' 16-bit values.
std::string ShowBytes(std::vector<uint16_t> values, int32_t magic = showfile::kMagic) {
    ByteWriter w;
    w.U8(0).U8(1).U16LE(2).I32LE(magic);
    for (uint16_t value : values) {
        w.U16LE(value);
    }
    return Bytes(w);
}

class ShowFileTest : public restest::ChainFixture {
protected:
    // The application is launched before each test, so a message shown during a read would land in
    // its list.
    void SetUp() override { app_.Launch(); }

    MessageApp app_;
    testsupport::TempDir tempDir_;
};

TEST_F(ShowFileTest, WritesTheMagicAndOneRecordPerCommand) {
    AGameCommandList list;
    const std::string empty = Written(list);
    ASSERT_EQ(empty.size(), 8u) << "the header and the magic alone";
    int32_t magic = 0;
    std::memcpy(&magic, empty.data() + 4, 4);
    EXPECT_EQ(magic, 600010);

    AGameCommand trick = Command({1, 4}, AGameCommand::CmdTrick, 5);
    // The status is set to show that it is not stored: the record expected below has the six
    // flags, kind 9 and the arguments 5 and 0, and no further value.
    trick.SetStatus(AGameCommand::kFlown);
    list.Append(trick);
    const std::string one = Written(list);
    EXPECT_EQ(Records(one), (std::vector<uint16_t>{0, 1, 0, 0, 1, 0, 9, 5, 0}));
    EXPECT_EQ(list.PeekNext(), nullptr) << "the cursor is left after the last command";
}

// Covers no planes, all six planes, a blank row and the largest 16-bit arguments. Comparing the
// bytes of a second write as well would catch a value that the command's own equality overlooks.
TEST_F(ShowFileTest, WrittenShowsReadBackEqualAndWriteTheSameBytes) {
    AGameCommandList list;
    list.Append(Command({1, 4}, AGameCommand::CmdTrick, 5));
    list.Append(Command({0, 1, 2, 3, 4, 5}, AGameCommand::CmdAltitude, 3));
    list.Append(Command({}, AGameCommand::CmdNone, 0));
    list.Append(Command({2}, AGameCommand::CmdRefuel, 0, 7));
    // Arguments no command of the game has are kept as stored.
    list.Append(Command({3}, AGameCommand::CmdTrick, 65535, 65535));
    const std::string bytes = Written(list);

    AGameCommandList read;
    EXPECT_TRUE(Read(read, bytes));
    EXPECT_EQ(read.GetCount(), 5);
    EXPECT_EQ(read.GetCommands(), list.GetCommands());
    EXPECT_EQ(Written(read), bytes);
    EXPECT_TRUE(app_.shown.empty());
}

TEST_F(ShowFileTest, ReadsKindsFlagsAndEitherByteOrder) {
    AGameCommandList list;
    // Two records of nine values. In the first, the flags 7 and 1 set planes 0 and 5, and kind 12
    // turns into CmdNone while its arguments 4 and 3 are kept.
    Read(list, ShowBytes({7, 0, 0, 0, 0, 1, 12, 4, 3, 0, 0, 0, 0, 0, 0, 11, 1, 0}));
    const std::vector<AGameCommand> commands = list.GetCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], Command({0, 5}, AGameCommand::CmdNone, 4, 3))
        << "kind 12 reads as a blank row; any non-zero flag is set";
    EXPECT_EQ(commands[1].GetKind(), 11u) << "kinds below 12 are kept";

    ByteWriter big;
    big.U8(0).U8(1).U16BE(2).I32BE(showfile::kMagic);
    // The second argument is 0x102 because its two bytes differ: read in the wrong order it would
    // be 0x201.
    for (uint16_t value : {0, 0, 1, 0, 0, 0, 2, 3, 0x102}) {
        big.U16BE(value);
    }
    Read(list, Bytes(big));
    ASSERT_EQ(list.GetCount(), 1) << "the earlier show is gone";
    EXPECT_EQ(list.GetCommands()[0], Command({2}, AGameCommand::CmdAltitude, 3, 0x102));
}

TEST_F(ShowFileTest, WrongMagicAnswersFalseAndLeavesTheListEmpty) {
    AGameCommandList list;
    // The list starts with one command, so a count of 0 afterwards proves that a refused read also
    // clears what was there before.
    list.Append(Command({0}, AGameCommand::CmdRefuel, 0));
    bool read = true;
    EXPECT_NO_THROW(read = Read(list, ShowBytes({0, 1, 0, 0, 0, 0, 9, 1, 0}, 600011)));
    EXPECT_FALSE(read);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(app_.shown.empty()) << "the caller tells the child, through its application";

    // Telling the child is a step separate from reading. A null application must be accepted
    // without a crash.
    TellNotAShow(&app_);
    EXPECT_EQ(app_.shown, std::vector<std::string>{"This is not a valid Airshow game file!"});
    EXPECT_NO_FATAL_FAILURE(TellNotAShow(nullptr));
}

TEST_F(ShowFileTest, ACutRecordThrowsAndKeepsTheWholeOnes) {
    const std::string whole = ShowBytes({0, 1, 0, 0, 0, 0, 9, 1, 0, 1, 0, 0, 0, 0, 0, 2, 2, 0});
    // Keeps the header, the magic, one whole record of 9 x 2 = 18 bytes and 7 bytes of the second,
    // so the cut falls in the middle of its fourth value.
    const std::string cut = whole.substr(0, 4 + 4 + 18 + 7);
    const XFileSpec file(XString(tempDir_.Write("cut.air", cut).c_str()));
    // Memory and file streams run into the end of their data in different classes, so both must
    // throw and both must leave the one whole command in the list.
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        AGameCommandList list;
        if (fromFile) {
            XInFileStream in(file, false);
            EXPECT_THROW(ReadGameFile(list, in), CException);
        } else {
            EXPECT_THROW(Read(list, cut), CException);
        }
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.GetCommands()[0], Command({1}, AGameCommand::CmdTrick, 1));
    }
    EXPECT_TRUE(app_.shown.empty());
}

TEST_F(ShowFileTest, SavedWorksRoundTripThroughAFile) {
    AGameCommandList list;
    list.Append(Command({0, 5}, AGameCommand::CmdTrick, 8));
    list.Append(Command({3}, AGameCommand::CmdAltitude, 0));
    const XFileSpec file(XString(tempDir_.File("show.air").c_str()));
    {
        // The inner scope destroys the output stream before the same file is opened for reading.
        XOutFileStream out(file, MakeFourCharCode("AirF"), 0, false);
        WriteGameFile(list, out);
    }
    AGameCommandList read;
    XInFileStream in(file, false);
    EXPECT_TRUE(ReadGameFile(read, in));
    EXPECT_EQ(read.GetCommands(), list.GetCommands());
}

TEST_F(ShowFileTest, ReadsTheGamesOwnShowsFromResources) {
    auto *fetcher = new restest::MemoryFetcher();
    AddResourceFetcher(fetcher);
    AGameCommandList show;
    show.Append(Command({0, 1}, AGameCommand::CmdAltitude, 2));
    // A show stored as a resource has the same bytes as a saved file, header and magic included,
    // so the writer can supply the test data.
    fetcher->Put(MakeFourCharCode("ASS "), 691000, Written(show));

    AGameCommandList list;
    EXPECT_TRUE(ReadGameResource(list, 691000));
    EXPECT_EQ(list.GetCommands(), show.GetCommands());
    // A missing resource throws, unlike a wrong magic, which answers false.
    EXPECT_THROW(ReadGameResource(list, 691001), CException) << "no such show";
}

} // namespace
