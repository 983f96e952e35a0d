// Feeds damaged settings to the typed preference readers: the bytes become a child's INI file,
// read through CUserPrefs, and the machine store, read through CAdultPrefs. Whatever the files
// hold, every value reads within its range; storing each value read and reading it again gives
// it back; and the rest of the child's file (the sections the grow slides don't own) survives the
// writes unchanged. The files live in memory (MemoryStoreFiles, in the disk's place under both
// stores), so each input costs the stores' own work and not some twenty atomic writes.

#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/XPrefs.h"
#include "fuzz/ScratchFolder.h"
#include "platform/MemoryStoreFiles.h"
#include "platform/ProfileFile.h"
#include "platform/UserFolders.h"
#include "resources/ProgramResources.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace {

using fuzzsupport::Check;
namespace fs = std::filesystem;

platform::MemoryStoreFiles &Files() {
    static platform::MemoryStoreFiles files;
    return files;
}

// What a child's file holds outside the grow slides' section, as read through the INI reader.
std::map<std::pair<std::string, std::string>, std::string> OtherValues(const fs::path &path) {
    std::map<std::pair<std::string, std::string>, std::string> values;
    const platform::ProfileFile file(path);
    for (const std::string &section : file.GetSectionNames()) {
        // Section names match without regard to case, as the store's own lookups do.
        std::string lower = section;
        for (char &c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (lower == "grow slides") {
            continue;
        }
        for (const std::string &key : file.GetKeyNames(section)) {
            values[{section, key}] = file.GetString(section, key, "");
        }
    }
    return values;
}

bool IsFlag(int32_t value) {
    return value == 0 || value == 1;
}
bool IsLevel(int32_t value) {
    return value >= 0 && value <= CUserPrefs::kMaxLevel;
}

void CheckChild(const fs::path &path) {
    const auto before = OtherValues(path);
    int32_t flags[3];
    int32_t levels[4];
    {
        XPrefs store(XString(path.c_str()));
        CUserPrefs prefs(&store);
        flags[0] = prefs.GetAllowGrowSlides();
        flags[1] = prefs.GetRememberProgress();
        flags[2] = prefs.GetNeedsFullIntro();
        levels[0] = prefs.GetStadiumLevel();
        levels[1] = prefs.GetRebusLevel();
        levels[2] = prefs.GetAirshowLevel();
        levels[3] = prefs.GetClueCentralLevel();
        for (int32_t flag : flags) {
            Check(IsFlag(flag));
        }
        for (int32_t level : levels) {
            Check(IsLevel(level));
        }
        prefs.SetAllowGrowSlides(flags[0]);
        prefs.SetRememberProgress(flags[1]);
        prefs.SetNeedsFullIntro(flags[2]);
        prefs.SetStadiumLevel(static_cast<int16_t>(levels[0]));
        prefs.SetRebusLevel(static_cast<int16_t>(levels[1]));
        prefs.SetAirshowLevel(static_cast<int16_t>(levels[2]));
        prefs.SetClueCentralLevel(static_cast<int16_t>(levels[3]));
        store.Save();
    }
    XPrefs store(XString(path.c_str()));
    CUserPrefs prefs(&store);
    Check(prefs.GetAllowGrowSlides() == flags[0] && prefs.GetRememberProgress() == flags[1] &&
          prefs.GetNeedsFullIntro() == flags[2]);
    Check(prefs.GetStadiumLevel() == levels[0] && prefs.GetRebusLevel() == levels[1] &&
          prefs.GetAirshowLevel() == levels[2] && prefs.GetClueCentralLevel() == levels[3]);
    Check(OtherValues(path) == before);
}

void CheckMachine() {
    CAdultPrefs prefs;
    const int32_t flags[] = {prefs.GetAllowRecording(),  prefs.GetAllowSaving(),
                             prefs.GetEnableToolTips(),  prefs.GetEnablePrinting(),
                             prefs.GetAutoProgression(), prefs.GetAllowAdd()};
    for (int32_t flag : flags) {
        Check(IsFlag(flag));
    }
    const int16_t scanRate = prefs.GetScanRate();
    Check(scanRate >= 0 && scanRate <= 7);
    const double gamma = prefs.GetGamma();
    Check(std::isfinite(gamma) && gamma >= 0.0);
    const XDirSpec challenges = prefs.GetChallengeFolder();

    prefs.SetAllowRecording(flags[0]);
    prefs.SetAllowSaving(flags[1]);
    prefs.SetEnableToolTips(flags[2]);
    prefs.SetEnablePrinting(flags[3]);
    prefs.SetAutoProgression(flags[4]);
    prefs.SetAllowAdd(flags[5]);
    prefs.SetScanRate(scanRate);
    prefs.SetChallengeFolder(challenges);
    // The gamma is stored to two significant digits: once stored, it reads back as it is.
    prefs.SetGamma(gamma);
    const double stored = prefs.GetGamma();
    prefs.SetGamma(stored);

    CAdultPrefs again;
    Check(again.GetAllowRecording() == flags[0] && again.GetAllowSaving() == flags[1] &&
          again.GetEnableToolTips() == flags[2] && again.GetEnablePrinting() == flags[3] &&
          again.GetAutoProgression() == flags[4] && again.GetAllowAdd() == flags[5]);
    Check(again.GetScanRate() == scanRate);
    Check(again.GetGamma() == stored);
    Check(again.GetChallengeFolder().GetPath() == challenges.GetPath());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    static resources::ProgramResources tables;
    SetProgramResources(&tables);
    platform::SetStoreFiles(&Files());
    platform::SetUserFoldersRootForTesting(fuzzsupport::ScratchFolder("harrow-prefs-fuzz"));
    XPrefs::SetRegistryKey("Tovane");
    XPrefs::SetAppTitle("Harrowmere");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const fs::path &root = fuzzsupport::ScratchFolder("harrow-prefs-fuzz");
    const fs::path child = root / "child.ini";
    const fs::path machine = root / "config/Tovane/machine.reg";
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    Files().Clear();
    Files().Write(child, bytes);
    Files().Write(machine, bytes);
    CheckChild(child);
    CheckMachine();
    return 0;
}
