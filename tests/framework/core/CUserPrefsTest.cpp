/*
 * Checks how CUserPrefs reads and writes one child's grow-slide settings, whether it is given a
 * store or finds one by the child's index in the tracker. The index of the child who is signed in
 * leads to the game's own store, which is borrowed, while another child's index gives the accessor
 * a store of its own on that child's file. Tests that use an index must therefore create the
 * tracker and choose the current user before they make the accessor. Many checks read the INI
 * files back from the temporary folder, so that they see what really reached the disk.
 */
#include "framework/core/CUserPrefs.h"

#include "framework/core/XException.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XLockable.h"
#include "framework/core/XMemHandle.h"
#include "framework/core/XPrefs.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/support/NestPadFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace fs = std::filesystem;
using testsupport::ReadFileText;

namespace {

constexpr uint32_t kGrow = CUserPrefs::kSection;

class CUserPrefsTest : public testsupport::PrefsTest {
protected:
    void TearDown() override {
        // The tracker is global and must not outlive the test that made it. Some tests never
        // create one, so this call also runs with no tracker there.
        DeleteKidTracker();
        testsupport::PrefsTest::TearDown();
    }
    // Compares names exactly, case included, because the list may hold both "Elk" and "elk". Gives
    // -1 for a name that is not listed, so callers check the result or use names they know to be
    // there. A tracker must exist.
    int32_t IndexOf(const char *name) {
        XKidTracker &tracker = *GetKidTracker();
        for (int32_t i = 0; i < tracker.GetUserCount(); ++i) {
            if (std::string(tracker.GetUserName(i).CStr()) == name) {
                return i;
            }
        }
        return -1;
    }
    // A child folder made by hand, as the tracker refuses names that differ only in case.
    void MakeChild(const std::string &folder, const std::string &name) {
        tempDir_.Write("data/Tovane/Harrowmere/" + folder + "/TOVNKID.INI",
                       "[UserInfo]\r\nName=" + name + "\r\n");
    }
};

// A store that tells when it is deleted.
class WatchedPrefs : public XPrefs {
public:
    explicit WatchedPrefs(bool &deleted, const XString &path) : XPrefs(path), deleted_(deleted) {}
    ~WatchedPrefs() override { deleted_ = true; }

private:
    // Refers to the test's own flag, which has to be declared before the store so that it can
    // still be read after the store is gone.
    bool &deleted_;
};

TEST_F(CUserPrefsTest, FreshStoreDefaultsAndClampedLevels) {
    const XString path((tempDir_.Path() / "child.ini").c_str());
    XPrefs store(path);
    CUserPrefs prefs(&store);
    EXPECT_EQ(prefs.GetAllowGrowSlides(), 1);
    EXPECT_EQ(prefs.GetRememberProgress(), 1);
    EXPECT_EQ(prefs.GetNeedsFullIntro(), 1);
    EXPECT_EQ(prefs.GetStadiumLevel(), 0);
    EXPECT_EQ(prefs.GetRebusLevel(), 0);
    EXPECT_EQ(prefs.GetAirshowLevel(), 0);
    EXPECT_EQ(prefs.GetClueCentralLevel(), 0);
    EXPECT_FALSE(fs::exists(path.CStr())); // reading writes nothing

    struct Case {
        int16_t stored;
        int32_t read;
    };
    // Values on both sides of the range 0 to 25 and on its upper edge: 40 reads as 25 and -3 as 0,
    // while 25 and 7 come back unchanged.
    for (const Case c : {Case{40, 25}, Case{-3, 0}, Case{25, 25}, Case{7, 7}}) {
        prefs.SetRebusLevel(c.stored);
        prefs.SetStadiumLevel(c.stored);
        prefs.SetAirshowLevel(c.stored);
        prefs.SetClueCentralLevel(c.stored);
        EXPECT_EQ(prefs.GetRebusLevel(), c.read) << c.stored;
        EXPECT_EQ(prefs.GetStadiumLevel(), c.read) << c.stored;
        EXPECT_EQ(prefs.GetAirshowLevel(), c.read) << c.stored;
        EXPECT_EQ(prefs.GetClueCentralLevel(), c.read) << c.stored;
        // The stored value itself is kept.
        EXPECT_EQ(store.GetIntPref(kGrow, CUserPrefs::kRebusLevelKey, 0, -100, 100), c.stored);
    }
    prefs.SetAllowGrowSlides(5);
    // Flags are held to 0 or 1, so the 5 just written reads as 1.
    EXPECT_EQ(prefs.GetAllowGrowSlides(), 1);
    prefs.SetRememberProgress(0);
    prefs.SetNeedsFullIntro(0);
    EXPECT_EQ(prefs.GetRememberProgress(), 0);
    EXPECT_EQ(prefs.GetNeedsFullIntro(), 0);
    // Position 0 means that the file begins with the section's heading, with nothing written
    // before it.
    EXPECT_EQ(ReadFileText(path.CStr()).find("[Grow Slides]"), 0u);
    EXPECT_NE(ReadFileText(path.CStr()).find("Needs Full Intro=0"), std::string::npos);
}

TEST_F(CUserPrefsTest, AGivenStoreIsNeverDeleted) {
    bool deleted = false;
    {
        WatchedPrefs store(deleted, XString((tempDir_.Path() / "a.ini").c_str()));
        {
            CUserPrefs prefs(&store);
            prefs.SetRebusLevel(3);
            EXPECT_EQ(prefs.GetStore(), &store);
            EXPECT_EQ(prefs.IsBorrowed(), 1);
        }
        // The accessor has gone out of scope here, yet the store it was given lives on and still
        // holds the 3 written through it.
        EXPECT_FALSE(deleted);
        EXPECT_EQ(store.GetShortPref(kGrow, CUserPrefs::kRebusLevelKey, 0, 0, 25), 3);
    }
    // Proves that the flag does get set, without which the check for false above would mean
    // nothing.
    EXPECT_TRUE(deleted);
}

TEST_F(CUserPrefsTest, TheSignedInChildWritesThroughTheGamesStore) {
    CreateKidTracker(1);
    GetKidTracker()->SetCurrentUser(" Elk ");
    MakeChild("Kid00007", "elk");
    // The folder of "elk" was made without the tracker knowing, so a new tracker is needed to list
    // it. The current user carries over to the new one, with the blanks around " Elk " gone.
    DeleteKidTracker();
    CreateKidTracker(1);
    ASSERT_EQ(GetKidTracker()->GetCurrentUserName(), "Elk");
    const int32_t elk = IndexOf("Elk");
    const int32_t lowerElk = IndexOf("elk");
    ASSERT_GE(elk, 0);
    ASSERT_GE(lowerElk, 0);

    {
        CUserPrefs prefs(elk);
        EXPECT_EQ(prefs.GetStore(), &GetUserPrefs());
        EXPECT_EQ(prefs.IsBorrowed(), 1);
        prefs.SetRebusLevel(4);
        EXPECT_EQ(GetUserPrefs().GetShortPref(kGrow, CUserPrefs::kRebusLevelKey, 0, 0, 25), 4);
    }
    // The game's store lives on after the accessor.
    EXPECT_EQ(GetUserPrefs().GetShortPref(kGrow, CUserPrefs::kRebusLevelKey, 0, 0, 25), 4);
    const fs::path elkFile = fs::path(GetUserPrefs().GetPath().CStr());
    EXPECT_EQ(elkFile.filename(), "Elk.ini");

    // Signed in with surrounding blanks, the child is still that child.
    GetKidTracker()->SetCurrentUser("\tElk  ");
    EXPECT_EQ(CUserPrefs(elk).GetStore(), &GetUserPrefs());

    // A name that differs only in case is another child, with a store of its own on its file.
    {
        CUserPrefs prefs(lowerElk);
        EXPECT_NE(prefs.GetStore(), &GetUserPrefs());
        EXPECT_EQ(prefs.IsBorrowed(), 0);
        prefs.SetRebusLevel(9);
    }
    // The 9 went to the other child's file, so the signed-in child's level is still 4.
    EXPECT_EQ(GetUserPrefs().GetShortPref(kGrow, CUserPrefs::kRebusLevelKey, 0, 0, 25), 4);
    EXPECT_NE(ReadFileText(DataFolder() / "Kid00007/elk.ini").find("Rebus Grow Slide Setting=9"),
              std::string::npos);
}

TEST_F(CUserPrefsTest, WithoutATrackerOrACurrentChildNoStoreIsMade) {
    // No tracker exists yet, so even index 0 names no child and the constructor throws.
    EXPECT_THROW(CUserPrefs(0), XRangeException);
    CreateKidTracker(1);
    GetKidTracker()->SetCurrentUser("");
    // The guest at index 0 is not current, so it gets its own store; nobody is current, so
    // an index outside the list (an empty name, like the current one) has no store.
    EXPECT_EQ(CUserPrefs(0).IsBorrowed(), 0);
    EXPECT_THROW(CUserPrefs(5), XRangeException);
}

TEST_F(CUserPrefsTest, NestPadsChildrenFindTheirFiles) {
    testsupport::TempDir nestPadRoot;
    const testsupport::NestPadFiles files(nestPadRoot);
    files.WriteSwap("C:\\NestPad", 0, 1, {"Carl", "", 12});
    files.WriteProgram(true);
    files.WriteKidNames("AD1", 2, {{"Carl", "", 12}, {"Bo", "", 5}});
    // Has to be set before the tracker is created, as the checks right after creation already
    // expect it to be using this folder.
    GetAppPrefs().SetStringPref(XKidTracker::kSpecialSection, XKidTracker::kNestPadFolderKey,
                                nestPadRoot.Path().c_str());
    CreateKidTracker(1);
    ASSERT_EQ(GetKidTracker()->UsesNestPad(), 1);
    ASSERT_EQ(GetKidTracker()->GetUserName(1), "Carl");

    // Carl is the current child, so his index leads to the game's store. Bo, at index 0, gets a
    // separate one.
    EXPECT_EQ(CUserPrefs(1).GetStore(), &GetUserPrefs());
    {
        CUserPrefs bo(0);
        EXPECT_EQ(bo.IsBorrowed(), 0);
        bo.SetStadiumLevel(2);
    }
    EXPECT_NE(ReadFileText(nestPadRoot.Path() / "NestPad/AD1/JV5/Bo.ini")
                  .find("Stadium Grow Slide Setting=2"),
              std::string::npos);
}

// A child's data blobs stay in the child's own folder whoever is signed in, so what the adult
// options write for one child is what that child reads when it plays, and the other way round.
TEST_F(CUserPrefsTest, AnotherChildsBlobsStayInThatChildsFolder) {
    CreateKidTracker(1);
    GetKidTracker()->AddUser("Bo");
    GetKidTracker()->SetCurrentUser("Anna");
    const uint32_t order = CUserPrefs::ProgressKeyId(CUserPrefs::kRebus, CUserPrefs::kOrder);
    // Reads by size and not up to a zero byte, so a zero inside the blob is kept. The handle stays
    // locked while its bytes are copied.
    const auto blob = [](XPrefs &store, uint32_t key) {
        XMemHandle bytes = store.GetDataPref(kGrow, key);
        XLocker lock(bytes);
        return std::string(bytes.GetPtr(), static_cast<size_t>(bytes.GetSize()));
    };
    // The string kept under a blob's key is the path of the file that holds the bytes, so its
    // parent tells in which folder the blob was put.
    const auto sideFileFolder = [](XPrefs &store, uint32_t key) {
        const XString path = store.GetStringPref(kGrow, key, XString());
        return fs::path(path.CStr()).parent_path();
    };
    const auto bytesOf = [](const std::string &text) {
        XMemHandle handle(static_cast<int32_t>(text.size()), 1);
        XLocker lock(handle);
        std::copy(text.begin(), text.end(), handle.GetPtr());
        return handle;
    };
    // Taken once, so that the same folder is compared whoever is signed in later.
    const fs::path boFolder = GetKidTracker()->GetUserFolder(IndexOf("Bo")).GetPath().CStr();

    {
        CUserPrefs bo(IndexOf("Bo"));
        ASSERT_EQ(bo.IsBorrowed(), 0);
        // The length of 5 takes in the zero that ends the literal, so the blob must come back with
        // five bytes and not four.
        bo.SetListOrder(CUserPrefs::kRebus, bytesOf(std::string("NULL", 5)));
        EXPECT_EQ(sideFileFolder(*bo.GetStore(), order), boFolder);
    }
    GetKidTracker()->SetCurrentUser("Bo");
    EXPECT_EQ(blob(GetUserPrefs(), order), std::string("NULL", 5));
    EXPECT_EQ(sideFileFolder(GetUserPrefs(), order), boFolder);

    // Written while Bo plays, read for Bo while Anna plays: the same file, and it stays Bo's.
    GetUserPrefs().SetDataPref(kGrow, order, bytesOf("3,1,2"));
    GetKidTracker()->SetCurrentUser("Anna");
    {
        CUserPrefs bo(IndexOf("Bo"));
        EXPECT_EQ(blob(*bo.GetStore(), order), "3,1,2");
    }
    GetKidTracker()->SetCurrentUser("Bo");
    EXPECT_EQ(blob(GetUserPrefs(), order), "3,1,2");
    // Looks only at the data folder's own entries and not inside the children's folders, where
    // such files may well be. A blob file at this level would belong to no child.
    for (const auto &entry : fs::directory_iterator(DataFolder())) {
        EXPECT_NE(entry.path().extension(), ".prf") << entry.path();
    }
}

TEST_F(CUserPrefsTest, HandEditedStoresReadClamped) {
    // Each line is damaged in its own way: a word for a number, a number too big for 32 bits, one
    // below the 16-bit range, a key without "=", a number followed by text, a heading that is not
    // closed and a "=" with no key.
    const std::string path = tempDir_.Write(
        "edited.ini", "[Grow Slides]\r\nAllow Access=banana\r\nRebus Grow Slide Setting=99999999999"
                      "\r\nStadium Grow Slide Setting=-70000\r\nRemember Progress\r\n"
                      "Airshow Grow Slide Setting= 12 apples\r\n[Grow Slides\r\n=\r\n");
    XPrefs store{XString(path.c_str())};
    CUserPrefs prefs(&store);
    // Only the range is checked, not which value a damaged entry turns into, so the parser may
    // change its choice as long as flags stay 0 or 1 and levels 0 to 25.
    for (int32_t flag :
         {prefs.GetAllowGrowSlides(), prefs.GetRememberProgress(), prefs.GetNeedsFullIntro()}) {
        EXPECT_TRUE(flag == 0 || flag == 1);
    }
    for (int32_t level : {prefs.GetRebusLevel(), prefs.GetStadiumLevel(), prefs.GetAirshowLevel(),
                          prefs.GetClueCentralLevel()}) {
        EXPECT_GE(level, 0);
        EXPECT_LE(level, 25);
    }
}

} // namespace
