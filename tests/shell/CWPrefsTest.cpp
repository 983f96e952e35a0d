/*
 * Checks how CWPrefs builds its settings from built-in defaults, the machine store, the maker's
 * switches and a developer file, and what it writes back. A test first puts values in the store or
 * in a file, then calls Started(), which makes, defaults and loads a new object, and compares the
 * getters with what was expected. Loading also reaches state outside the object: the forced audio
 * output, the program's own volume and the gamma. The fixture resets the output and the volume
 * around each test, so one test's settings do not reach the next.
 */
#include "shell/CWPrefs.h"

#include "framework/core/XPrefs.h"
#include "framework/media/XColorTable.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/SoundVolume.h"
#include "platform/Audio.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/support/FakeSystemProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const char kSpecial[] = "Software\\Tovane\\Harrowmere\\Special";
const char kPaths[] = "Software\\Tovane\\Harrowmere\\1.0";
const char kGeneral[] = "Software\\Tovane\\Harrowmere\\General";
const char kMaker[] = "Software\\Tovane";

// Gives a std::string, so that comparisons go by content and a failure prints the text.
std::string S(const XString &text) {
    return text.CStr();
}

class CWPrefsTest : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        testsupport::PrefsTest::SetUp();
        // Two outputs make 0 and 1 the valid device numbers; the clamping tests change this list.
        probe_.soundOutputs = {"Speakers", "Headset"};
        std::filesystem::create_directories(tempDir_.Path() / "game");
        ResetVolume();
    }
    // The forced output and the volume outlive the CWPrefs object, so they are put back here; -1
    // means no output is forced.
    void TearDown() override {
        platform::SetForcedAudioOutput(-1);
        ResetVolume();
        testsupport::PrefsTest::TearDown();
    }

    // As a program starts: inactive, the own volume unused, the output at full level.
    static void ResetVolume() {
        InitSoundVolume(0, 0, nullptr);
        SetSoundActive(nullptr, 0);
        SetWaveVolume(XPoint(100, 100));
    }

    // Ends in a slash although Started() passes the folder without one: the paths are expected
    // back with it.
    std::string Game() const { return (tempDir_.Path() / "game/").string(); }
    std::string Dlv() const { return (ConfigFolder() / "DLV.INI").string(); }

    // A fresh object, defaulted and loaded, as start-up makes it.
    std::unique_ptr<CWPrefs> Started() {
        auto prefs = std::make_unique<CWPrefs>(XString((tempDir_.Path() / "game").c_str()));
        prefs->SetDefaults();
        prefs->Load();
        return prefs;
    }

    // Declared before installed_, which refers to it: members are built in this order and
    // destroyed in reverse.
    testsupport::FakeSystemProbe probe_;
    testsupport::ScopedSystemProbe installed_{probe_};
};

TEST_F(CWPrefsTest, AFreshMachineGivesTheDefaults) {
    auto prefs = Started();
    EXPECT_EQ(prefs->GetFullAccess(), 0);
    EXPECT_EQ(prefs->GetFullScreen(), 1);
    EXPECT_EQ(prefs->GetResolutionSwitcher(), 1);
    EXPECT_EQ(prefs->GetSkipSplash(), 0);
    EXPECT_EQ(prefs->GetIgnoreMemory(), 0);
    EXPECT_EQ(prefs->GetWinGOrientation(), 0);
    EXPECT_EQ(prefs->GetWaveDeviceId(), -1);
    EXPECT_EQ(prefs->GetSoundSal(), -1);
    // 0x23 is 35, so this is 35 x 1,048,576 = 36,700,160.
    EXPECT_EQ(prefs->GetHeapLimit(), 0x2300000);
    EXPECT_EQ(prefs->GetCanAddUsers(), 1);
    EXPECT_EQ(S(prefs->GetCurrentUser()), "Guest");
    EXPECT_EQ(prefs->GetUseSystemVolume(), 1);
    // The level taken is the 100 that ResetVolume() set in SetUp().
    EXPECT_EQ(prefs->GetVolume(), 100) << "-1 takes the current level, full at start";
    EXPECT_EQ(S(prefs->GetInstallPath()), Game());
    // With no resource path the folder is the install folder itself; the "\Data\" directory below
    // is not appended to it.
    EXPECT_EQ(S(prefs->GetResourceFolder()), Game()) << "an empty resource path: the data folder";
    EXPECT_EQ(S(prefs->GetWinResFolder()), Game() + "WinRes/");
    EXPECT_EQ(S(prefs->GetResourceDirectory()), "\\Data\\");
    EXPECT_EQ(prefs->GetSoundDeviceClass(), DefaultSoundDeviceClass());
    EXPECT_EQ(platform::GetForcedAudioOutput(), -1);
}

TEST_F(CWPrefsTest, TheWaveDeviceDefaultsToTheFirstOnTheThreeXLayer) {
    probe_.AnswerAsWin32s(true);
    // installed_ was made with the fixture, before the probe changed its answer, so the probe is
    // installed again.
    const testsupport::ScopedSystemProbe again(probe_);
    EXPECT_EQ(Started()->GetWaveDeviceId(), 0);
    // The default 0 now lies above the highest device number, 0 - 1 = -1, and is clamped down to
    // it.
    probe_.soundOutputs.clear();
    EXPECT_EQ(Started()->GetWaveDeviceId(), -1) << "clamped: no device";
}

TEST_F(CWPrefsTest, StoredValuesAreClampedIntoTheirRanges) {
    struct Case {
        const char *key;
        int32_t stored;
        size_t outputs;
        // A pointer to the getter lets one loop check settings of different names.
        int32_t (CWPrefs::*get)();
        int32_t expected;
    };
    // The device number is held between -1 and the output count less one: a stored 3 gives 1 with
    // two outputs and -1 with none. The sound class runs from -1 to 7, the orientation from -1 to
    // 1, and a switch from 0 to 1.
    const Case cases[] = {
        {"Sound SAL", 12, 2, &CWPrefs::GetSoundSal, 7},
        {"Sound SAL", -5, 2, &CWPrefs::GetSoundSal, -1},
        {"Force Wave Device ID", 3, 2, &CWPrefs::GetWaveDeviceId, 1},
        {"Force Wave Device ID", 3, 0, &CWPrefs::GetWaveDeviceId, -1},
        {"Force Wave Device ID", -7, 2, &CWPrefs::GetWaveDeviceId, -1},
        {"Force WinG Orientation", 5, 2, &CWPrefs::GetWinGOrientation, 1},
        {"Force WinG Orientation", -5, 2, &CWPrefs::GetWinGOrientation, -1},
        {"Full Access", 9, 2, &CWPrefs::GetFullAccess, 1},
        {"Skip Splash Screen", -3, 2, &CWPrefs::GetSkipSplash, 0},
    };
    for (const Case &c : cases) {
        probe_.soundOutputs.assign(c.outputs, "out");
        // A negative number is stored as its 32-bit pattern, -5 as 0xFFFFFFFB, and has to be read
        // back as signed; read as unsigned it would clamp to the top of the range instead of the
        // bottom.
        Machine().SetDword(kSpecial, c.key, static_cast<uint32_t>(c.stored));
        auto prefs = Started();
        EXPECT_EQ(((*prefs).*c.get)(), c.expected) << c.key << " " << c.stored;
        // Removed so that the next case starts without this key.
        Machine().DeleteValue(kSpecial, c.key);
    }
    Machine().SetDword(kGeneral, "Volume", 150);
    // With the system volume off, the level goes to the program's own volume: 150 is clamped to
    // 100, which fills both 16-bit halves of the word.
    Machine().SetDword(kGeneral, "Use System Volume", 0);
    EXPECT_EQ(Started()->GetVolume(), 100);
    EXPECT_EQ(GetOwnVolumeWord(), 0xFFFFFFFFu) << "the program's own volume, at 100";
}

TEST_F(CWPrefsTest, TheWaveDeviceAndSoundClassGoToTheSoundLayer) {
    Machine().SetDword(kSpecial, "Force Wave Device ID", 1);
    Machine().SetDword(kSpecial, "Sound SAL", 0);
    auto prefs = Started();
    EXPECT_EQ(platform::GetForcedAudioOutput(), 1);
    EXPECT_EQ(prefs->GetSoundDeviceClass(), NoSoundDeviceClass());
    // Both 7, the top of the range, and the default -1 give the default class; 0 gives the class
    // without sound.
    Machine().SetDword(kSpecial, "Sound SAL", 7);
    EXPECT_EQ(Started()->GetSoundDeviceClass(), DefaultSoundDeviceClass());
}

TEST_F(CWPrefsTest, MakerSwitchesGiveDefaultsOnTheConsumerLineOnly) {
    // The odd capitals check that the switch is read whatever its case.
    Machine().SetString(kMaker, "AutoResize", "oFF");
    Machine().SetString(kMaker, "DirectSound", "Off");
    {
        auto prefs = Started();
        EXPECT_EQ(prefs->GetResolutionSwitcher(), 1) << "Linux answers as the NT line";
        EXPECT_EQ(prefs->GetIgnoreDirectSound(), 0);
    }
    probe_.AnswerAsWindows95();
    {
        const testsupport::ScopedSystemProbe again(probe_); // the saved version is refreshed
        auto prefs = Started();
        EXPECT_EQ(prefs->GetResolutionSwitcher(), 0);
        // The sense is reversed here: DirectSound Off sets the field that ignores it, while
        // AutoResize Off clears its field.
        EXPECT_EQ(prefs->GetIgnoreDirectSound(), 1);

        // A value in the store wins; a switch that is neither On nor Off leaves the field.
        Machine().SetDword(kSpecial, "Display Resolution Switcher", 1);
        Machine().SetString(kMaker, "DirectSound", "sometimes");
        prefs = Started();
        EXPECT_EQ(prefs->GetResolutionSwitcher(), 1);
        EXPECT_EQ(prefs->GetIgnoreDirectSound(), 0);
        // 42 is no switch value, so finding it afterwards shows that a missing switch leaves the
        // output untouched.
        int32_t out = 42;
        EXPECT_FALSE(prefs->ReadMakerSwitch("Missing", &out));
        EXPECT_EQ(out, 42);
        EXPECT_TRUE(prefs->ReadMakerSwitch("AutoResize", &out));
        EXPECT_EQ(out, 0);
    }
    EXPECT_EQ(Machine().GetValueNames(kMaker).size(), 2u) << "reading creates nothing";
}

TEST_F(CWPrefsTest, TheDeveloperFileSeedsOnlyWhileInstallPathIsEmpty) {
    const std::string disc = (tempDir_.Path() / "disc").string();
    // The folders are in capitals while the file says /data/, so they are found only by a search
    // that ignores case.
    std::filesystem::create_directories(tempDir_.Path() / "disc/DATA/WINRES");
    tempDir_.Write("config/Tovane/DLV.INI", "[1.0]\nInstall Path=/opt/old\nResource Path=" + disc +
                                                "\nResourceDirectory=/data/\n");
    auto prefs = Started();
    EXPECT_EQ(S(prefs->GetInstallPath()), Game()) << "always the data folder";
    EXPECT_EQ(S(prefs->GetResourceFolder()), disc + "/DATA/") << "found whatever its case";
    EXPECT_EQ(S(prefs->GetWinResFolder()), disc + "/DATA/WINRES/");
    // The store takes the file's install path even though the getter keeps answering with the data
    // folder.
    EXPECT_EQ(Machine().GetString(kPaths, "Install Path"), "/opt/old");

    // Seeded once: a changed file is not read again.
    tempDir_.Write("config/Tovane/DLV.INI", "[1.0]\nResource Path=/elsewhere\n");
    // The first start stored /opt/old as the install path. It is no longer empty, so the second
    // start skips the file and the resource path stays at the disc.
    EXPECT_EQ(S(Started()->GetResourcePath()), disc);
}

TEST_F(CWPrefsTest, ADamagedDeveloperFileGivesTheCurrentValues) {
    tempDir_.Write("config/Tovane/DLV.INI",
                   std::vector<uint8_t>{0xFF, 0x00, '[', '1', '\n', 0x01, '=', '=', '\r', 0x7F});
    auto prefs = Started();
    EXPECT_EQ(S(prefs->GetResourceFolder()), Game());
    // The file yields no usable entry, so seeding stores the values the object already holds, and
    // the install path is filled all the same.
    EXPECT_EQ(Machine().GetString(kPaths, "Install Path"), Game());
    EXPECT_EQ(Machine().GetString(kPaths, "Resource Path"), "");
    EXPECT_EQ(Machine().GetString(kPaths, "ResourceDirectory"), "\\Data\\");
}

TEST_F(CWPrefsTest, ResourceRootsAndTheirFolders) {
    // A root counts as empty when it is blank or a bare drive letter with its colon, spaces around
    // it ignored; a backslash after the colon makes it a real root.
    EXPECT_TRUE(CWPrefs::IsEmptyRoot(""));
    EXPECT_TRUE(CWPrefs::IsEmptyRoot("C:"));
    EXPECT_TRUE(CWPrefs::IsEmptyRoot(" e: "));
    EXPECT_FALSE(CWPrefs::IsEmptyRoot("/media/cdrom"));
    EXPECT_FALSE(CWPrefs::IsEmptyRoot("C:\\"));

    // A filled install path keeps the developer file from seeding, so the resource path stored
    // next is the one used.
    Machine().SetString(kPaths, "Install Path", "/somewhere");
    Machine().SetString(kPaths, "Resource Path", "C:");
    auto prefs = Started();
    EXPECT_EQ(S(prefs->GetResourceFolder()), Game()) << "a stored drive counts as empty";

    const std::string root = (tempDir_.Path() / "cd").string();
    std::filesystem::create_directories(tempDir_.Path() / "cd/Data");
    // Cleared first, so that the dirty mark below can come only from SetResourceDrive().
    GetAppPrefs().ClearChanged();
    prefs->SetResourceDrive(XString(root.c_str()));
    EXPECT_TRUE(GetAppPrefs().IsDirty());
    EXPECT_EQ(S(prefs->GetResourceFolder()), root + "/Data/");
    prefs->SetResourceDrive("");
    EXPECT_EQ(S(prefs->GetResourceFolder()), Game());
}

TEST_F(CWPrefsTest, SaveWritesSixKeysInOrderAndKeepsTheSignedInChild) {
    Machine().SetString(kPaths, "Install Path", "/somewhere"); // no seeding
    Machine().SetString(kGeneral, "Current User", "Ann");
    auto prefs = Started();
    EXPECT_EQ(S(prefs->GetCurrentUser()), "Ann");

    // A sign-in after start-up stores another child.
    GetAppPrefs().SetStringPref(CWPrefs::kGeneralSection, CWPrefs::kCurrentUserKey, "Ben");
    // The object still holds Ann from its start, so Save() must not write its own copy of the user
    // over Ben.
    prefs->SetResolutionSwitcher(0);
    prefs->SetVolume(40);
    prefs->Save();
    EXPECT_FALSE(GetAppPrefs().IsDirty());

    EXPECT_EQ(Machine().GetString(kGeneral, "Current User"), "Ben");
    EXPECT_EQ(Machine().GetDword(kSpecial, "Display Resolution Switcher"), 0u);
    // Besides the two values this test stored itself, six names appear: one here, two among the
    // paths and three in the general section. Names are listed in the order they were first
    // stored, so the test's own come first.
    EXPECT_EQ(Machine().GetValueNames(kSpecial),
              std::vector<std::string>{"Display Resolution Switcher"})
        << "only the user-changeable settings";
    EXPECT_EQ(Machine().GetValueNames(kPaths),
              (std::vector<std::string>{"Install Path", "Resource Path", "ResourceDirectory"}));
    EXPECT_EQ(
        Machine().GetValueNames(kGeneral),
        (std::vector<std::string>{"Current User", "Can Add Users", "Use System Volume", "Volume"}));
    EXPECT_EQ(Machine().GetDword(kGeneral, "Volume"), 40u);
    EXPECT_EQ(Started()->GetVolume(), 40);
}

TEST_F(CWPrefsTest, ADamagedStoreGivesDefaultsAndClamps) {
    std::filesystem::create_directories(ConfigFolder());
    tempDir_.Write("config/Tovane/machine.reg",
                   std::string("[Software\\Tovane\\Harrowmere\\General]\n"
                               "\"Volume\"=\"loud\"\n"
                               "\"Gamma Correction\"=\"bright\"\n"
                               "garbage \x01\x02\xff line\n"
                               "\"Can Add Users\"=dword:zz\n"
                               "[Software\\Tovane\\Harrowmere\\Special\n"
                               "\"Sound SAL\"=hex:01,02,03,04,05\n"));
    // Set to something other than 1.4, so that the check below shows loading really set the gamma.
    SetGamma(0.0);
    auto prefs = Started();
    // Only the range is checked for the volume, whose stored value is text instead of a number.
    EXPECT_GE(prefs->GetVolume(), -1);
    EXPECT_LE(prefs->GetVolume(), 100);
    EXPECT_EQ(prefs->GetCanAddUsers(), 1);
    EXPECT_EQ(prefs->GetSoundSal(), -1);
    EXPECT_DOUBLE_EQ(GetGamma(), 1.4) << "a gamma that is no number: the default";
    // TearDown() does not reset the gamma, so the test puts it back itself.
    SetGamma(0.0);
}

} // namespace
