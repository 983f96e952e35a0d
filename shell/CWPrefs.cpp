/*
 * Holds the start-up settings as plain fields beside the application's preference store.
 * SetDefaults fills the fields, then Load replaces them with stored values, using each field's
 * present value as the fallback, so the defaults must come first. UpdatePaths derives the install,
 * resource and WinRes folders and must follow any change to the resource path or directory.
 * Getters have the store load itself if needed, setters mark it dirty, and Save writes back only
 * some of the settings. Folder seeds from the developer file may be held in memory until Save or
 * WriteHeldSeeds stores them.
 */
#include "shell/CWPrefs.h"

#include "framework/core/XException.h"
#include "framework/core/XPrefs.h"
#include "framework/core/XSysInfo.h"
#include "framework/media/XColorTable.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/SoundVolume.h"
#include "platform/Audio.h"
#include "platform/FileSystem.h"
#include "platform/MachineStore.h"
#include "platform/UserFolders.h"
#include "shell/CWApp.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

namespace {

constexpr const char *kDefaultResourceDirectory = "\\Data\\";
constexpr const char *kDeveloperIni = "DLV.INI";

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    // The upper bound first, then the lower: a range whose low end lies above its high end
    // gives the low end.
    value = std::min(value, high);
    // Load relies on this order: with no wave device the range is -1 to -1, and whatever was
    // stored becomes -1.
    return std::max(value, low);
}

// A folder text ending with one separator.
XString AsFolder(const std::string &path) {
    std::string text = path;
    // An empty path becomes "/", the root folder, which is why UpdatePaths tests the data folder
    // for emptiness before calling this.
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return XString(text.c_str(), static_cast<uint32_t>(text.size()));
}

bool EqualsNoCase(const std::string &a, const char *b) {
    const std::string other = b;
    // The sizes are compared first because std::equal here takes no end for the second text. The
    // casts keep negative char values away from tolower, which is undefined for them.
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

CWPrefs::CWPrefs(const XString &dataFolder) : store_(&GetAppPrefs()), dataFolder_(dataFolder) {}

CWPrefs::~CWPrefs() = default;

// True for a root that names no folder: empty, blank, or a bare drive such as " D: ", which trims
// to "D:". A root with anything more, such as "D:\", has three characters and counts as a real
// one.
bool CWPrefs::IsEmptyRoot(const XString &root) {
    std::string text = root.CStr();
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return true;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    return text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) != 0 &&
           text[1] == ':';
}

void CWPrefs::SetDefaults() {
    fullAccess_ = 0;
    fullScreen_ = 1;
    resolutionSwitcher_ = 1;
    skipSplash_ = 0;
    skipMainMenu_ = 0;
    ignoreMemory_ = 0;
    ignoreWinG_ = 0;
    ignoreDirectSound_ = 0;
    winGOrientation_ = 0;
    // -1 leaves the choice of audio output to the system; under Win32s the first device is named
    // instead.
    waveDeviceId_ = XSysInfo().IsWin32s() ? 0 : -1;
    soundSal_ = -1;
    nestPad_ = 0;
    // Load does not read this one from the store; it only raises it to the minimum.
    heapLimit_ = kDefaultHeapLimit;
    resourcePath_ = XString();
    resourceDirectory_ = kDefaultResourceDirectory;
    canAddUsers_ = 1;
    currentUser_ = LoadXString(kGuestText);
    useSystemVolume_ = 1;
    // -1 means that no volume has been chosen yet; SetUseSystemVolume then replaces it with the
    // figure InitSoundVolume leaves in the pair.
    volume_ = -1;
    // The derived folders must be rebuilt from the defaults just set, or they would still describe
    // the former resource path.
    UpdatePaths();
    store_->ClearChanged();
}

void CWPrefs::Load() {
    XPrefs &store = *store_;
    const XSysInfo sys;

    // The eight flags of "Special", then its three numbers over the whole 32-bit range.
    int32_t *const flags[] = {&fullAccess_, &fullScreen_,       &resolutionSwitcher_,
                              &skipSplash_, &skipMainMenu_,     &ignoreMemory_,
                              &ignoreWinG_, &ignoreDirectSound_};
    // Runs parallel to the flags above: entry i here is the key for entry i there, so both lists
    // must change together.
    const uint32_t flagKeys[] = {kFullAccessKey, kFullScreenKey,       kResolutionSwitcherKey,
                                 kSkipSplashKey, kSkipMainMenuKey,     kIgnoreMemoryKey,
                                 kIgnoreWinGKey, kIgnoreDirectSoundKey};
    for (size_t i = 0; i < std::size(flags); ++i) {
        *flags[i] = store.GetBoolPref(kSpecialSection, flagKeys[i], *flags[i]);
    }
    winGOrientation_ =
        store.GetIntPref(kSpecialSection, kWinGOrientationKey, winGOrientation_, INT_MIN, INT_MAX);
    waveDeviceId_ =
        store.GetIntPref(kSpecialSection, kWaveDeviceKey, waveDeviceId_, INT_MIN, INT_MAX);
    soundSal_ = store.GetIntPref(kSpecialSection, kSoundSalKey, soundSal_, INT_MIN, INT_MAX);

    // The numbers are read without limits and brought into range here, so a stored sound setting
    // of 9 becomes 7. With two wave devices the device number may be -1, 0 or 1.
    winGOrientation_ = Clamp(winGOrientation_, -1, 1);
    waveDeviceId_ = Clamp(waveDeviceId_, -1, sys.GetWaveOutDeviceCount() - 1);
    heapLimit_ = std::max(heapLimit_, kMinimumHeapLimit);
    soundSal_ = Clamp(soundSal_, -1, 7);

    // On Windows 95 the machine-wide switches stand in for settings the store lacks; a value in
    // the store wins.
    if (sys.IsWindows95()) {
        if (store.HasValue("Special", "Display Resolution Switcher") == 0) {
            ReadMakerSwitch("AutoResize", &resolutionSwitcher_);
        }
        int32_t directSound = 0;
        if (store.HasValue("Special", "Ignore DirectSound") == 0 &&
            ReadMakerSwitch("DirectSound", &directSound)) {
            // The two switches have opposite senses: DirectSound "On" gives an ignore flag of 0,
            // "Off" gives 1. With neither text the flag keeps its value.
            ignoreDirectSound_ = directSound != 0 ? 0 : 1;
        }
    }

    // Must follow the clamping, so that the sound layer is not given a device number beyond the
    // last one.
    SetForcedWaveDevice(waveDeviceId_);

    // The developer file seeds the folder settings until the store has an install path.
    if (sys.IsWindowsNT() &&
        store.GetStringPref(kPathSection, kInstallPathKey, XString()).IsEmpty()) {
        const std::string iniPath = (platform::MakerConfigFolder() / kDeveloperIni).string();
        XPrefs developer(XString(iniPath.c_str(), static_cast<uint32_t>(iniPath.size())));
        const XString install =
            developer.GetStringPref(kPathSection, kInstallPathKey, installPath_);
        const XString root = developer.GetStringPref(kPathSection, kResourcePathKey, resourcePath_);
        const XString directory =
            developer.GetStringPref(kPathSection, kResourceDirectoryKey, resourceDirectory_);
        // The order is install path, resource path, resource directory; WriteHeldSeeds and the
        // reads below go by these positions.
        heldSeeds_ = std::array<XString, 3>{install, root, directory};
        // When seeds need not be held they are written at once, which empties heldSeeds_, and the
        // reads below then go to the store.
        if (!holdSeeds_) {
            WriteHeldSeeds();
        }
    }

    // "Install Path" only tells whether to seed: the install path is the data folder. Seeds
    // held back stand for what the store would answer.
    if (heldSeeds_) {
        resourcePath_ = (*heldSeeds_)[1];
        resourceDirectory_ = (*heldSeeds_)[2];
    } else {
        resourcePath_ = store.GetStringPref(kPathSection, kResourcePathKey, resourcePath_);
        resourceDirectory_ =
            store.GetStringPref(kPathSection, kResourceDirectoryKey, resourceDirectory_);
    }
    UpdatePaths();

    canAddUsers_ = store.GetBoolPref(kGeneralSection, kCanAddUsersKey, canAddUsers_);
    currentUser_ = store.GetStringPref(kGeneralSection, kCurrentUserKey, currentUser_);
    useSystemVolume_ = store.GetBoolPref(kGeneralSection, kUseSystemVolumeKey, useSystemVolume_);
    volume_ = store.GetIntPref(kGeneralSection, kVolumeKey, volume_, INT_MIN, INT_MAX);
    nestPad_ = store.GetBoolPref(kSpecialSection, kNestPadKey, nestPad_);

    // The volume must be limited before SetUseSystemVolume passes it on, and -1 must survive as
    // the mark for none chosen.
    volume_ = Clamp(volume_, -1, 100);
    // Without wave volume support the program cannot keep a volume of its own, so the stored
    // choice is overruled.
    if (WaveVolumeSupported() == 0) {
        useSystemVolume_ = 1;
    }
    SetUseSystemVolume(useSystemVolume_);
    ApplyGamma();

    store.Load();
}

void CWPrefs::WriteHeldSeeds() {
    if (!heldSeeds_) {
        return;
    }
    // The copy is needed because the reset destroys the held texts. Once reset, a second call
    // writes nothing.
    const std::array<XString, 3> seeds = *heldSeeds_;
    heldSeeds_.reset();
    store_->SetStringPref(kPathSection, kInstallPathKey, seeds[0]);
    store_->SetStringPref(kPathSection, kResourcePathKey, seeds[1]);
    store_->SetStringPref(kPathSection, kResourceDirectoryKey, seeds[2]);
}

void CWPrefs::Save() {
    // The seeds go first because they share two keys with the lines below. A resource path changed
    // since loading, for example by SetResourceDrive, then overwrites the seeded one, while the
    // seeded install path stays.
    WriteHeldSeeds();
    XPrefs &store = *store_;
    // Flags are stored as 0 or 1 whatever nonzero value the field holds. Settings such as full
    // screen or the wave device are not written here, so changes to those fields do not reach the
    // store through Save.
    store.SetLongPref(kSpecialSection, kResolutionSwitcherKey, resolutionSwitcher_ != 0 ? 1 : 0);
    store.SetStringPref(kPathSection, kResourcePathKey, resourcePath_);
    store.SetStringPref(kPathSection, kResourceDirectoryKey, resourceDirectory_);
    store.SetLongPref(kGeneralSection, kCanAddUsersKey, canAddUsers_ != 0 ? 1 : 0);
    store.SetLongPref(kGeneralSection, kUseSystemVolumeKey, useSystemVolume_ != 0 ? 1 : 0);
    store.SetLongPref(kGeneralSection, kVolumeKey, volume_);
    store.Save();
}

void CWPrefs::UpdatePaths() {
    // Without a data folder the former install path stays.
    installPath_ = dataFolder_.IsEmpty() ? installPath_ : AsFolder(dataFolder_.CStr());
    // With no real root the resources are taken from the install folder, and the resource
    // directory is not used at all. Otherwise root and directory are joined: "/media/disc" and
    // "Data" give "/media/disc/Data/".
    if (IsEmptyRoot(resourcePath_)) {
        resourceFolder_ = installPath_;
    } else {
        const std::string joined =
            std::string(resourcePath_.CStr()) + "/" + resourceDirectory_.CStr();
        resourceFolder_ = AsFolder(platform::ResolvePath(joined).string());
    }
    // Stays empty with an empty resource folder; otherwise a bare "WinRes" would be resolved as a
    // path of its own.
    winResFolder_ =
        resourceFolder_.IsEmpty()
            ? XString()
            : AsFolder(
                  platform::ResolvePath(std::string(resourceFolder_.CStr()) + "WinRes").string());
}

// Load calls this before its closing store.Load(), so an exception let out here would cut the
// loading short.
void CWPrefs::ApplyGamma() {
    try {
        LoadGamma();
    } catch (const CException &) {
        // A gamma text that is no number: the default, as for a missing one.
        SetGamma(kGeneralDefaultGamma);
    }
}

// ---- Getters --------------------------------------------------------------------------------

#define CWPREFS_GETTER(type, name, field)                                                          \
    type CWPrefs::name() {                                                                         \
        store_->LoadIfNeeded();                                                                    \
        return field;                                                                              \
    }

// Each getter may cause a load before it reads its field. Load, Save and UpdatePaths use the
// fields directly instead.
CWPREFS_GETTER(int32_t, GetFullAccess, fullAccess_)
CWPREFS_GETTER(int32_t, GetFullScreen, fullScreen_)
CWPREFS_GETTER(int32_t, GetResolutionSwitcher, resolutionSwitcher_)
CWPREFS_GETTER(int32_t, GetSkipSplash, skipSplash_)
CWPREFS_GETTER(int32_t, GetSkipMainMenu, skipMainMenu_)
CWPREFS_GETTER(int32_t, GetIgnoreMemory, ignoreMemory_)
CWPREFS_GETTER(XString, GetResourceFolder, resourceFolder_)
CWPREFS_GETTER(XString, GetWinResFolder, winResFolder_)
CWPREFS_GETTER(XString, GetInstallPath, installPath_)
CWPREFS_GETTER(XString, GetResourcePath, resourcePath_)
CWPREFS_GETTER(XString, GetResourceDirectory, resourceDirectory_)
CWPREFS_GETTER(int32_t, GetIgnoreWinG, ignoreWinG_)
CWPREFS_GETTER(int32_t, GetWinGOrientation, winGOrientation_)
CWPREFS_GETTER(int32_t, GetIgnoreDirectSound, ignoreDirectSound_)
CWPREFS_GETTER(int32_t, GetHeapLimit, heapLimit_)
CWPREFS_GETTER(int32_t, GetWaveDeviceId, waveDeviceId_)
CWPREFS_GETTER(int32_t, GetSoundSal, soundSal_)
CWPREFS_GETTER(int32_t, GetNestPad, nestPad_)
CWPREFS_GETTER(int32_t, GetCanAddUsers, canAddUsers_)
CWPREFS_GETTER(XString, GetCurrentUser, currentUser_)
CWPREFS_GETTER(int32_t, GetUseSystemVolume, useSystemVolume_)
CWPREFS_GETTER(int32_t, GetVolume, volume_)

#undef CWPREFS_GETTER

// ---- Setters --------------------------------------------------------------------------------

void CWPrefs::SetResolutionSwitcher(int32_t flag) {
    resolutionSwitcher_ = flag;
    store_->SetDirty();
}

// Applies the choice to the sound layer at once, using volume_, so the volume must be set
// beforehand. With flag 0 and volume 60 the call gets 1, 0 and the pair 60, 60; with volume -1 the
// second argument is 1 and the pair's x becomes the volume.
void CWPrefs::SetUseSystemVolume(int32_t flag) {
    useSystemVolume_ = flag;
    store_->SetDirty();
    XPoint pair(volume_, volume_);
    InitSoundVolume(flag == 0 ? 1 : 0, volume_ == -1 ? 1 : 0, &pair);
    if (volume_ == -1) {
        volume_ = pair.x;
    }
}

void CWPrefs::SetVolume(int32_t volume) {
    volume_ = volume;
    store_->SetDirty();
    // One figure serves both halves of the pair. It is applied now but reaches the store only with
    // Save.
    SetOwnVolume(XPoint(volume, volume));
}

// Changes only the root: the resource directory is kept and joined to the new root by UpdatePaths,
// which also moves the WinRes folder.
void CWPrefs::SetResourceDrive(const XString &root) {
    resourcePath_ = root;
    store_->SetDirty();
    UpdatePaths();
}

const CSoundDeviceClass *CWPrefs::GetSoundDeviceClass() {
    // Goes through the getter rather than the field, so the store has its chance to load before
    // the class is picked.
    return SoundDeviceClassForSetting(GetSoundSal());
}

// Looks under "Software\" plus the registry key name in the machine-wide store, so that name must
// be set before Load runs. Only "On" and "Off", in any case, count; with a missing value or other
// text the result is false and the caller's variable keeps its value.
bool CWPrefs::ReadMakerSwitch(const char *name, int32_t *out) {
    const XString maker = XPrefs::GetRegistryKey();
    if (maker.IsEmpty()) {
        return false;
    }
    const std::optional<std::string> value =
        platform::MachineStore::ForRoot(platform::RegistryRoot::localMachine)
            .GetString(std::string("Software\\") + maker.CStr(), name);
    const std::string text = value.value_or(std::string());
    if (EqualsNoCase(text, "On")) {
        *out = 1;
        return true;
    }
    if (EqualsNoCase(text, "Off")) {
        *out = 0;
        return true;
    }
    return false;
}
