/*
 * Checks that another level for one kind of activity throws away that kind's stored progress and
 * nothing else. The tests write preferences straight into the store, run ResetProgressForLevel,
 * and read the outcome back entry by entry or as the text of the preferences file. The function
 * compares the given level with the stored one and resets five progress entries only when the two
 * differ.
 */
#include "activities/services/problems/ResetProgressForLevel.h"

#include "framework/core/CUserPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XMemHandle.h"
#include "framework/core/XPrefs.h"
#include "tests/framework/core/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kGrow = CUserPrefs::kSection;

class ResetProgressForLevelTest : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        testsupport::PrefsTest::SetUp();
        CreateKidTracker(1);
        GetKidTracker()->SetCurrentUser("Owl");
    }
    void TearDown() override {
        DeleteKidTracker();
        testsupport::PrefsTest::TearDown();
    }

    static XPrefs &Store() { return GetUserPrefs(); }
    static uint32_t Key(int32_t kind, CUserPrefs::ProgressKey which) {
        return CUserPrefs::ProgressKeyId(kind, which);
    }
    // Progress as the problem manager leaves it mid-list.
    static void StoreProgress(int32_t kind) {
        // Eight bytes, against the five of the reset mark, so the size alone later tells whether a
        // kind's order was left as it was.
        const char order[] = {1, 0, 0, 0, 0, 0, 0, 0};
        Store().WriteBlob(kGrow, Key(kind, CUserPrefs::kOrder), order, sizeof order);
        Store().SetShortPref(kGrow, Key(kind, CUserPrefs::kPosition), 3);
        Store().SetShortPref(kGrow, Key(kind, CUserPrefs::kTotal), 2);
        Store().SetShortPref(kGrow, Key(kind, CUserPrefs::kPercent), 50);
        Store().SetLongPref(kGrow, Key(kind, CUserPrefs::kHack), 1);
    }
    static std::string Order(int32_t kind) {
        const XMemHandle blob = Store().GetDataPref(kGrow, Key(kind, CUserPrefs::kOrder));
        // Built from pointer and size, since the blob holds zero bytes, at which a plain C string
        // would end.
        return std::string(blob.GetPtr(), static_cast<size_t>(blob.GetSize()));
    }
    static int32_t Int(int32_t kind, CUserPrefs::ProgressKey which) {
        // -999 is none of the values the tests expect, so a missing entry cannot pass for a stored
        // one.
        return Store().GetIntPref(kGrow, Key(kind, which), -999, -32768, 32767);
    }
};

struct Kind {
    int32_t kind;
    const char *name;
    uint32_t levelKey;
};

const Kind kKinds[] = {{CUserPrefs::kRebus, "Rebus", CUserPrefs::kRebusLevelKey},
                       {CUserPrefs::kAirShow, "Air Show", CUserPrefs::kAirshowLevelKey},
                       {CUserPrefs::kStadium, "Stadium", CUserPrefs::kStadiumLevelKey}};

TEST_F(ResetProgressForLevelTest, AnotherLevelResetsTheKindsProgress) {
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.name);
        // Progress is written afresh for all three kinds in each round, because the round before
        // has reset one of them and the check below expects 50 in the others.
        for (const Kind &other : kKinds) {
            StoreProgress(other.kind);
        }
        Store().SetShortPref(kGrow, k.levelKey, 4);
        CUserPrefs prefs(&Store());
        ResetProgressForLevel(5, k.kind, prefs);

        EXPECT_EQ(Order(k.kind), std::string("NULL\0", 5));
        EXPECT_EQ(Int(k.kind, CUserPrefs::kPosition), 0);
        EXPECT_EQ(Int(k.kind, CUserPrefs::kTotal), 0);
        EXPECT_EQ(Int(k.kind, CUserPrefs::kPercent), 100);
        EXPECT_EQ(Int(k.kind, CUserPrefs::kHack), 0);
        // The level is the caller's to store; the other kinds are untouched.
        EXPECT_EQ(prefs.GetLevel(k.kind), 4);
        for (const Kind &other : kKinds) {
            if (other.kind != k.kind) {
                EXPECT_EQ(Int(other.kind, CUserPrefs::kPercent), 50) << other.name;
                EXPECT_EQ(Order(other.kind).size(), 8u) << other.name;
            }
        }
    }
    // The stored keys carry the activity's own names.
    const std::string file = testsupport::ReadFileText(Store().GetPath().CStr());
    // The last round reset Stadium and stored the other two afresh, so only Stadium's entries are
    // looked for with their reset values.
    for (const char *key :
         {"Rebus List Order Elements", "Air Show Current List Position",
          "Stadium Percentage Passed=100", "Stadium Quenby Hack=0", "Stadium Total Passed=0"}) {
        EXPECT_NE(file.find(key), std::string::npos) << key;
    }
}

TEST_F(ResetProgressForLevelTest, TheSameLevelOrAnotherKindWritesNothing) {
    for (const Kind &k : kKinds) {
        Store().SetShortPref(kGrow, k.levelKey, 6);
    }
    const std::string before = testsupport::ReadFileText(Store().GetPath().CStr());
    CUserPrefs prefs(&Store());
    for (const Kind &k : kKinds) {
        ResetProgressForLevel(6, k.kind, prefs);
    }
    // Level 1 differs from the stored 6, so only the kinds 3 and -1 can hold a reset back here.
    ResetProgressForLevel(1, 3, prefs);
    ResetProgressForLevel(1, -1, prefs);
    EXPECT_EQ(testsupport::ReadFileText(Store().GetPath().CStr()), before);

    // A stored level out of range compares as its clamped value.
    Store().SetShortPref(kGrow, CUserPrefs::kRebusLevelKey, 40);
    const std::string clamped = testsupport::ReadFileText(Store().GetPath().CStr());
    // The stored 40 counts as 25, which equals the level passed, so nothing is written. prefs was
    // made before the 40 was stored and still has to see it.
    ResetProgressForLevel(25, CUserPrefs::kRebus, prefs);
    EXPECT_EQ(testsupport::ReadFileText(Store().GetPath().CStr()), clamped);
}

} // namespace
