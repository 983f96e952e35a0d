// orbtool run as a user runs it: a separate process, its output and exit status.

#include "framework/core/FourCharCode.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TempDir.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// How one run ended: the exit status, or -1 if the shell did not exit normally, and all the text
// from both streams.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Nothing is special inside single quotes except the quote
// itself, so that one closes the quotes, adds an escaped quote and opens them again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string &text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

class OrbToolTest : public testsupport::TempDirTest {
protected:
    // Runs orbtool in the temporary folder.
    Outcome Run(const std::vector<std::string> &args) {
        // The change of folder lets tests use relative names. The two capture files have full
        // paths and are written anew by every run, so they are read back before the next one
        // starts.
        std::string command =
            "cd " + Quote(tempDir_.Path().string()) + " && " + Quote(ORBTOOL_PATH);
        for (const std::string &arg : args) {
            command += " " + Quote(arg);
        }
        command +=
            " >" + Quote(tempDir_.File("stdout.txt")) + " 2>" + Quote(tempDir_.File("stderr.txt"));
        const int raw = std::system(command.c_str());
        Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
                        testsupport::ReadFileText(tempDir_.File("stdout.txt")),
                        testsupport::ReadFileText(tempDir_.File("stderr.txt"))};
        return outcome;
    }
    bool Exists(const std::string &name) { return std::filesystem::exists(tempDir_.Path() / name); }
};

TEST_F(OrbToolTest, PackListAndExtractInBothByteOrders) {
    tempDir_.Write("200001.PCX", std::string("picture"));
    tempDir_.Write("7.IMG#", std::string("set"));
    tempDir_.Write("-5.TEX", std::string("text"));
    // An empty file must still become a resource, with length 0.
    tempDir_.Write("9.WAVE", std::string(""));
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        std::vector<std::string> pack = {"pack",   "a.orb",  "200001.PCX",
                                         "7.IMG#", "-5.TEX", "9.WAVE"};
        if (bigEndian) {
            // The option goes after the archive name, in front of the first file.
            pack.insert(pack.begin() + 2, "--big-endian");
        }
        const Outcome packed = Run(pack);
        ASSERT_EQ(packed.status, 0) << packed.err;
        EXPECT_EQ(packed.err, "");

        orb::OrbArchiveWriter writer;
        writer.Add(MakeFourCharCode("PCX "), 200001, std::string_view("picture"));
        writer.Add(MakeFourCharCode("IMG#"), 7, std::string_view("set"));
        writer.Add(MakeFourCharCode("TEX "), -5, std::string_view("text"));
        writer.Add(MakeFourCharCode("WAVE"), 9, std::string_view(""));
        // The tool's archive must equal, byte for byte, what the writer class builds from the same
        // resources.
        EXPECT_EQ(testsupport::ReadFileBytes(tempDir_.File("a.orb")), writer.Build({bigEndian}));

        const Outcome listed = Run({"list", "a.orb"});
        EXPECT_EQ(listed.status, 0);
        // The columns are type, id, length and offset, in archive order and not in the order given
        // to pack. Four entries put the data at 92 + 4 * 20 = 172, and each offset adds the length
        // before it: 175, 182, 186.
        EXPECT_EQ(listed.out, "IMG#\t7\t3\t172\n"
                              "PCX \t200001\t7\t175\n"
                              "TEX \t-5\t4\t182\n"
                              "WAVE\t9\t0\t186\n");

        EXPECT_EQ(Run({"extract", "a.orb", "PCX", "200001", "pic.out"}).status, 0);
        EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("pic.out")), "picture");
        EXPECT_EQ(Run({"extract", "a.orb", "IMG#", "7", "set.out"}).status, 0);
        EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("set.out")), "set");
    }
}

TEST_F(OrbToolTest, BadArchivesGetOneLineAndExitStatusOne) {
    using testsupport::ByteWriter;
    // Writes a 92-byte little-endian header with a chosen magic, entry count and directory offset.
    // The array reference takes exactly four letters and the closing zero.
    auto header = [](const char(&magic)[5], uint32_t count, uint32_t directory) {
        ByteWriter w;
        w.Tag(magic).U16LE(0).U16LE(0).U32LE(0).U16LE(0x100).U16LE(0);
        w.U32LE(count).U32LE(0).U32LE(directory).Zeros(64);
        return w;
    };
    ByteWriter pastEnd = header("ORB ", 1, 92);
    // The entry claims 100 bytes from offset 112, which would end at 212, but the file stops after
    // 5 of them, at 117.
    pastEnd.Tag("TEX ").U32LE(1).U32LE(0).U32LE(100).U32LE(112).Str("short");

    std::vector<uint8_t> truncated = header("ORB ", 0, 92).Bytes();
    // Less than the 92 bytes a header takes.
    truncated.resize(30);

    // The two huge counts also test the arithmetic. 0x80000000 entries of 20 bytes come to 10 *
    // 2^32, which is 0 in 32 bits and would seem to fit, and the count is negative if taken as
    // signed.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> archives = {
        {"truncated.orb", truncated},
        {"magic.orb", header("ZIP ", 0, 92).Bytes()},
        {"past-end.orb", pastEnd.Bytes()},
        {"count.orb", header("ORB ", 0x7FFFFFFF, 92).Bytes()},
        {"negative.orb", header(" BRO", 0x80000000, 92).Bytes()},
    };
    for (const auto &[name, bytes] : archives) {
        SCOPED_TRACE(name);
        tempDir_.Write(name, bytes);
        // Both commands have to read the directory, so each must refuse every archive. Extract
        // must also leave no output file.
        for (const std::vector<std::string> &args :
             {std::vector<std::string>{"list", name},
              std::vector<std::string>{"extract", name, "TEX", "1", "out.bin"}}) {
            const Outcome outcome = Run(args);
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.out, "");
            // Needed before the next check: on an empty text find gives npos, and 0 - 1 is the
            // same value, so that check alone would pass.
            ASSERT_FALSE(outcome.err.empty());
            EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
            EXPECT_NE(outcome.err.find(name), std::string::npos) << outcome.err;
            EXPECT_FALSE(Exists("out.bin"));
        }
    }
    const Outcome missing = Run({"list", "missing.orb"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("missing.orb"), std::string::npos);
}

TEST_F(OrbToolTest, PackRefusesBadNamesAndTwins) {
    tempDir_.Write("1.TEX", std::string("a"));
    tempDir_.Write("1.TEXT", std::string("b"));
    tempDir_.Write("readme.txt", std::string("c"));
    tempDir_.Write("old.orb", std::string("old"));

    // The good file comes first, so the bad name is met after a usable one, and the existing
    // archive must still be left alone.
    Outcome outcome = Run({"pack", "old.orb", "1.TEX", "readme.txt"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("readme.txt"), std::string::npos);
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("old.orb")), "old") << "nothing replaced";

    // Type and id come from the last part of the path, so both files stand for 'TEX ' 1.
    tempDir_.Write("sub/1.TEX", std::string("again"));
    outcome = Run({"pack", "new.orb", "1.TEX", "sub/1.TEX"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("a second file"), std::string::npos) << outcome.err;
    EXPECT_FALSE(Exists("new.orb"));

    outcome = Run({"pack", "new.orb", "nothere.TEX"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_FALSE(Exists("new.orb"));

    // A type of more than four characters fails with 1, while a missing argument or an unknown
    // command is a usage error and gives 2.
    EXPECT_EQ(Run({"extract", "old.orb", "TOOLONG", "1", "x"}).status, 1);
    EXPECT_EQ(Run({"list"}).status, 2);
    EXPECT_EQ(Run({"frobnicate", "a"}).status, 2);
}

// A list names files relative to its own folder, so a list made anywhere packs from anywhere.
TEST_F(OrbToolTest, PackReadsTheFilesAList) {
    tempDir_.Write("made/s.d/10.PCX", std::string("ten"));
    tempDir_.Write("made/s.d/20.PCX", std::string("twenty"));
    // Mixes a CRLF ending, an empty line and a plain LF. The names are relative to made, not to
    // the folder the tool runs in, and the dot in s.d must not be taken for the one before the
    // type.
    tempDir_.Write("made/s.SERIES", std::string("s.d/10.PCX\r\n\ns.d/20.PCX\n"));
    tempDir_.Write("3.TEX", std::string("three"));
    const Outcome packed = Run({"pack", "a.orb", "3.TEX", "@made/s.SERIES"});
    ASSERT_EQ(packed.status, 0) << packed.err;
    // Listed files and files named directly end up in one sorted archive. The data starts at 92 +
    // 3 * 20 = 152.
    EXPECT_EQ(Run({"list", "a.orb"}).out, "PCX \t10\t3\t152\n"
                                          "PCX \t20\t6\t155\n"
                                          "TEX \t3\t5\t161\n");

    // The message must name the list itself, and no archive may be started.
    const Outcome missing = Run({"pack", "b.orb", "@made/none.SERIES"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.SERIES: the list cannot be read"), std::string::npos);
    EXPECT_FALSE(Exists("b.orb"));
}

TEST_F(OrbToolTest, SpecialFilesAndHugeClaimsGetOneLineAndExitStatusOne) {
    orb::OrbArchiveWriter writer;
    writer.Add(MakeFourCharCode("TEX "), 1, std::string_view("text"));
    writer.Write(tempDir_.File("a.orb"));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a tool
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(tempDir_.File("fifo.orb").c_str(), 0600), 0);
    std::filesystem::create_directory(tempDir_.File("folder.orb"));
    // A directory claiming 50 million entries in a sparse file: refused at its second entry.
    testsupport::ByteWriter sparse;
    sparse.Tag("ORB ").U16LE(0).U16LE(0).U32LE(0).U16LE(0x100).U16LE(0);
    sparse.U32LE(50000000).U32LE(0).U32LE(92).Zeros(64);
    tempDir_.Write("sparse.orb", sparse.Bytes());
    // The file really is 1000000092 bytes long, so the count agrees with its size. The added part
    // reads as zeros, which makes the second entry repeat the type and id of the first.
    std::filesystem::resize_file(tempDir_.File("sparse.orb"), 92 + 50000000ull * 20);

    // A device node as the output: refused, and the node stays. Root may make one here; anyone
    // else meets /dev/null, which they could not replace anyway.
    std::string device = "/dev/null";
    // Device 1, 3 is the null device on Linux. If the node cannot be made, device keeps its first
    // value.
    if (::geteuid() == 0 &&
        ::mknod(tempDir_.File("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        device = tempDir_.File("null");
    }
    const std::vector<std::vector<std::string>> runs = {
        {"list", "fifo.orb"},
        {"list", "folder.orb"},
        {"list", "sparse.orb"},
        {"extract", "a.orb", "TEX", "1", device},
        {"extract", "a.orb", "TEX", "1", "folder.orb"},
    };
    for (const std::vector<std::string> &args : runs) {
        SCOPED_TRACE(args[1] + " " + args.back());
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 1);
        ASSERT_FALSE(outcome.err.empty());
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
        // The reason given has to be another one than missing rights.
        EXPECT_EQ(outcome.err.find("access denied"), std::string::npos) << outcome.err;
    }
    // Checked after all the runs: a tool that put a finished file in place of its target would
    // have turned the device or the folder into a regular file.
    struct stat st {};
    ASSERT_EQ(::stat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_directory(tempDir_.File("folder.orb")));
}

} // namespace
