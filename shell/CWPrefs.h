#pragma once
// CWPrefs: the machine-wide start-up settings. One object, owned by the application, reads them
// from the application store (the machine store under HKEY_LOCAL_MACHINE) at start-up, keeps
// them in typed fields, derives the program's folders, hands the sound settings to the sound
// layer and writes the user-changeable ones back.
//
// Folders. The install path is the data folder the program was started with (the folder that
// holds the archives), whatever "Install Path" holds. "Resource Path" names a volume root
// (a mounted disc, say) and is empty by default; while it is empty (a stored drive such as "C:"
// counts as empty) the resource folder is the data folder, otherwise it is the root followed by
// "ResourceDirectory" ("\Data\" by default, either separator), found whatever its case.
//
// The developer file "DLV.INI" (in the maker's config folder) seeds "Install Path", "Resource
// Path" and "ResourceDirectory" while the store's "Install Path" is empty; once seeded, the
// store decides. On the consumer line (a fake probe only, on Linux) the maker-wide switches
// "AutoResize" and "DirectSound" give defaults the store lacks.
//
// "Current User" is read at start-up but never written: the kid tracker writes it at each
// sign-in, and writing back the copy read at start-up would undo that sign-in.
//
// Sound: the wave device id goes to the audio output (SetForcedAudioOutput); the volume pair
// goes to the program's own gain (InitSoundVolume, SetOwnVolume). The desktop's mixer is never
// touched, so the program always has volume control.

#include "framework/core/XString.h"

#include <array>
#include <optional>

#include <cstdint>

class XPrefs;
struct CSoundDeviceClass;

class CWPrefs {
public:
    // String-table ids of the sections and keys.
    static constexpr uint32_t kSpecialSection = 30013; // "Special"
    static constexpr uint32_t kPathSection = 1040;     // "1.0"
    static constexpr uint32_t kGeneralSection = 30015; // "General"
    static constexpr uint32_t kFullAccessKey = 1035;
    static constexpr uint32_t kFullScreenKey = 1037;
    static constexpr uint32_t kResolutionSwitcherKey = 1041;
    static constexpr uint32_t kSkipSplashKey = 1034;
    static constexpr uint32_t kSkipMainMenuKey = 1043;
    static constexpr uint32_t kIgnoreMemoryKey = 1084;
    static constexpr uint32_t kIgnoreWinGKey = 1030;
    static constexpr uint32_t kIgnoreDirectSoundKey = 1032;
    static constexpr uint32_t kWinGOrientationKey = 1031;
    static constexpr uint32_t kWaveDeviceKey = 1033;
    static constexpr uint32_t kSoundSalKey = 1039;
    static constexpr uint32_t kNestPadKey = 30014;
    static constexpr uint32_t kInstallPathKey = 1044;
    static constexpr uint32_t kResourcePathKey = 1036;
    static constexpr uint32_t kResourceDirectoryKey = 1038;
    static constexpr uint32_t kCanAddUsersKey = 30018;
    static constexpr uint32_t kCurrentUserKey = 30016;
    static constexpr uint32_t kUseSystemVolumeKey = 1027;
    static constexpr uint32_t kVolumeKey = 1028;
    static constexpr uint32_t kGuestText = 30017;

    static constexpr int32_t kDefaultHeapLimit = 0x2300000;
    static constexpr int32_t kMinimumHeapLimit = 4096;

    // `dataFolder` is the folder the program was started with; the store is GetAppPrefs.
    explicit CWPrefs(const XString &dataFolder);
    virtual ~CWPrefs();
    CWPrefs(const CWPrefs &) = delete;
    CWPrefs &operator=(const CWPrefs &) = delete;

    virtual void SetDefaults();
    virtual void Load();
    // Writes "Display Resolution Switcher", "Resource Path", "ResourceDirectory", "Can Add
    // Users", "Use System Volume" and "Volume", in that order.
    virtual void Save();
    // While held, Load keeps what the developer file seeds for the store ("Install Path",
    // "Resource Path", "ResourceDirectory") instead of writing it, the fields taking it all the
    // same; WriteHeldSeeds, or Save, writes it. The start-up holds the seeds until the archive
    // has been found good, so that a start refused before then writes nothing.
    void HoldSeeds(bool hold) { holdSeeds_ = hold; }
    void WriteHeldSeeds();

    // Each getter marks the store read first.
    int32_t GetFullAccess();
    int32_t GetFullScreen();
    int32_t GetResolutionSwitcher();
    int32_t GetSkipSplash();
    int32_t GetSkipMainMenu();
    int32_t GetIgnoreMemory();
    XString GetResourceFolder();
    XString GetWinResFolder();
    XString GetInstallPath();
    XString GetResourcePath();
    XString GetResourceDirectory();
    int32_t GetIgnoreWinG();
    int32_t GetWinGOrientation();
    int32_t GetIgnoreDirectSound();
    int32_t GetHeapLimit();
    int32_t GetWaveDeviceId();
    int32_t GetSoundSal();
    int32_t GetNestPad();
    int32_t GetCanAddUsers();
    XString GetCurrentUser();
    int32_t GetUseSystemVolume();
    int32_t GetVolume();

    // Stores the flag and marks the store changed; nothing is written until Save.
    void SetResolutionSwitcher(int32_t flag);
    // Stores the flag, marks the store changed and sets up the program's volume: its own volume
    // unless the flag is set, taken from the current level while the volume is -1.
    void SetUseSystemVolume(int32_t flag);
    // Stores the volume, marks the store changed and applies it as the program's own volume.
    void SetVolume(int32_t volume);
    // Makes `root` the resource path (a volume root; empty: the data folder) and derives the
    // folders again.
    void SetResourceDrive(const XString &root);

    // The sound device class "Sound SAL" asks for.
    const CSoundDeviceClass *GetSoundDeviceClass();

    // Reads the maker-wide switch `name` under Software\<registry key name>, without creating
    // anything: "On" (any case) gives 1, "Off" 0; anything else, or a missing value, leaves
    // `out` and answers false.
    bool ReadMakerSwitch(const char *name, int32_t *out);

    // Whether a stored resource path counts as empty: blank, or a drive such as "C:".
    static bool IsEmptyRoot(const XString &root);

private:
    void UpdatePaths();
    // Applies the stored gamma; a damaged value gives the default.
    void ApplyGamma();

    XPrefs *store_;
    XString dataFolder_;
    int32_t fullAccess_ = 0;
    int32_t fullScreen_ = 0;
    int32_t resolutionSwitcher_ = 0;
    int32_t skipSplash_ = 0;
    int32_t skipMainMenu_ = 0;
    int32_t ignoreMemory_ = 0;
    XString resourcePath_;
    XString resourceDirectory_;
    XString resourceFolder_;
    XString winResFolder_;
    XString installPath_;
    int32_t ignoreWinG_ = 0;
    int32_t winGOrientation_ = 0;
    int32_t ignoreDirectSound_ = 0;
    int32_t waveDeviceId_ = 0;
    int32_t soundSal_ = 0;
    int32_t heapLimit_ = 0;
    int32_t nestPad_ = 0;
    int32_t canAddUsers_ = 0;
    XString currentUser_;
    int32_t useSystemVolume_ = 0;
    int32_t volume_ = 0;
    bool holdSeeds_ = false;
    // The seeds held back: install path, resource path, resource directory.
    std::optional<std::array<XString, 3>> heldSeeds_;
};
