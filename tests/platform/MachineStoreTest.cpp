/*
 * Checks a registry-like store that keeps keys and typed values in one text file. The store reads
 * the file anew and rewrites it on each change, so a test can open a second store on the same
 * path, or put its own text there, and see the effect at once. The tests cover the written form,
 * loose matching and reading, damaged, cut and oversized files, writes that fail, and two
 * processes writing together. The last ones check which folders the files and the programs' data
 * go to.
 */
#include "platform/MachineStore.h"

#include "platform/Exceptions.h"
#include "platform/UserFolders.h"
#include "platform/WholeFile.h"
#include "tests/support/SmallVolume.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using platform::MachineStore;
using testsupport::ReadFileText;

namespace {

constexpr const char *kGeneral = "Software\\Tovane\\Harrowmere\\General";

class MachineStoreTest : public testsupport::TempDirTest {
protected:
    std::string FilePath() { return tempDir_.File("machine.reg"); }
    // Each call makes a fresh store on the same path, so Store().GetString(...) proves that a
    // value came from the file and not from an object that wrote it.
    MachineStore Store() { return MachineStore(FilePath()); }
};

TEST_F(MachineStoreTest, TypedValuesRoundTripThroughTheFile) {
    MachineStore store = Store();
    EXPECT_TRUE(store.SetDword(kGeneral, "Nest Pad", 1));
    EXPECT_TRUE(store.SetString(kGeneral, "Current User", "Anna"));
    EXPECT_TRUE(store.SetBinary(kGeneral, "Blob", {0x00, 0x7f, 0xff}));
    EXPECT_TRUE(store.SetDword(kGeneral, "Volume", 0xFFFFFFFFu));

    // A second store on the same file sees everything: nothing is held in memory.
    const MachineStore again = Store();
    EXPECT_EQ(again.GetDword(kGeneral, "Nest Pad"), 1u);
    EXPECT_EQ(again.GetString(kGeneral, "Current User"), "Anna");
    EXPECT_EQ(again.GetDword(kGeneral, "Volume"), 0xFFFFFFFFu);
    const auto blob = again.QueryValue(kGeneral, "Blob");
    ASSERT_TRUE(blob.has_value());
    EXPECT_EQ(blob->type, MachineStore::typeBinary);
    EXPECT_EQ(blob->data, (std::vector<uint8_t>{0x00, 0x7f, 0xff}));
    const auto text = again.QueryValue(kGeneral, "Current User");
    EXPECT_EQ(text->type, MachineStore::typeString);
    EXPECT_EQ(text->data.size(), 5u); // with its terminating zero, as the registry keeps it

    // The whole text is compared because the form is fixed: values stay in the order they were
    // first set, numbers have eight lower-case hex digits, and binary data is a comma-separated
    // list of bytes.
    EXPECT_EQ(ReadFileText(FilePath()),
              "; Settings of the Tovane programs. Written by the programs; keep the form.\n"
              "\n[Software\\Tovane\\Harrowmere\\General]\n"
              "\"Nest Pad\"=dword:00000001\n"
              "\"Current User\"=\"Anna\"\n"
              "\"Blob\"=hex:00,7f,ff\n"
              "\"Volume\"=dword:ffffffff\n");
}

TEST_F(MachineStoreTest, KeysAndNamesMatchWithoutRegardToCase) {
    MachineStore store = Store();
    EXPECT_TRUE(store.SetDword(kGeneral, "Volume", 5));
    EXPECT_EQ(store.GetDword("SOFTWARE\\tovane\\HARROWMERE\\general", "VOLUME"), 5u);
    // Leading, doubled and trailing backslashes are ignored, so this reaches the key written
    // above.
    EXPECT_TRUE(store.SetDword("\\software\\\\Tovane\\harrowmere\\GENERAL\\", "volume", 6));
    // A later write under another case changes the data but keeps the spelling of the first write,
    // and adds no second value.
    EXPECT_EQ(store.GetValueNames(kGeneral), (std::vector<std::string>{"Volume"}));
    EXPECT_EQ(store.GetDword(kGeneral, "Volume"), 6u);
}

TEST_F(MachineStoreTest, ReadsAreAsLooseAsTheRegistrys) {
    MachineStore store = Store();
    store.SetString(kGeneral, "abc", "abc");
    store.SetString(kGeneral, "long", "longer text");
    // Stored low byte first this is 61 62 63 00, the same bytes as the string "abc" with its zero,
    // so each can be read as the other type.
    store.SetDword(kGeneral, "n", 0x00636261);
    store.SetBinary(kGeneral, "two", {1, 2});
    store.SetBinary(kGeneral, "empty", {});
    EXPECT_EQ(store.GetDword(kGeneral, "abc"), 0x00636261u); // "abc" and its zero
    // Eleven characters and a zero make 12 bytes, more than the four a number can hold, so there
    // is no answer rather than a cut one.
    EXPECT_FALSE(store.GetDword(kGeneral, "long").has_value());
    // Short data is filled up with zeros: 0x01 is the low byte and 0x02 the next, giving 0x0201.
    EXPECT_EQ(store.GetDword(kGeneral, "two"), 0x0201u);
    EXPECT_FALSE(store.GetDword(kGeneral, "empty").has_value());
    EXPECT_EQ(store.GetString(kGeneral, "n"), "abc");
    EXPECT_FALSE(store.GetDword(kGeneral, "missing").has_value());
    // A key that does not exist answers like a value that does not exist.
    EXPECT_FALSE(store.GetString("Software\\Nowhere", "abc").has_value());
}

TEST_F(MachineStoreTest, KeysAreCreatedKeptAndDeletedWithTheirSubtree) {
    MachineStore store = Store();
    EXPECT_FALSE(store.KeyExists(kGeneral));
    EXPECT_TRUE(store.CreateKey(kGeneral));
    EXPECT_TRUE(Store().KeyExists(kGeneral)); // an empty key is kept in the file
    // A parent exists as soon as a key below it does, though nobody created it by itself.
    EXPECT_TRUE(store.KeyExists("Software\\Tovane"));
    // Only whole path parts count; the beginning of a part's name is no key.
    EXPECT_FALSE(store.KeyExists("Software\\Tov"));

    // General2 begins with the same letters as General but is its sibling, so deleting General
    // below must spare it while taking General\Sub.
    store.SetDword("Software\\Tovane\\Harrowmere\\General2", "keep", 1);
    store.SetDword("Software\\Tovane\\Harrowmere\\General\\Sub", "gone", 1);
    store.SetDword(kGeneral, "gone", 1);
    EXPECT_TRUE(store.DeleteKey("software\\tovane\\harrowmere\\general"));
    EXPECT_FALSE(store.KeyExists(kGeneral));
    EXPECT_FALSE(store.KeyExists("Software\\Tovane\\Harrowmere\\General\\Sub"));
    EXPECT_EQ(store.GetDword("Software\\Tovane\\Harrowmere\\General2", "keep"), 1u);

    EXPECT_TRUE(store.DeleteValue("Software\\Tovane\\Harrowmere\\General2", "KEEP"));
    EXPECT_FALSE(store.QueryValue("Software\\Tovane\\Harrowmere\\General2", "keep"));
    // Deleting the last value leaves the key in place, empty.
    EXPECT_TRUE(store.KeyExists("Software\\Tovane\\Harrowmere\\General2"));
}

TEST_F(MachineStoreTest, AnyNameAndTextSurviveTheFile) {
    MachineStore store = Store();
    // These names hold the characters that have a meaning in the file's own form (quotes,
    // backslash, equals sign, brackets, semicolon, line break), and bytes that are not valid
    // UTF-8.
    const std::string names[] = {"a \"quoted\" name", "back\\slash", "x=y", "[not a key]",
                                 "; not a comment",   "line\nbreak", "",    "\xe9t\xe9"};
    const std::string texts[] = {"",     "multi\r\nline", "tab\there",
                                 "\"\\", "\x01\x7f\xff",  std::string(1000, 'z')};
    int n = 0;
    for (const std::string &name : names) {
        // There are eight names and six texts, so the index wraps and the last two names get the
        // first two texts again. The loop that reads back must count in the same way.
        EXPECT_TRUE(store.SetString(kGeneral, name, texts[n % std::size(texts)])) << name;
        ++n;
    }
    n = 0;
    for (const std::string &name : names) {
        EXPECT_EQ(Store().GetString(kGeneral, name), texts[n % std::size(texts)]) << name;
        ++n;
    }
    // The count shows that no two names were merged and that no line was taken for an extra value.
    EXPECT_EQ(Store().GetValueNames(kGeneral).size(), std::size(names));
}

TEST_F(MachineStoreTest, RefusesWhatCannotBeStored) {
    MachineStore store = Store();
    // One good value first, so that there is a file whose text must stay the same through all the
    // refusals.
    store.SetDword(kGeneral, "keep", 1);
    const std::string before = ReadFileText(FilePath());
    EXPECT_FALSE(store.SetDword("", "x", 1));                          // no key
    EXPECT_FALSE(store.SetDword("Software\\bad\nkey", "x", 1));        // control character
    EXPECT_FALSE(store.SetDword(std::string(256, 'k'), "x", 1));       // key name too long
    // The length is given because a plain literal would end at the zero, and the name would be
    // just "a".
    EXPECT_FALSE(store.SetDword(kGeneral, std::string("a\0b", 3), 1)); // zero in a name
    // One byte over the limit.
    EXPECT_FALSE(
        store.SetBinary(kGeneral, "big", std::vector<uint8_t>(MachineStore::kMaxValueBytes + 1)));
    EXPECT_FALSE(store.DeleteKey(""));
    EXPECT_EQ(ReadFileText(FilePath()), before);
}

TEST_F(MachineStoreTest, DamagedFileIsReadAndKeptAsideBeforeTheFirstRewrite) {
    // A fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(3);
    std::string garbage;
    for (int i = 0; i < 4096; ++i) {
        garbage += static_cast<char>(random() & 0xFF);
    }
    // The line break after the garbage puts the key's header on a line of its own. The rest mixes
    // both kinds of line end, a very long line, two malformed lines and a last line without an
    // end.
    const std::string text = garbage + "\n[Software\\Tovane\\Harrowmere\\General]\r\n" +
                             "\"Good\"=dword:0000002a\r\n" + "\"Long\"=\"" +
                             std::string(100 * 1024, 'L') + "\"\n" +
                             "\"Bad\"=dword:xyz\n\"Unclosed=\"1\n" + "\"Last\"=\"no newline\"";
    tempDir_.Write("machine.reg", text);

    MachineStore store = Store();
    EXPECT_EQ(store.GetDword(kGeneral, "Good"), 42u);
    EXPECT_EQ(store.GetString(kGeneral, "Long")->size(), 100u * 1024u);
    EXPECT_EQ(store.GetString(kGeneral, "Last"), "no newline");
    // A malformed line costs only its own value; the lines after it are still read.
    EXPECT_FALSE(store.QueryValue(kGeneral, "Bad"));

    EXPECT_TRUE(store.SetDword(kGeneral, "New", 7));
    // The copy holds the old file byte for byte, including what could not be read and so would be
    // lost in the rewrite.
    EXPECT_EQ(ReadFileText(FilePath() + ".bad"), text);
    // The readable values must survive the rewrite, not just the first read.
    EXPECT_EQ(store.GetDword(kGeneral, "Good"), 42u);
    EXPECT_EQ(store.GetString(kGeneral, "Last"), "no newline");
    EXPECT_EQ(store.GetDword(kGeneral, "New"), 7u);
}

// A file cut short at any byte keeps, through the next change, every value whose line it still
// holds whole; the value on the cut line reads as it was or not at all, never as another value.
TEST_F(MachineStoreTest, AFileCutShortKeepsWhatItStillHolds) {
    const char *adult = "Software\\Tovane\\Harrowmere\\Adult Options";
    MachineStore store = Store();
    ASSERT_TRUE(store.SetString(kGeneral, "Current User", "Anna"));
    ASSERT_TRUE(store.SetDword(kGeneral, "Volume", 0x2a));
    // The first and last digits are not zero, so a number that lost digits at the cut would read
    // as a different value and be noticed.
    ASSERT_TRUE(store.SetDword(adult, "Allow Saving", 0x10000001));
    ASSERT_TRUE(store.SetString(adult, "Gamma Correction", "1.3"));
    const std::string whole = ReadFileText(FilePath());
    // Each row sets either number or text, and that choice decides below which read is tried.
    const struct {
        const char *key;
        const char *name;
        const char *line; // as written
        std::optional<uint32_t> number;
        std::optional<std::string> text;
    } values[] = {
        {kGeneral, "Current User", "\"Current User\"=\"Anna\"\n", {}, "Anna"},
        {kGeneral, "Volume", "\"Volume\"=dword:0000002a\n", 0x2au, {}},
        {adult, "Allow Saving", "\"Allow Saving\"=dword:10000001\n", 0x10000001u, {}},
        {adult, "Gamma Correction", "\"Gamma Correction\"=\"1.3\"\n", {}, "1.3"},
    };
    // The range runs from an empty file to the uncut one, both included.
    for (size_t n = 0; n <= whole.size(); ++n) {
        SCOPED_TRACE(n);
        tempDir_.Write("machine.reg", whole.substr(0, n));
        MachineStore cut = Store();
        // This change makes the store rewrite the cut file, so the values below have been through
        // a read and a write.
        ASSERT_TRUE(cut.SetDword("Software\\Other", "New", 7));
        for (const auto &v : values) {
            const size_t at = whole.find(v.line);
            ASSERT_NE(at, std::string::npos) << v.line;
            // A line counts as held only with its line break. The Volume line is 24 characters
            // long, so it is held once n reaches at + 24; with 23 of them the value may be read or
            // be absent, but may not differ.
            const bool held = at + std::strlen(v.line) <= n;
            if (v.number) {
                const std::optional<uint32_t> read = cut.GetDword(v.key, v.name);
                EXPECT_TRUE(read == v.number || (!held && !read)) << v.name;
            } else {
                const std::optional<std::string> read = cut.GetString(v.key, v.name);
                EXPECT_TRUE(read == v.text || (!held && !read)) << v.name;
            }
        }
    }
}

TEST_F(MachineStoreTest, OversizedFileIsNeitherReadNorReplaced) {
    std::string huge = "[Software\\X]\n\"k\"=dword:00000001\n";
    // Padded with line breaks to one byte over the limit. The entry at the front is well formed,
    // so only the size can be the reason for refusing it.
    huge.resize(MachineStore::kMaxFileBytes + 1, '\n');
    tempDir_.Write("machine.reg", huge);
    MachineStore store = Store();
    EXPECT_FALSE(store.GetDword("Software\\X", "k").has_value());
    // Writing is refused as well, since a rewrite would replace contents that were never read.
    EXPECT_FALSE(store.SetDword("Software\\X", "k", 2));
    EXPECT_EQ(std::filesystem::file_size(FilePath()), huge.size());
}

// A change that the disk refuses answers false and says why, naming the file, and the old file
// stays as it was: a folder that is a file, then a full and a read-only file system (which need
// the right to mount one).
TEST_F(MachineStoreTest, AChangeTheDiskRefusesSaysWhyAndKeepsTheOldFile) {
    // The path leads through an ordinary file as if it were a folder, which fails without any
    // special rights.
    MachineStore blocked(tempDir_.Write("plain", "x") + "/machine.reg");
    EXPECT_FALSE(blocked.SetDword(kGeneral, "Volume", 2));
    EXPECT_NE(blocked.GetLastError().find("Not a directory"), std::string::npos)
        << blocked.GetLastError();

    testsupport::SmallVolume volume(tempDir_.Path() / "volume");
    // Skipping comes only here, so the check above runs even where mounting is not allowed.
    if (!volume.IsMounted()) {
        GTEST_SKIP() << volume.Why();
    }
    const std::string path = (volume.Path() / "machine.reg").string();
    MachineStore store(path);
    // Written while there is still room, so that there is an old file to keep.
    ASSERT_TRUE(store.SetDword(kGeneral, "Volume", 1));
    EXPECT_TRUE(store.GetLastError().empty());
    const std::string before = ReadFileText(path);
    volume.Fill();
    // The order matters: the volume is already full for the first round and is made read-only in
    // the second, where the message must change to the new reason.
    for (const char *says : {"No space left on device", "Read-only file system"}) {
        SCOPED_TRACE(says);
        if (std::string(says) == "Read-only file system") {
            ASSERT_TRUE(volume.MakeReadOnly()) << volume.Why();
        }
        EXPECT_FALSE(store.SetDword(kGeneral, "Volume", 2));
        EXPECT_NE(store.GetLastError().find(says), std::string::npos) << store.GetLastError();
        // The message also has to name the place, not just the reason.
        EXPECT_NE(store.GetLastError().find(volume.Path().string()), std::string::npos);
        EXPECT_FALSE(store.SetString(kGeneral, "Current User", "Anna"));
        EXPECT_FALSE(store.DeleteKey(kGeneral));
        EXPECT_EQ(ReadFileText(path), before);
        // Reading still works after the failed changes and gives the old value.
        EXPECT_EQ(store.GetDword(kGeneral, "Volume"), 1u);
    }
}

TEST_F(MachineStoreTest, InterruptedWriteLeavesTheOldFileIntact) {
    MachineStore store = Store();
    store.SetDword(kGeneral, "Volume", 1);
    const std::string before = ReadFileText(FilePath());
    // The hook throws in the middle of a write, as a disk that fills up would. The store must turn
    // the exception into a false answer.
    platform::SetAtomicWriteHookForTesting([](const std::filesystem::path &temp) {
        throw CFileException(CFileException::diskFull, temp.string());
    });
    EXPECT_FALSE(store.SetDword(kGeneral, "Volume", 2));
    // The hook belongs to the whole process; left in place it would make the writes of later tests
    // fail too.
    platform::SetAtomicWriteHookForTesting({});
    EXPECT_EQ(ReadFileText(FilePath()), before);
    // The store's file is the only entry, so the failed write left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tempDir_.Path()), {}), 1);
}

// Each change is a read, an edit and a rewrite of the whole file. Without mutual exclusion one
// process would write back a state that lacks the other's latest value, and the count at the end
// would fall short of 400.
TEST_F(MachineStoreTest, TwoProcessesChangingTheStoreAtOnceLoseNothing) {
    constexpr int kValues = 200;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Both processes run the same loop, and the prefix keeps their names apart.
    const char *const side = child == 0 ? "child" : "parent";
    MachineStore store = Store();
    bool allSet = true;
    for (int i = 0; i < kValues; ++i) {
        // The call stands first in the condition so that it is still made after an earlier
        // failure.
        allSet =
            store.SetDword(kGeneral, side + std::to_string(i), static_cast<uint32_t>(i)) && allSet;
    }
    // The child leaves by _exit, so it runs no destructors or test teardown that would touch the
    // folder the parent still uses. Its exit status carries the result.
    if (child == 0) {
        ::_exit(allSet ? 0 : 1);
    }
    int status = 0;
    // The parent waits before it reads, so all the child's writes are finished by then.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(allSet);
    EXPECT_EQ(store.GetValueNames(kGeneral).size(), 2u * kValues);
    for (int i = 0; i < kValues; ++i) {
        EXPECT_EQ(store.GetDword(kGeneral, "child" + std::to_string(i)), static_cast<uint32_t>(i));
        EXPECT_EQ(store.GetDword(kGeneral, "parent" + std::to_string(i)), static_cast<uint32_t>(i));
    }
    // No temporary or lock file may remain beside the store.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tempDir_.Path()), {}), 1);
}

TEST_F(MachineStoreTest, RootStoresLiveInTheMakersConfigFolder) {
    // The root is set for the whole process and reset below. The values are then read through
    // plain paths, which shows which file each registry root really uses.
    platform::SetUserFoldersRootForTesting(tempDir_.Path());
    platform::MachineStore::ForRoot(platform::RegistryRoot::localMachine)
        .SetDword("Software\\Tovane", "PentiumClass", 1);
    // The same key and name with another value: the two roots must not share a file.
    platform::MachineStore::ForRoot(platform::RegistryRoot::currentUser)
        .SetDword("Software\\Tovane", "PentiumClass", 2);
    platform::SetUserFoldersRootForTesting({});
    EXPECT_EQ(MachineStore(tempDir_.Path() / "config/Tovane/machine.reg")
                  .GetDword("Software\\Tovane", "PentiumClass"),
              1u);
    EXPECT_EQ(MachineStore(tempDir_.Path() / "config/Tovane/user.reg")
                  .GetDword("Software\\Tovane", "PentiumClass"),
              2u);
}

TEST(UserFoldersTest, FollowTheXdgVariables) {
    const char *oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char *oldData = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv and unsetenv may invalidate what getenv returned. The old
    // pointers are used afterwards only to tell a set variable from an unset one.
    const std::string savedConfig = oldConfig ? oldConfig : "";
    const std::string savedData = oldData ? oldData : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("XDG_DATA_HOME", "/dat", 1);
    EXPECT_EQ(platform::MakerConfigFolder(), "/cfg/Tovane");
    EXPECT_EQ(platform::AppDataFolder("Harrowmere"), "/dat/Tovane/Harrowmere");
    // None of these is a single plain folder name; used as they are, they could lead to the parent
    // folder or to a nested one, so a fixed name replaces them.
    for (const char *bad : {"", ".", "..", "a/b"}) {
        EXPECT_EQ(platform::AppDataFolder(bad), "/dat/Tovane/Untitled") << bad;
    }
    // The fallback paths are built on HOME, so they are checked only where it is an absolute path.
    if (!home.empty() && home[0] == '/') {
        // A relative path counts as not set, so the folder under HOME is used, just as for the
        // variable removed on the next line.
        setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
        unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(platform::MakerConfigFolder(), std::filesystem::path(home) / ".config/Tovane");
        EXPECT_EQ(platform::AppDataFolder("T"),
                  std::filesystem::path(home) / ".local/share/Tovane/T");
    }

    // The environment is shared by the whole process, so a variable that was unset before must be
    // unset again, not left empty.
    if (oldConfig) {
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    if (oldData) {
        setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

} // namespace
