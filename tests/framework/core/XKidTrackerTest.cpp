/*
 * Exercises the list of children who use the program, in a temporary data folder. In the usual
 * mode each child has a folder there, with a kid INI file that holds the name and a preference
 * file named after the child. The tracker is a single global object: creating it scans the
 * folders, and deleting and creating it again stands for a restart, which shows what was really
 * saved. User preferences follow the tracker's current child. In the other mode the children and
 * the signed-in child come from NestPad's files, and the tracker changes nobody.
 */
#include "framework/core/XKidTracker.h"

#include "framework/core/XException.h"
#include "framework/core/XPrefs.h"
#include "platform/NestPad.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/support/NestPadFiles.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::ReadFileText;

namespace {

constexpr uint32_t kGeneral = XKidTracker::kGeneralSection;
constexpr uint32_t kCurrentUser = XKidTracker::kCurrentUserKey;
constexpr uint32_t kSpecial = 30013;
constexpr uint32_t kBanding = 30019;

class XKidTrackerTest : public testsupport::PrefsTest {
protected:
    // The tracker goes first, before the base class takes down what it set up. DeleteKidTracker is
    // also called when a test has already deleted the tracker, so it has to accept that.
    void TearDown() override {
        DeleteKidTracker();
        testsupport::PrefsTest::TearDown();
    }

    // Dereferences the global pointer without a check, so a tracker must exist; GetKidTracker
    // returns null before the first CreateKidTracker and after a delete.
    XKidTracker &Tracker() { return *GetKidTracker(); }

    std::vector<std::string> Users() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Tracker().GetUserCount(); ++i) {
            names.emplace_back(Tracker().GetUserName(i).CStr());
        }
        return names;
    }
    // The folder of a user, below the data folder.
    std::string FolderOf(const XString &name) {
        for (int32_t i = 0; i < Tracker().GetUserCount(); ++i) {
            if (Tracker().GetUserName(i) == name) {
                const std::string path = Tracker().GetUserFolder(i).GetPath().CStr();
                // The extra 1 skips the slash after the data folder: a data folder /d and a path
                // /d/Kid00001 give Kid00001.
                return path.substr(DataFolder().string().size() + 1);
            }
        }
        return "?";
    }
    // Acts out the program ending and starting again: the new tracker knows only what is on disk
    // and in the stored settings.
    void Restart(int32_t nameLimit = 1) {
        DeleteKidTracker();
        CreateKidTracker(nameLimit);
    }
    XString StoredCurrentUser() { return GetAppPrefs().GetStringPref(kGeneral, kCurrentUser, "?"); }
};

TEST_F(XKidTrackerTest, FirstStartMakesTheGuestInKid00000) {
    EXPECT_EQ(GetKidTracker(), nullptr);
    CreateKidTracker(1);
    EXPECT_EQ(Users(), std::vector<std::string>{"Guest"});
    EXPECT_EQ(FolderOf("Guest"), "Kid00000");
    EXPECT_EQ(ReadFileText(DataFolder() / "Kid00000/TOVNKID.INI"), "[UserInfo]\r\nName=Guest\r\n");
    EXPECT_EQ(Tracker().HasCurrentUser(), 1);
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Guest");
    EXPECT_EQ(StoredCurrentUser(), "Guest");
    EXPECT_EQ(Tracker().OwnsUserList(), 1);
    EXPECT_EQ(Tracker().allowAdd_, 1);
    // The fallback is 1 and the expected value 0, so this passes only if the key was really
    // stored.
    EXPECT_EQ(GetAppPrefs().GetBoolPref(kGeneral, XKidTracker::kNestPadKey, 1), 0);

    // The next start finds the guest again and makes nothing new.
    Restart();
    EXPECT_EQ(Users(), std::vector<std::string>{"Guest"});
    EXPECT_FALSE(fs::exists(DataFolder() / "Kid00001"));
    DeleteKidTracker();
    EXPECT_EQ(GetKidTracker(), nullptr);
}

TEST_F(XKidTrackerTest, UsersSortByBytes) {
    CreateKidTracker(1);
    for (const char *name : {"Zoe", "adam", "Anna", "Ann"}) {
        EXPECT_GE(Tracker().AddUser(name), 0) << name;
    }
    // Bytes put capitals before small letters, Z (0x5A) before a (0x61), so adam comes last; Ann
    // precedes Anna because it is a prefix of it.
    EXPECT_EQ(Users(), (std::vector<std::string>{"Ann", "Anna", "Guest", "Zoe", "adam"}));
    Restart();
    EXPECT_EQ(Users(), (std::vector<std::string>{"Ann", "Anna", "Guest", "Zoe", "adam"}));
}

TEST_F(XKidTrackerTest, AddTrimsAndRefusesCaseOnlyClashes) {
    CreateKidTracker(1);
    const int32_t anna = Tracker().AddUser("  Anna\t");
    EXPECT_EQ(anna, 0);
    EXPECT_EQ(Users(), (std::vector<std::string>{"Anna", "Guest"}));
    EXPECT_EQ(Tracker().AddUser("Anna"), 0); // already there: its position, nothing new
    EXPECT_EQ(Tracker().AddUser("ANNA"), -1);
    EXPECT_EQ(Tracker().AddUser("   "), -1);
    EXPECT_EQ(Users(), (std::vector<std::string>{"Anna", "Guest"}));
    // Guest has Kid00000 and Anna Kid00001, so Kid00002 would be the trace of a refused name that
    // still got a folder.
    EXPECT_FALSE(fs::exists(DataFolder() / "Kid00002"));

    for (const char *name : {"guest", "GUEST", "Guest", " Guest ", "anna", "", " \t "}) {
        EXPECT_EQ(Tracker().IsNameFree(name), 0) << '"' << name << '"';
    }
    EXPECT_EQ(Tracker().IsNameFree("Bo"), 1);
    EXPECT_EQ(Tracker().IsValidName(" x "), 1);
    EXPECT_EQ(Tracker().IsValidName(" \r\n\v\f"), 0);

    // Positions outside the list name nobody.
    EXPECT_EQ(Tracker().GetUserName(9), "");
    EXPECT_EQ(Tracker().GetUserFolder(-1).GetPath(), "");

    // A long name is kept as the kid INI file keeps it, so it reads back the same.
    const int32_t position = Tracker().AddUser(XString(25, 'L'));
    EXPECT_EQ(Tracker().GetUserName(position), XString(20, 'L'));
    // Cut to 20 letters this is the same name as the one just added, so the comparison has to be
    // made after the cut.
    EXPECT_EQ(Tracker().IsNameFree(XString(22, 'L')), 0);
}

TEST_F(XKidTrackerTest, CurrentUserIsStoredAndFollowsToTheNextStart) {
    CreateKidTracker(1);
    // Bo isn't listed yet, so choosing the name also adds the child.
    Tracker().SetCurrentUser(" Bo ");
    EXPECT_EQ(Users(), (std::vector<std::string>{"Bo", "Guest"}));
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Bo");
    EXPECT_EQ(StoredCurrentUser(), "Bo");
    EXPECT_EQ(Tracker().GetCurrentUserFolder().GetPath(),
              XString((DataFolder() / "Kid00001").c_str()));
    Restart();
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Bo");

    // A stored user that is gone: the guest becomes current again.
    fs::remove_all(DataFolder() / "Kid00001");
    Restart();
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Guest");
    // The stored name has to be replaced too, or later starts would go on looking for Bo.
    EXPECT_EQ(StoredCurrentUser(), "Guest");
    EXPECT_EQ(Users(), std::vector<std::string>{"Guest"});

    // A name that differs from a user's only in case selects that user.
    Tracker().SetCurrentUser("GUEST");
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Guest");
    Tracker().SetCurrentUser("");
    EXPECT_EQ(Tracker().HasCurrentUser(), 0);
}

TEST_F(XKidTrackerTest, RemoveDeletesOnlyThatChildsFolder) {
    CreateKidTracker(1);
    Tracker().SetCurrentUser("Anna");
    Tracker().AddUser("Bo");
    GetUserPrefs().SetLongPref(kSpecial, kBanding, 3);
    EXPECT_TRUE(fs::exists(DataFolder() / "Kid00001/Anna.ini"));
    tempDir_.Write("data/Tovane/Harrowmere/Kid00001/Works/picture.reb", "a saved work");
    tempDir_.Write("data/Tovane/Harrowmere/Kid00002/Bo.ini", "[Special]\r\nx=1\r\n");

    Tracker().RemoveUser(0); // Anna, the current user
    EXPECT_EQ(Users(), (std::vector<std::string>{"Bo", "Guest"}));
    EXPECT_FALSE(fs::exists(DataFolder() / "Kid00001"));
    EXPECT_TRUE(fs::exists(DataFolder() / "Kid00002/Bo.ini"));
    EXPECT_TRUE(fs::exists(DataFolder() / "Kid00000/TOVNKID.INI"));
    EXPECT_EQ(Tracker().HasCurrentUser(), 0);
    EXPECT_EQ(Tracker().GetCurrentUserName(), "");
    EXPECT_EQ(StoredCurrentUser(), "Anna"); // left as it was
    // With no current child there is no file for the store to point at, so asking for it throws
    // rather than handing back Anna's store.
    EXPECT_THROW(GetUserPrefs(), XRangeException);

    Tracker().SetCurrentUser("Bo");
    EXPECT_EQ(GetUserPrefs().GetProfileInt("Special", "x", 0), 1);

    // Positions outside the list change nothing.
    Tracker().RemoveUser(5);
    Tracker().RemoveUser(-1);
    EXPECT_EQ(Users(), (std::vector<std::string>{"Bo", "Guest"}));
}

TEST_F(XKidTrackerTest, RemoveKeepsAnotherChildsFolderInside) {
    tempDir_.Write("data/Tovane/Harrowmere/Outer/TOVNKID.INI", "[UserInfo]\r\nName=Outer\r\n");
    tempDir_.Write("data/Tovane/Harrowmere/Outer/Outer.ini", "[A]\r\nx=1\r\n");
    // Inner's folder lies inside Outer's, and the scan lists both, so deleting Outer's whole tree
    // would take another child with it.
    tempDir_.Write("data/Tovane/Harrowmere/Outer/Inner/TOVNKID.INI",
                   "[UserInfo]\r\nName=Inner\r\n");
    tempDir_.Write("data/Tovane/Harrowmere/Outer/Inner/Inner.ini", "[A]\r\nx=2\r\n");
    CreateKidTracker(1);
    EXPECT_EQ(Users(), (std::vector<std::string>{"Guest", "Inner", "Outer"}));
    Tracker().RemoveUser(2);
    EXPECT_FALSE(fs::exists(DataFolder() / "Outer/Outer.ini"));
    EXPECT_FALSE(fs::exists(DataFolder() / "Outer/TOVNKID.INI"));
    EXPECT_TRUE(fs::exists(DataFolder() / "Outer/Inner/Inner.ini"));
    Restart();
    EXPECT_EQ(Users(), (std::vector<std::string>{"Guest", "Inner"}));
}

// A folder that will not go is refused as the tracker's other failures are, by a file
// exception; the child stays listed and current, and is found again at the next start.
TEST_F(XKidTrackerTest, RemovalWhoseFolderStaysIsRefusedAndKeepsTheChild) {
    const fs::path data = DataFolder();
    // Two ways to make a removal fail. In the first the data folder can't be written to, so
    // Kid00001 can't go and Bo.ini has to survive; in the second some files are already deleted
    // when the removal fails, so Bo.ini is lost while the kid INI file stays. losesNothing says
    // which outcome to expect for Bo.ini.
    const struct {
        const char *what;
        bool needsPermissions;
        std::function<void()> block, unblock;
        bool losesNothing;
    } cases[] = {
        {"read-only users' folder", true,
         [&] { fs::permissions(data, fs::perms::owner_write, fs::perm_options::remove); },
         [&] { fs::permissions(data, fs::perms::owner_write, fs::perm_options::add); }, true},
        {"a hidden entry the removal leaves", false,
         [&] { tempDir_.Write("data/Tovane/Harrowmere/Kid00001/Works/.keep", "kept"); },
         [&] { fs::remove_all(data / "Kid00001/Works"); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && geteuid() == 0) {
            continue; // permissions do not stop the superuser
        }
        CreateKidTracker(1);
        Tracker().SetCurrentUser("Bo");
        GetUserPrefs().SetLongPref(kSpecial, kBanding, 3);
        c.block();
        EXPECT_THROW(Tracker().RemoveUser(0), CFileException);
        // Runs even if the expectation above fails, since EXPECT_THROW doesn't leave the test, so
        // a read-only folder is not left behind for the clean-up.
        c.unblock();
        EXPECT_EQ(Users(), (std::vector<std::string>{"Bo", "Guest"}));
        EXPECT_EQ(Tracker().GetCurrentUserName(), "Bo");
        EXPECT_EQ(Tracker().HasCurrentUser(), 1);
        // The kid INI file is what lets the restart below list Bo, in the same folder, so it has
        // to outlive a failed removal in both cases.
        EXPECT_EQ(ReadFileText(data / "Kid00001/TOVNKID.INI"), "[UserInfo]\r\nName=Bo\r\n");
        EXPECT_EQ(fs::exists(data / "Kid00001/Bo.ini"), c.losesNothing);
        Restart();
        EXPECT_EQ(Users(), (std::vector<std::string>{"Bo", "Guest"}));
        EXPECT_EQ(FolderOf("Bo"), "Kid00001");
        // Once nothing is in the way the removal goes through.
        Tracker().RemoveUser(0);
        EXPECT_FALSE(fs::exists(data / "Kid00001"));
        DeleteKidTracker();
    }
}

TEST_F(XKidTrackerTest, RenameKeepsTheFolderAndMovesThePreferenceFile) {
    CreateKidTracker(1);
    Tracker().SetCurrentUser("Anna");
    Tracker().AddUser("Bo");
    GetUserPrefs().SetLongPref(kSpecial, kBanding, 7);

    const int32_t position = Tracker().RenameUser(0, "Zed"); // Anna, the current user
    // Zed sorts behind Bo and Guest, so the child moves from position 0 to 2 and the caller needs
    // the returned position.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(Users(), (std::vector<std::string>{"Bo", "Guest", "Zed"}));
    EXPECT_EQ(FolderOf("Zed"), "Kid00001");
    // The moved file ends in .INI where a new one ends in .ini; the reads below have to find it
    // all the same.
    EXPECT_TRUE(fs::exists(DataFolder() / "Kid00001/Zed.INI"));
    EXPECT_FALSE(fs::exists(DataFolder() / "Kid00001/Anna.ini"));
    EXPECT_EQ(ReadFileText(DataFolder() / "Kid00001/TOVNKID.INI"), "[UserInfo]\r\nName=Zed\r\n");
    // The current child stays current under the new name and keeps its preferences.
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Zed");
    EXPECT_EQ(StoredCurrentUser(), "Zed");
    EXPECT_EQ(GetUserPrefs().GetIntPref(kSpecial, kBanding, 0, 0, 100), 7);
    Restart();
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Zed");
    EXPECT_EQ(GetUserPrefs().GetIntPref(kSpecial, kBanding, 0, 0, 100), 7);

    // A user without a preference file is renamed all the same; only the case may change.
    EXPECT_EQ(Tracker().RenameUser(0, "bo"), 2);
    EXPECT_EQ(Users(), (std::vector<std::string>{"Guest", "Zed", "bo"}));
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Zed");
}

TEST_F(XKidTrackerTest, RenameThatWouldCollideIsRefused) {
    CreateKidTracker(1);
    Tracker().AddUser("Anna");
    Tracker().AddUser("Bo");
    // In order: another child's name in a different case, the guest's, a blank name, and two
    // positions outside the list. Anna is at 0.
    const struct {
        int32_t position;
        const char *name;
    } refused[] = {{0, "bo"}, {0, "GUEST"}, {0, "  "}, {7, "Cy"}, {-1, "Cy"}};
    for (const auto &r : refused) {
        EXPECT_EQ(Tracker().RenameUser(r.position, r.name), -1) << r.name;
    }
    EXPECT_EQ(Users(), (std::vector<std::string>{"Anna", "Bo", "Guest"}));
    EXPECT_EQ(ReadFileText(DataFolder() / "Kid00001/TOVNKID.INI"), "[UserInfo]\r\nName=Anna\r\n");

    // A preference file that can't be moved (the new name is taken on disk) refuses the rename.
    tempDir_.Write("data/Tovane/Harrowmere/Kid00001/Anna.ini", "[A]\r\nx=1\r\n");
    tempDir_.Write("data/Tovane/Harrowmere/Kid00001/Cy.INI", "[A]\r\nx=2\r\n");
    EXPECT_EQ(Tracker().RenameUser(0, "Cy"), -1);
    EXPECT_EQ(ReadFileText(DataFolder() / "Kid00001/Anna.ini"), "[A]\r\nx=1\r\n");
    // Still Anna: the name must not change when the preference file could not follow it, or the
    // child would be parted from its settings.
    EXPECT_EQ(ReadFileText(DataFolder() / "Kid00001/TOVNKID.INI"), "[UserInfo]\r\nName=Anna\r\n");
}

TEST_F(XKidTrackerTest, UserStoreIsRepointedOncePerChange) {
    EXPECT_THROW(GetUserPrefs(), XRangeException); // no tracker
    CreateKidTracker(1);
    XPrefs &guestStore = GetUserPrefs();
    EXPECT_EQ(guestStore.GetMode(), XPrefs::kIniFile);
    EXPECT_EQ(guestStore.GetPath(), XString((DataFolder() / "Kid00000/Guest.ini").c_str()));
    // Leaves a mark that a needless re-pointing would wipe out.
    guestStore.SetDirty();
    EXPECT_EQ(&GetUserPrefs(), &guestStore);
    EXPECT_TRUE(GetUserPrefs().IsDirty()); // the same user: not re-pointed

    Tracker().SetCurrentUser("Jo#2");
    EXPECT_FALSE(GetUserPrefs().IsDirty()); // re-pointed, which clears the flags
    // The file name is an escaped form of the child's name: Jo#2 is kept in Jo###32.ini.
    EXPECT_EQ(GetUserPrefs().GetPath(), XString((DataFolder() / "Kid00001/Jo###32.ini").c_str()));
    GetUserPrefs().SetStringPref(kGeneral, kCurrentUser, "written");
    EXPECT_NE(ReadFileText(DataFolder() / "Kid00001/Jo###32.ini").find("written"),
              std::string::npos);

    // Removed and added again under the same name: a new folder, so the store follows it.
    Tracker().RemoveUser(1);
    // Zz is added first to take the freed Kid00001, which forces Jo#2 into Kid00002. Only the
    // folder then tells the new child from the old one, so a check on the name alone would leave
    // the store in the wrong place.
    Tracker().AddUser("Zz");
    Tracker().SetCurrentUser("Jo#2");
    EXPECT_EQ(GetUserPrefs().GetPath(), XString((DataFolder() / "Kid00002/Jo###32.ini").c_str()));

    const std::unique_ptr<XPrefs> other = MakeUserPrefs("Zz", XDirSpec(XString("/some/folder")));
    EXPECT_EQ(other->GetMode(), XPrefs::kIniFile);
    EXPECT_EQ(other->GetPath(), "/some/folder/Zz.ini");
}

TEST_F(XKidTrackerTest, AllowAddFollowsTheSettings) {
    GetAppPrefs().SetLongPref(kGeneral, XKidTracker::kAdultEnabledAddKey, 0);
    CreateKidTracker(1);
    EXPECT_EQ(Tracker().allowAdd_, 0);
    GetAppPrefs().SetLongPref(kGeneral, XKidTracker::kAdultEnabledAddKey, 1);
    Restart();
    EXPECT_EQ(Tracker().allowAdd_, 1);
}

// A damaged kid INI file costs no child: the name comes back from the child's own preference
// file (the folder's name stands in when there is none), the child stays current with its
// progress, no new folder is made beside the old one, the damaged file is kept as
// TOVNKID.INI.bad and the adult is told once.
TEST_F(XKidTrackerTest, ADamagedKidIniFileIsRebuiltFromTheChildsOwnFiles) {
    // Fixed bytes that only look random, so each run is the same: 11, 84, 157, 230, 47 and so on.
    // As 73 is odd, 512 steps give every byte value twice, zero included.
    std::string randomBytes;
    for (int i = 0; i < 512; ++i) {
        randomBytes += static_cast<char>((i * 73 + 11) & 0xFF);
    }
    // Pairs the damaged contents with the name expected afterwards. A name of 300 letters in the
    // file counts as damage, while AddUser cuts a long one to 20. The last child has no preference
    // file to take a name from, so it is listed as Kid00001 and sorts behind Guest.
    const struct {
        const char *what;
        std::string bytes;
        bool played; // the child has a preference file
        const char *listed;
        std::vector<std::string> users;
    } cases[] = {
        {"random bytes", randomBytes, true, "Anna", {"Anna", "Guest"}},
        {"empty", "", true, "Anna", {"Anna", "Guest"}},
        {"a blank name", "[UserInfo]\r\nName=   \r\n", true, "Anna", {"Anna", "Guest"}},
        {"an over-long name",
         "[UserInfo]\r\nName=" + std::string(300, 'Z') + "\r\n",
         true,
         "Anna",
         {"Anna", "Guest"}},
        {"never played", "", false, "Kid00001", {"Guest", "Kid00001"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(DataFolder());
        CreateKidTracker(1);
        Tracker().SetCurrentUser("Anna");
        ASSERT_EQ(FolderOf("Anna"), "Kid00001");
        if (c.played) {
            GetUserPrefs().SetLongPref(3100, 3120, 12);
        }
        // The tracker has to be gone before the file is damaged, so that the scan of the next
        // start is what finds the damage.
        DeleteKidTracker();
        tempDir_.Write("data/Tovane/Harrowmere/Kid00001/TOVNKID.INI", c.bytes);

        // Has to be running before the tracker is made, because the message is shown during the
        // start and collected in shown.
        testsupport::MessageApplication app;
        app.Launch();
        CreateKidTracker(1);
        EXPECT_EQ(Users(), c.users);
        EXPECT_EQ(FolderOf(c.listed), "Kid00001");
        EXPECT_FALSE(fs::exists(DataFolder() / "Kid00002"));
        EXPECT_EQ(ReadFileText(DataFolder() / "Kid00001/TOVNKID.INI.bad"), c.bytes);
        EXPECT_EQ(ReadFileText(DataFolder() / "Kid00001/TOVNKID.INI"),
                  std::string("[UserInfo]\r\nName=") + c.listed + "\r\n");
        ASSERT_EQ(app.shown.size(), 1u);
        EXPECT_NE(std::string(app.shown[0].CStr()).find(c.listed), std::string::npos)
            << app.shown[0].CStr();
        if (c.played) {
            EXPECT_EQ(Tracker().GetCurrentUserName(), "Anna");
            EXPECT_EQ(GetUserPrefs().GetIntPref(3100, 3120, 0, 0, 100), 12);
        }

        // Mended: the next start finds the child as it was and tells nobody anything.
        Restart();
        EXPECT_EQ(Users(), c.users);
        EXPECT_EQ(app.shown.size(), 1u);
        app.Finish();
        DeleteKidTracker();
    }
}

// Adds a NestPad installation with three children, Carl Dahl signed in, and points the app's
// settings to it. The files must be in place before CreateKidTracker, which each test calls itself
// so that it can change them first.
class XKidTrackerNestPadTest : public XKidTrackerTest {
protected:
    void SetUp() override {
        XKidTrackerTest::SetUp();
        const testsupport::NestPadFiles files(nestPadRoot_);
        files.WriteSwap("C:\\NestPad", 0, 1, {"Carl", "Dahl", 12});
        files.WriteProgram(true);
        files.WriteKidNames("AD1", 3,
                            {{"Carl", "Dahl", 12}, {"Alexandraxxxxxx", "Smith", 3}, {"Bo", "", 5}});
        GetAppPrefs().SetStringPref(XKidTracker::kSpecialSection, XKidTracker::kNestPadFolderKey,
                                    nestPadRoot_.Path().c_str());
    }
    testsupport::TempDir nestPadRoot_;
};

TEST_F(XKidTrackerNestPadTest, NestPadsChildrenAndSignedInChild) {
    CreateKidTracker(1);
    EXPECT_EQ(Tracker().UsesNestPad(), 1);
    EXPECT_EQ(Tracker().OwnsUserList(), 0);
    EXPECT_EQ(Tracker().allowAdd_, 0);
    // Both fallbacks here are the opposite of the expected value, so a key that was never stored
    // would fail.
    EXPECT_EQ(GetAppPrefs().GetBoolPref(kGeneral, XKidTracker::kNestPadKey, 0), 1);
    EXPECT_EQ(GetAppPrefs().GetBoolPref(kGeneral, XKidTracker::kCanAddUsersKey, 1), 0);
    // Names are cut to 15 characters; each is exactly its text, as the signed-in child's is.
    EXPECT_EQ(Users(), (std::vector<std::string>{"Alexandraxxxxxx", "Bo", "Carl Dahl"}));
    // Bo has no surname, and the name must not end in the blank that would join the two.
    EXPECT_EQ(Tracker().GetUserName(1), "Bo");
    EXPECT_EQ(Tracker().GetUserName(2), Tracker().GetCurrentUserName());
    // The child's number picks the folder: 5 for Bo gives JV5, and 12 for Carl gives JV12 below.
    EXPECT_EQ(Tracker().GetUserFolder(1).GetPath(),
              XString((nestPadRoot_.Path() / "NestPad/AD1/JV5/").c_str()));
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Carl Dahl");
    EXPECT_EQ(StoredCurrentUser(), "Carl Dahl");
    EXPECT_EQ(GetUserPrefs().GetPath(),
              XString((nestPadRoot_.Path() / "NestPad/AD1/JV12/Carl Dahl.ini").c_str()));

    // Nobody is added, renamed, removed or chosen here.
    EXPECT_EQ(Tracker().AddUser("Eve"), -1);
    Tracker().SetCurrentUser("Bo");
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Carl Dahl");
    EXPECT_EQ(Tracker().RenameUser(0, "Eve"), -1);
    Tracker().RemoveUser(0);
    EXPECT_EQ(Tracker().GetUserCount(), 3);
    EXPECT_TRUE(fs::exists(nestPadRoot_.Path() / "NestPad/AD1/JV3"));
    EXPECT_FALSE(fs::exists(DataFolder() / "Kid00000"));
}

TEST_F(XKidTrackerNestPadTest, WithoutTheNameLimitTheSettingOrAFreshSwapFileNestPadIsNotUsed) {
    GetAppPrefs().SetStringPref(XKidTracker::kSpecialSection, XKidTracker::kNestPadFolderKey, "");
    CreateKidTracker(1);
    EXPECT_EQ(Tracker().UsesNestPad(), 0);
    GetAppPrefs().SetStringPref(XKidTracker::kSpecialSection, XKidTracker::kNestPadFolderKey,
                                nestPadRoot_.Path().c_str());
    DeleteKidTracker();

    // The same files and settings, but a name limit of 0: the tracker then keeps its own list and
    // makes its guest.
    CreateKidTracker(0);
    EXPECT_EQ(Tracker().UsesNestPad(), 0);
    EXPECT_EQ(Users(), std::vector<std::string>{"Guest"});

    // Makes the swap file five minutes old, which is too old for it to count.
    fs::last_write_time(nestPadRoot_.Path() / "NESTPAD.SWP",
                        fs::file_time_type::clock::now() - std::chrono::minutes(5));
    Restart(1);
    EXPECT_EQ(Tracker().UsesNestPad(), 0);
}

TEST_F(XKidTrackerNestPadTest, DamagedKidListsGiveNoChildren) {
    const testsupport::NestPadFiles files(nestPadRoot_);
    // A negative count, and a list too short to hold its count.
    files.WriteKidNames("AD1", -2, {{"Carl", "Dahl", 12}, {"Bo", "", 5}});
    CreateKidTracker(1);
    EXPECT_EQ(Tracker().UsesNestPad(), 1);
    EXPECT_EQ(Tracker().GetUserCount(), 0);
    nestPadRoot_.Write("NestPad/AD1/KIDNAMES.INF", std::vector<uint8_t>{7});
    Restart();
    EXPECT_EQ(Tracker().GetUserCount(), 0);
    // The signed-in child comes from the swap file, so a damaged list doesn't affect it. There is
    // a current child here although the list is empty.
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Carl Dahl");
}

TEST_F(XKidTrackerNestPadTest, MissingKidListGivesNoChildren) {
    fs::remove(nestPadRoot_.Path() / "NestPad/AD1/KIDNAMES.INF");
    CreateKidTracker(1);
    EXPECT_EQ(Tracker().UsesNestPad(), 1);
    EXPECT_EQ(Tracker().GetUserCount(), 0);
    EXPECT_EQ(Tracker().GetCurrentUserName(), "Carl Dahl");
}

} // namespace
