#pragma once
// A fixture for tests of the preference stores: the config and data folders move into a
// temporary folder, the application gets the registry key name "Tovane" and the title
// "Harrowmere", and everything is put back afterwards.

#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "platform/MachineStore.h"
#include "platform/UserFolders.h"
#include "tests/support/NestPadFiles.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class PrefsTest : public TempDirTest {
protected:
    void SetUp() override {
        platform::SetUserFoldersRootForTesting(tempDir_.Path());
        XPrefs::SetRegistryKey("Tovane");
        XPrefs::SetAppTitle("Harrowmere");
    }
    void TearDown() override {
        platform::SetUserFoldersRootForTesting({});
        XPrefs::SetRegistryKey("");
        XPrefs::SetAppTitle("Harrowmere");
    }

    platform::MachineStore Machine() const {
        return platform::MachineStore(tempDir_.Path() / "config/Tovane/machine.reg");
    }
    platform::MachineStore User() const {
        return platform::MachineStore(tempDir_.Path() / "config/Tovane/user.reg");
    }
    std::filesystem::path ConfigFolder() const { return tempDir_.Path() / "config/Tovane"; }
    std::filesystem::path DataFolder() const { return tempDir_.Path() / "data/Tovane/Harrowmere"; }
};

// Starts the kid tracker afresh on a running NestPad in `root` with two children, Carl (signed
// in) and Bo.
inline void StartKidTrackerOnNestPad(const TempDir &root) {
    DeleteKidTracker();
    NestPadFiles(root).WriteTwoKids();
    GetAppPrefs().SetStringPref(XKidTracker::kSpecialSection, XKidTracker::kNestPadFolderKey,
                                root.Path().c_str());
    CreateKidTracker(1);
}

} // namespace testsupport
