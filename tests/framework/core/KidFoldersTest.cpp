/*
 * Tests how children's folders are made and found on disk, and the INI files that give each child
 * a name. CreateKidFolder picks a numbered folder and writes TOVNKID.INI into it, and ScanForKids
 * walks the data folder for such files and builds the user list from them. Some tests make folders
 * through the first and read them through the second, while others write the files by hand to get
 * layouts that CreateKidFolder would not make. Failures are forced with a plain file where a
 * folder should be, or with a hook in the file writer.
 */
#include "framework/core/KidFolders.h"

#include "framework/core/CIniFile.h"
#include "platform/WholeFile.h"
#include "tests/framework/core/PrefsTestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testsupport::ReadFileText;

namespace {

class KidFoldersTest : public testsupport::PrefsTest {
protected:
    // Bypasses CreateKidFolder, so a test can choose any folder, nested ones included, and names
    // longer than the limit.
    void WriteKid(const std::string &folder, const std::string &name) {
        tempDir_.Write("data/Tovane/Harrowmere/" + folder + "/TOVNKID.INI",
                       "[UserInfo]\r\nName=" + name + "\r\n");
    }
    std::string Folder(const std::string &relative) { return (DataFolder() / relative).string(); }

    // The list as "name@folder below the data folder".
    std::vector<std::string> Scan(int32_t nameLimit, int32_t guestPass, int32_t *result = nullptr) {
        XUserList list;
        const int32_t r = ScanForKids(list, GetKidsDirectory(), nameLimit, guestPass);
        if (result != nullptr) {
            *result = r;
        }
        std::vector<std::string> users;
        ZRBNode *position = list.First();
        // NextValue moves the position on by itself and gives null after the last user, which ends
        // the loop.
        while (const SUser *user = list.NextValue(position)) {
            const std::string folder = user->folder.GetPath().CStr();
            // The extra 1 skips the separator after the data folder's path, so a child in its
            // "Saved/Anna" folder is listed as "Anna@Saved/Anna".
            users.push_back(std::string(user->name.CStr()) + "@" +
                            folder.substr(DataFolder().string().size() + 1));
        }
        return users;
    }
};

TEST_F(KidFoldersTest, NewFoldersTakeTheLowestFreeNumber) {
    SUser anna{"Anna", XDirSpec()};
    ASSERT_TRUE(CreateKidFolder(anna, 1));
    EXPECT_EQ(anna.folder.GetPath(), XString(Folder("Kid00000").c_str()));
    EXPECT_EQ(ReadFileText(Folder("Kid00000/TOVNKID.INI")), "[UserInfo]\r\nName=Anna\r\n");

    SUser bo{"Bo", XDirSpec()};
    ASSERT_TRUE(CreateKidFolder(bo, 1));
    EXPECT_EQ(bo.folder.GetPath(), XString(Folder("Kid00001").c_str()));

    // A removed folder's number is free again; any entry, in any case, takes a number.
    fs::remove_all(Folder("Kid00000"));
    tempDir_.Write("data/Tovane/Harrowmere/KID00000", "a file");
    tempDir_.Write("data/Tovane/Harrowmere/Kid00002", "a file");
    SUser carl{"Carl", XDirSpec()};
    ASSERT_TRUE(CreateKidFolder(carl, 1));
    // Bo's folder still holds number 1 and the two plain files take 0 and 2, so 3 is the lowest
    // number left.
    EXPECT_EQ(carl.folder.GetPath(), XString(Folder("Kid00003").c_str()));
}

TEST_F(KidFoldersTest, NamesAreCutToTheLimit) {
    // With 1 as the second argument the 25 letters are cut to 20. With 0, as below, a longer limit
    // still holds and 40 letters become 31.
    SUser longName{XString(25, 'x'), XDirSpec()};
    ASSERT_TRUE(CreateKidFolder(longName, 1));
    EXPECT_EQ(ReadFileText(Folder("Kid00000/TOVNKID.INI")),
              "[UserInfo]\r\nName=" + std::string(20, 'x') + "\r\n");
    SUser unlimited{XString(40, 'y'), XDirSpec()};
    ASSERT_TRUE(CreateKidFolder(unlimited, 0));
    EXPECT_EQ(ReadFileText(Folder("Kid00001/TOVNKID.INI")),
              "[UserInfo]\r\nName=" + std::string(31, 'y') + "\r\n");

    WriteKid("Long", std::string(25, 'z'));
    // The scan applies the limit of 20 again while reading: the 31 letters on disk are listed as
    // 20, and so are the 25 written by hand. The files themselves are not what is checked here.
    EXPECT_EQ(Scan(1, 0), (std::vector<std::string>{"xxxxxxxxxxxxxxxxxxxx@Kid00000",
                                                    "yyyyyyyyyyyyyyyyyyyy@Kid00001",
                                                    "zzzzzzzzzzzzzzzzzzzz@Long"}));
}

TEST_F(KidFoldersTest, NoFolderWhenTheDataFolderCannotBeWritten) {
    fs::create_directories(DataFolder().parent_path());
    tempDir_.Write("data/Tovane/Harrowmere", "a file where the folder should be");
    // Starts with a folder already set, to show that a failure empties it and leaves no old path
    // for the caller to use.
    SUser anna{"Anna", XDirSpec(XString("stale"))};
    XString why;
    EXPECT_FALSE(CreateKidFolder(anna, 1, &why));
    EXPECT_TRUE(anna.folder.GetPath().IsEmpty());
    EXPECT_EQ(
        why,
        XString(("Cannot make the folder " + Folder("Kid00000") + ": Not a directory").c_str()));
}

TEST_F(KidFoldersTest, NoFolderWhenItsKidIniFileCannotBeWritten) {
    // Fails the write of the INI file after the folder itself could be made, which is the case
    // where something has to be undone.
    platform::SetAtomicWriteHookForTesting([](const fs::path &temp) {
        throw CFileException(CFileException::diskFull, temp.string());
    });
    SUser anna{"Anna", XDirSpec()};
    XString why;
    EXPECT_FALSE(CreateKidFolder(anna, 1, &why));
    // The hook is global, so it is taken out before the checks. Left in place, it would make later
    // writes in other tests fail too.
    platform::SetAtomicWriteHookForTesting({});
    // The kid INI file's own cause, as CKidIni::Write gives it.
    EXPECT_NE(std::string(why.CStr()).find("disk full"), std::string::npos) << why.CStr();
    EXPECT_TRUE(anna.folder.GetPath().IsEmpty());
    // The folder must go again, or it would take up number 0 without holding a child.
    EXPECT_FALSE(fs::exists(DataFolder() / "Kid00000"));
}

// A kid INI file that cannot be written says why, naming where; a write that works clears it.
TEST_F(KidFoldersTest, AKidIniFileThatCannotBeWrittenSaysWhy) {
    tempDir_.Write("blocker", "a file where a folder should be");
    // The path runs through a plain file, so no folder can be made there and the write has to
    // fail.
    const std::string path = tempDir_.File("blocker") + "/TOVNKID.INI";
    CKidIni kid;
    kid.SetFileName(path.c_str());
    kid.SetName("Anna");
    EXPECT_FALSE(kid.Write());
    const std::string cause = kid.GetLastError().CStr();
    EXPECT_NE(cause.find(tempDir_.File("blocker") + "/"), std::string::npos) << cause;
    EXPECT_NE(cause.find("Not a directory"), std::string::npos) << cause;
    kid.SetFileName(tempDir_.File("TOVNKID.INI").c_str());
    EXPECT_TRUE(kid.Write());
    EXPECT_TRUE(kid.GetLastError().IsEmpty());
}

TEST_F(KidFoldersTest, ScanFindsKidIniFilesAtAnyDepth) {
    WriteKid("Kid00000", "Zoe");
    WriteKid("Saved/Anna", "Anna");            // not a Kid folder, still a child's
    WriteKid("Kid00001/Deep/Er/Folder", "Bo"); // below another child's folder
    WriteKid(".old", "Hidden");                // never entered
    tempDir_.Write("data/Tovane/Harrowmere/Kid00002/tovnkid.ini", "[UserInfo]\r\nName=Case\r\n");
    tempDir_.Write("data/Tovane/Harrowmere/Kid00003/TOVNKID.INI", "[Other]\r\nx=1\r\n");
    // The link leads back to the folder being scanned, so a scan that followed it would find the
    // same children again and again.
    fs::create_directory_symlink(DataFolder(), DataFolder() / "Loop"); // would never end
    // A kid INI file that names nobody lists its child under the folder's name.
    EXPECT_EQ(Scan(1, 0), (std::vector<std::string>{"Anna@Saved/Anna", "Bo@Kid00001/Deep/Er/Folder",
                                                    "Kid00003@Kid00003", "Zoe@Kid00000"}));
}

TEST_F(KidFoldersTest, GuestPassTakesTheFirstGuestAndStops) {
    WriteKid("Kid00000", "Anna");
    WriteKid("Kid00001", "guest");
    WriteKid("Kid00002", "Guest");
    int32_t result = 1;
    // Stops at the first guest, so "Guest" in Kid00002 is not listed.
    EXPECT_EQ(Scan(1, 1, &result), (std::vector<std::string>{"guest@Kid00001"}));
    EXPECT_EQ(result, 0);
    // The ordinary pass leaves out both guests, whatever the case of the name, and lists only
    // Anna.
    EXPECT_EQ(Scan(1, 0, &result), (std::vector<std::string>{"Anna@Kid00000"}));
    EXPECT_EQ(result, 1);
}

TEST_F(KidFoldersTest, ScanOfAMissingFolderFindsNothing) {
    EXPECT_TRUE(Scan(1, 0).empty());
}

TEST_F(KidFoldersTest, IniFileReadsAndWritesByStringIds) {
    const std::string path = tempDir_.File("kid.ini");
    {
        CIniFile ini;
        EXPECT_EQ(ini.GetFileName(), "kid.ini");
        ini.SetFileName(path.c_str());
        // The ids 30010 and 30011 stand for the section "UserInfo" and the key "Name", as the
        // file's text further down shows, while 29999 has no text.
        EXPECT_EQ(ini.ReadString(30010, 30011, "none"), "none"); // no file
        EXPECT_EQ(ini.WriteString(30010, 30011, XString(300, 'n')), 1);
        // Reading gives at most 255 characters, though all 300 are in the file.
        EXPECT_EQ(ini.ReadString(30010, 30011, ""), XString(255, 'n'));
        EXPECT_EQ(ini.WriteString(30010, 29999, "x"), 0); // an id without text writes nothing
        EXPECT_EQ(ini.ReadString(29999, 30011, "dflt"), "dflt");
    }
    EXPECT_EQ(ReadFileText(path), "[UserInfo]\r\nName=" + std::string(300, 'n') + "\r\n");

    CKidIni fresh;
    EXPECT_EQ(fresh.GetName(), ""); // reads the missing "kid.ini": no name
    {
        CKidIni kid;
        kid.SetFileName(path.c_str());
        kid.SetName("Changed");
        EXPECT_TRUE(kid.IsDirty());
    } // not written at destruction
    CKidIni kid;
    kid.SetFileName(path.c_str());
    // The old name is still there, cut to 255, which shows that "Changed" was dropped along with
    // its unwritten object.
    EXPECT_EQ(kid.GetName(), XString(255, 'n'));
    kid.SetName("Anna");
    // A successful write replaces the name on disk and clears the dirty mark.
    EXPECT_TRUE(kid.Write());
    EXPECT_FALSE(kid.IsDirty());
    EXPECT_EQ(ReadFileText(path), "[UserInfo]\r\nName=Anna\r\n");
}

} // namespace
