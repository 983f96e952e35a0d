#include "platform/MachineStore.h"
#include "platform/MemoryStoreFiles.h"
#include "platform/ProfileFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::MachineStore;
using platform::ProfileFile;

// Puts a memory layer in the disk's place for one test.
class StoreFilesTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        previous_ = platform::SetStoreFiles(&files_);
    }
    void TearDown() override {
        platform::SetStoreFiles(previous_);
        TempDirTest::TearDown();
    }
    // Whether the stores left anything at all on the disk.
    bool DiskIsEmpty() const { return std::filesystem::is_empty(tempDir_.Path()); }

    platform::MemoryStoreFiles files_;
    platform::StoreFiles *previous_ = nullptr;
};

// Both stores read, change and write their files through the layer in place, the settings
// file's lock and the machine store's folders included: the disk sees none of it.
TEST_F(StoreFilesTest, TheStoresKeepTheirFilesInTheLayerInPlace) {
    const std::filesystem::path ini = tempDir_.Path() / "Kid00001" / "child.ini";
    ProfileFile child(ini);
    ASSERT_TRUE(child.WriteString("Grow Slides", "Stadium Level", "3"));
    ASSERT_TRUE(child.WriteString("Other", "Kept", "yes"));
    EXPECT_EQ(child.GetInt("grow slides", "stadium level", 0), 3);
    // Either separator, doubled or not, names the same file.
    const std::string backslashed = tempDir_.Path().string() + "\\Kid00001\\\\child.ini";
    EXPECT_EQ(ProfileFile(backslashed).GetString("Other", "Kept", ""), "yes");
    EXPECT_NE(files_.Get(ini), std::nullopt);

    const std::filesystem::path reg = tempDir_.Path() / "config" / "Tovane" / "machine.reg";
    files_.Write(reg, "[Software\\Tovane]\n\"Old\"=dword:00000005\ngarbage\n");
    MachineStore machine(reg);
    ASSERT_TRUE(machine.SetDword("Software\\Tovane", "New", 7)) << machine.GetLastError();
    EXPECT_EQ(machine.GetDword("Software\\Tovane", "Old"), 5u);
    EXPECT_EQ(machine.GetDword("Software\\Tovane", "New"), 7u);
    // The damaged file is kept aside beside it, in the layer too.
    EXPECT_EQ(files_.Get(reg.string() + ".bad"),
              "[Software\\Tovane]\n\"Old\"=dword:00000005\ngarbage\n");

    EXPECT_TRUE(DiskIsEmpty());

    // With the disk back in place the same calls reach the disk.
    platform::SetStoreFiles(previous_);
    ASSERT_TRUE(ProfileFile(tempDir_.Path() / "disk.ini").WriteString("A", "B", "C"));
    EXPECT_FALSE(DiskIsEmpty());
    EXPECT_EQ(files_.Get(tempDir_.Path() / "disk.ini"), std::nullopt);
}

// A file the layer holds over the stores' limit is unreadable, as on the disk: reads find
// nothing and changes refuse, leaving it whole.
TEST_F(StoreFilesTest, AnOversizedFileInMemoryIsNeitherReadNorReplaced) {
    const std::filesystem::path ini = tempDir_.Path() / "big.ini";
    const std::string big = "[A]\nB=C\n" + std::string(ProfileFile::kMaxFileBytes, ';');
    files_.Write(ini, big);
    ProfileFile file(ini);
    EXPECT_EQ(file.Find("A", "B"), std::nullopt);
    EXPECT_FALSE(file.WriteString("A", "B", "D"));
    EXPECT_EQ(files_.Get(ini), big);
}

} // namespace
