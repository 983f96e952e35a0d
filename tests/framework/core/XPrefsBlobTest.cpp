/*
 * Stores blobs through the preference store and checks both halves of the result: a side file with
 * the bytes, and two profile values holding its path and its length. The user store keeps its
 * files in the folder Kid00000, the application store in the data folder itself. Several tests
 * then damage one half, by cutting or removing the file or by storing a foreign path or an
 * impossible length, and check that reads fail and other files stay as they were. SetDataPref and
 * GetDataPref go the same way with memory handles.
 */
#include "framework/core/XPrefs.h"

#include "framework/core/XException.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XMemHandle.h"
#include "tests/framework/core/PrefsTestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;

namespace {

// The tests write by id and look up by name, so each id must keep the text noted beside it.
constexpr uint32_t kSpecial = 30013; // "Special"
constexpr uint32_t kBlob = 30019;    // "XScreenPrinter Banding Steps"
constexpr const char *kBlobKey = "XScreenPrinter Banding Steps";

class XPrefsBlobTest : public testsupport::PrefsTest {
protected:
    // The base fixture is set up before the tracker and taken down after it, so the tracker lives
    // wholly inside the test environment.
    void SetUp() override {
        testsupport::PrefsTest::SetUp();
        CreateKidTracker(1);
    }
    void TearDown() override {
        DeleteKidTracker();
        testsupport::PrefsTest::TearDown();
    }

    static std::string StoredPath(XPrefs &store) {
        return store.GetProfileString("Special", kBlobKey, "").CStr();
    }
    // The suffix follows without a blank: "XScreenPrinter Banding StepsSize".
    static std::string SizeKey() { return std::string(kBlobKey).append("Size"); }
    // The default of -1 tells a length that was never stored from a stored 0.
    static int32_t StoredSize(XPrefs &store) {
        return store.GetProfileInt("Special", SizeKey().c_str(), -1);
    }
};

TEST_F(XPrefsBlobTest, WriteAndRewriteSmallerReuseTheSideFile) {
    XPrefs &user = GetUserPrefs();
    const std::vector<uint8_t> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 255};
    user.WriteBlob(kSpecial, kBlob, ten.data(), 10);
    const std::string path = StoredPath(user);
    const fs::path file(path);
    EXPECT_EQ(file.parent_path(), DataFolder() / "Kid00000");
    EXPECT_EQ(file.filename().string().substr(0, 3), "Tov");
    EXPECT_EQ(file.extension(), ".prf");
    EXPECT_EQ(StoredSize(user), 10);
    EXPECT_EQ(ReadFileBytes(file), ten);

    const std::vector<uint8_t> four = {9, 8, 7, 6};
    user.WriteBlob(kSpecial, kBlob, four.data(), 4);
    EXPECT_EQ(StoredPath(user), path);
    EXPECT_EQ(StoredSize(user), 4);
    // The whole file is compared, so the six bytes left over from the longer blob must be gone.
    EXPECT_EQ(ReadFileBytes(file), four);

    std::vector<uint8_t> back(4, 0);
    EXPECT_EQ(user.ReadBlob(kSpecial, kBlob, back.data(), 4), 1);
    EXPECT_EQ(back, four);
}

TEST_F(XPrefsBlobTest, MissingOrShortSideFilesReadAsFailures) {
    XPrefs &user = GetUserPrefs();
    std::vector<uint8_t> buffer(6, 0xAA);
    // Never written: nothing read, but a fresh name is recorded under the key.
    EXPECT_EQ(user.ReadBlob(kSpecial, kBlob, buffer.data(), 6), 0);
    const std::string fresh = StoredPath(user);
    EXPECT_EQ(fs::path(fresh).parent_path(), DataFolder() / "Kid00000");
    EXPECT_FALSE(fs::exists(fresh));

    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    user.WriteBlob(kSpecial, kBlob, bytes.data(), 6);
    // The write takes the name that the failed read recorded instead of making another.
    EXPECT_EQ(StoredPath(user), fresh);
    fs::resize_file(fresh, 2);
    std::fill(buffer.begin(), buffer.end(), 0);
    EXPECT_EQ(user.ReadBlob(kSpecial, kBlob, buffer.data(), 6), 0);
    // The two bytes that exist were copied before the read failed, so callers must go by the
    // result and not by the buffer.
    EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2, 0, 0, 0, 0}));
    fs::remove(fresh);
    EXPECT_EQ(user.ReadBlob(kSpecial, kBlob, buffer.data(), 6), 0);
}

TEST_F(XPrefsBlobTest, ApplicationBlobsLiveInTheDataFolder) {
    XPrefs &app = GetAppPrefs();
    const char data[] = "abc";
    app.WriteBlob(kSpecial, kBlob, data, 3);
    EXPECT_EQ(fs::path(StoredPath(app)).parent_path(), DataFolder());
    EXPECT_EQ(StoredSize(app), 3);

    // Without a current user the blob operations fail before anything is stored.
    GetKidTracker()->RemoveUser(0);
    EXPECT_THROW(app.WriteBlob(kSpecial, kBlob, data, 3), XRangeException);
}

TEST_F(XPrefsBlobTest, StoredPathsOutsideTheBlobFolderAreNotFollowed) {
    XPrefs &user = GetUserPrefs();
    const std::string outside = tempDir_.Write("secret.txt", "do not touch");
    const std::string other = tempDir_.Write("data/Tovane/Harrowmere/Kid00007/Tov1.prf", "other");
    // This path begins with the user's own folder but leads to Kid00007, so comparing beginnings
    // would not tell them apart.
    const std::string viaDots = (DataFolder() / "Kid00000/../Kid00007/Tov1.prf").string();
    for (const std::string &stored : {outside, other, viaDots, std::string("relative.prf")}) {
        user.WriteProfileString("Special", kBlobKey, stored.c_str());
        char buffer[5] = {};
        EXPECT_EQ(user.ReadBlob(kSpecial, kBlob, buffer, 5), 0) << stored;
        EXPECT_NE(StoredPath(user), stored);
        // Planted again because the read above has already replaced the path, and the write has to
        // meet the foreign one too.
        user.WriteProfileString("Special", kBlobKey, stored.c_str());
        user.WriteBlob(kSpecial, kBlob, "12345", 5);
        EXPECT_EQ(fs::path(StoredPath(user)).parent_path(), DataFolder() / "Kid00000");
    }
    EXPECT_EQ(testsupport::ReadFileText(outside), "do not touch");
    EXPECT_EQ(testsupport::ReadFileText(other), "other");

    // A link in the folder is not followed either.
    const fs::path link = DataFolder() / "Kid00000/Tov9.prf";
    // The link has a fitting name in the right folder; only what it points to lies outside. The
    // buffer below has 12 bytes, the full length of "do not touch".
    fs::create_symlink(outside, link);
    user.WriteProfileString("Special", kBlobKey, link.c_str());
    char buffer[12] = {};
    EXPECT_EQ(user.ReadBlob(kSpecial, kBlob, buffer, 12), 0);
    EXPECT_NE(StoredPath(user), link.string());
}

TEST_F(XPrefsBlobTest, DataPrefsCarryMemoryHandles) {
    XPrefs &user = GetUserPrefs();
    XMemHandle ten(10, 1);
    {
        // The block is locked while it is filled through its pointer, and released before the
        // handle is passed on.
        XLocker lock(ten);
        for (int i = 0; i < 10; ++i) {
            ten.GetPtr()[i] = static_cast<char>('a' + i);
        }
    }
    user.SetDataPref(kSpecial, kBlob, ten);
    EXPECT_EQ(StoredSize(user), 10);
    XMemHandle back = user.GetDataPref(kSpecial, kBlob);
    ASSERT_EQ(back.GetSize(), 10);
    EXPECT_EQ(std::string(back.GetPtr(), 10), "abcdefghij");

    // A missing side file gives the stored length in zero bytes.
    fs::remove(StoredPath(user));
    // The length lives in the profile and survives the file, so the handle still has 10 bytes.
    back = user.GetDataPref(kSpecial, kBlob);
    ASSERT_EQ(back.GetSize(), 10);
    EXPECT_EQ(std::string(back.GetPtr(), 10), std::string(10, '\0'));

    // Never written: an empty handle, and a fresh side-file name under the key.
    EXPECT_EQ(user.GetDataPref(kSpecial, 30016).GetSize(), 0);
    // Id 30016 is the name "Current User", where the read has now stored a path.
    EXPECT_NE(user.GetProfileString("Special", "Current User", "").Find("Tov"), XString::npos);

    // A damaged length is refused rather than allocated.
    for (const int32_t bad : {-1, static_cast<int32_t>(XPrefs::kMaxBlobBytes) + 1}) {
        user.WriteProfileInt("Special", SizeKey().c_str(), bad);
        EXPECT_EQ(user.GetDataPref(kSpecial, kBlob).GetSize(), 0);
    }
}

TEST_F(XPrefsBlobTest, BlobsAboveTheCapAreRefused) {
    XPrefs &user = GetUserPrefs();
    // The null pointer shows that the size is refused before the data is touched. Neither path nor
    // length is recorded.
    user.WriteBlob(kSpecial, kBlob, nullptr, XPrefs::kMaxBlobBytes + 1);
    EXPECT_EQ(StoredPath(user), "");
    EXPECT_EQ(StoredSize(user), -1);
}

} // namespace
