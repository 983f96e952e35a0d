/*
 * Keeps named values under a section and key, either in an INI file or in a registry-style machine
 * store. A store in kIniFile mode uses its own path for strings and integers; the other modes use
 * the registry once a registry key name is set, and the application's INI file until then. That
 * name and the application title are shared by the whole process, so they should be set before
 * values are read or written. The typed preferences build on the raw string and integer
 * operations, and failed writes are recorded and reported through WriteFailed.
 */
#include "framework/core/XPrefs.h"

#include "framework/core/PrefsWriteFailure.h"
#include "framework/core/XRGBColor.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/UserFolders.h"

#include <cstdio>
#include <cstring>

namespace {

// The buffers the system's profile reader was called with: 256 characters for an INI store,
// 260 for the application's INI file.
constexpr size_t kIniStoreChars = 255;
constexpr size_t kAppIniChars = 259;

// Process-wide naming. An empty registryKey means that no registry is used, and the title then
// names the INI file.
struct Identity {
    XString registryKey;
    XString title = "Harrowmere";
};

// Created on first use, so it is ready even for a call made during static initialization.
Identity &AppIdentity() {
    static Identity identity;
    return identity;
}

bool HasRegistryKey() {
    return !AppIdentity().registryKey.IsEmpty();
}

platform::ProfileFile AppIniFile() {
    return platform::ProfileFile(XPrefs::GetAppIniPath().CStr());
}

// The file a write goes to: the store's own, or the application's, whose folder is made first.
platform::ProfileFile FileForWriting(int32_t mode, const XString &path) {
    if (mode == XPrefs::kIniFile) {
        return platform::ProfileFile(path.CStr());
    }
    platform::MakeDirectories(platform::MakerConfigFolder().string());
    return AppIniFile();
}

// Turns null into an empty string, since a std::string must not be built from a null pointer.
std::string Text(const char *s) {
    return s != nullptr ? std::string(s) : std::string();
}

XString ToXString(const std::string &s) {
    return XString(s.data(), static_cast<uint32_t>(s.size()));
}

} // namespace

platform::MachineStore XRegKey::Store() const {
    return platform::MachineStore::ForRoot(static_cast<platform::RegistryRoot>(root));
}

XPrefs::XPrefs(uint32_t rootKey) {
    SetLocation(kRegistry, rootKey, nullptr);
}

XPrefs::XPrefs(const XString &path) {
    SetLocation(kIniFile, 0, &path);
}

// Any derived part is already destroyed here, so the base versions run and merely clear changed_.
// A class with more to save must do it in its own destructor.
XPrefs::~XPrefs() {
    XPrefs::Save();
}

// Resets the state and remembers the location without touching the file or registry, so the next
// LoadIfNeeded loads again.
void XPrefs::SetLocation(int32_t mode, uint32_t rootKey, const XString *path) {
    changed_ = 0;
    loaded_ = 0;
    writeError_.clear();
    // The whole path is kept, however long: a cut path would name another file.
    path_ = path != nullptr ? *path : XString();
    // Root 0 stands for HKEY_LOCAL_MACHINE.
    rootKey_ = rootKey == 0 ? HKEY_LOCAL_MACHINE : rootKey;
    // A registry store on HKEY_CURRENT_USER becomes kAppProfile; on another root, or on 0, it
    // stays kRegistry. kIniFile is kept whatever the root.
    mode_ = (mode == kIniFile || rootKey != HKEY_CURRENT_USER) ? mode : kAppProfile;
}

void XPrefs::LoadIfNeeded() {
    if (loaded_ == 0) {
        DoLoad();
    }
}

void XPrefs::Load() {
    DoLoad();
}
void XPrefs::Save() {
    DoSave();
}
void XPrefs::ClearChanged() {
    changed_ = 0;
}
// The base class holds no cached values, as each Get and Set goes straight to the store, so
// loading and saving here only move the flags.
void XPrefs::DoSave() {
    changed_ = 0;
}
void XPrefs::DoLoad() {
    changed_ = 0;
    loaded_ = 1;
}

// Moves every store that is not in kIniFile mode from the INI file to the registry at once, or
// back again when the name is empty. Values already stored are not carried over.
void XPrefs::SetRegistryKey(const XString &keyName) {
    AppIdentity().registryKey = keyName;
}
XString XPrefs::GetRegistryKey() {
    return AppIdentity().registryKey;
}
void XPrefs::SetAppTitle(const XString &title) {
    AppIdentity().title = title;
}
XString XPrefs::GetAppTitle() {
    return AppIdentity().title;
}

// With title "T" this is the registry key name "T" when a registry key is set, and the file name
// "T.INI" otherwise.
XString XPrefs::GetProfileName() {
    return HasRegistryKey() ? AppIdentity().title : AppIdentity().title + ".INI";
}

XString XPrefs::GetAppIniPath() {
    return ToXString((platform::MakerConfigFolder() / GetProfileName().CStr()).string());
}

// Cleans both the configuration folder and the data folder named after the title, so the title
// must be set first.
void XPrefs::RemoveSaveLeftovers() {
    platform::RemoveAtomicLeftovers(platform::MakerConfigFolder());
    platform::RemoveAtomicLeftovers(platform::AppDataFolder(AppIdentity().title.CStr()));
}

XString XPrefs::GetAppDataPath() {
    // Joining an empty name makes the path end in a separator, so a file name can be appended
    // directly.
    return ToXString((platform::AppDataFolder(AppIdentity().title.CStr()) / "").string());
}

// --- registry keys ----------------------------------------------------------------------------

namespace {
// While set, a read of a missing key gives up instead of creating it. Writes are unaffected.
bool gKeysHeldOnRead = false;
} // namespace

void XPrefs::HoldKeysOnRead(bool hold) {
    gKeysHeldOnRead = hold;
}

// Finds or creates a key and returns its root and path. With registry key "K" and title "T", a
// null section gives "Software\K" and section "S" gives "Software\K\T\S". `error` may be null, and
// is filled only on failure.
std::optional<XRegKey> XPrefs::OpenKey(uint32_t root, const char *section, std::string *error,
                                       bool reading) const {
    if (!HasRegistryKey()) {
        if (error != nullptr) {
            *error = "the program has no registry key name";
        }
        return std::nullopt;
    }
    XRegKey key{root, "Software\\" + Text(AppIdentity().registryKey.CStr())};
    if (section != nullptr) {
        key.path += "\\" + Text(GetProfileName().CStr()) + "\\" + section;
    }
    platform::MachineStore store = key.Store();
    // Made only when missing: a read of a key that is there writes nothing, so a store the
    // program may not change can still be read.
    if (!store.KeyExists(key.path) && reading && gKeysHeldOnRead) {
        // No error text is needed here, because readers treat an absent key as an absent value and
        // use their default.
        return std::nullopt;
    }
    // Reached by writes, and by reads too while the hold is off, so an ordinary read can create
    // its section key.
    if (!store.KeyExists(key.path) && !store.CreateKey(key.path)) {
        if (error != nullptr) {
            *error = store.GetLastError();
        }
        return std::nullopt;
    }
    return key;
}

// Returns false in every case, so callers can write `written || WriteFailed(...)`: the report runs
// only after a failure, and the whole expression is then false.
bool XPrefs::WriteFailed(const std::string &why) {
    // Stored before the report, so whoever handles it can already find the reason in this object.
    writeError_ = why;
    ReportPrefsWriteFailure(*this, why);
    return false;
}

// kAppProfile always means the current user's root; other modes use the root given to SetLocation.
uint32_t XPrefs::ProfileRoot() const {
    return mode_ == kAppProfile ? HKEY_CURRENT_USER : rootKey_;
}

std::optional<XRegKey> XPrefs::GetCompanyKey() const {
    return OpenKey(rootKey_, nullptr);
}

// Opens the company key first, then creates the profile's key beneath it, giving "Software\K\T".
// An empty result means one of the two steps failed.
std::optional<XRegKey> XPrefs::GetAppRegistryKey() const {
    std::optional<XRegKey> key = OpenKey(rootKey_, nullptr);
    if (key) {
        key->path += "\\" + Text(GetProfileName().CStr());
        if (!key->Store().CreateKey(key->path)) {
            return std::nullopt;
        }
    }
    return key;
}

// Opens for reading, so the hold on missing keys applies. A null section is treated as an empty
// name and not as the company key.
std::optional<XRegKey> XPrefs::GetSectionKey(const char *section) const {
    return OpenKey(rootKey_, section != nullptr ? section : "", nullptr, true);
}

// The default covers both a key that could not be opened and a value the store does not return as
// a string.
XString XPrefs::ReadRegString(const std::optional<XRegKey> &key, const char *name,
                              const XString &defaultValue) {
    if (!key) {
        return defaultValue;
    }
    const std::optional<std::string> text = key->Store().GetString(key->path, Text(name));
    return text ? ToXString(*text) : defaultValue;
}

// --- the four raw operations -------------------------------------------------------------------

XString XPrefs::GetProfileString(const char *section, const char *key,
                                 const XString &defaultValue) {
    // The two INI branches differ in their length limit as well as in their file; the registry
    // branch passes no limit.
    if (mode_ == kIniFile) {
        return ToXString(
            platform::ProfileFile(path_.CStr())
                .GetString(Text(section), Text(key), defaultValue.CStr(), kIniStoreChars));
    }
    if (!HasRegistryKey()) {
        return ToXString(
            AppIniFile().GetString(Text(section), Text(key), defaultValue.CStr(), kAppIniChars));
    }
    return ReadRegString(OpenKey(ProfileRoot(), section, nullptr, true), key, defaultValue);
}

// A null key deletes the whole section and ignores `value`. Otherwise the value is passed with its
// length, so it is not cut at a zero byte on the way to the store.
bool XPrefs::WriteProfileString(const char *section, const char *key, const XString &value) {
    if (mode_ == kIniFile || !HasRegistryKey()) {
        platform::ProfileFile file = FileForWriting(mode_, path_);
        const bool written = key == nullptr
                                 ? file.DeleteSection(Text(section))
                                 : file.WriteString(Text(section), key,
                                                    std::string(value.CStr(), value.GetLength()));
        return written || WriteFailed(file.GetLastError());
    }
    std::string error;
    // Goes through the application's key because opening the section itself for writing would
    // create it just to delete it.
    if (key == nullptr) {
        // Deletes the whole section key from the application's key.
        const std::optional<XRegKey> app = OpenKey(ProfileRoot(), "", &error);
        if (!app) {
            return WriteFailed(error);
        }
        platform::MachineStore store = app->Store();
        return store.DeleteKey(app->path + "\\" + Text(section)) ||
               WriteFailed(store.GetLastError());
    }
    const std::optional<XRegKey> sectionKey = OpenKey(ProfileRoot(), section, &error);
    if (!sectionKey) {
        return WriteFailed(error);
    }
    platform::MachineStore store = sectionKey->Store();
    return store.SetString(sectionKey->path, key, std::string(value.CStr(), value.GetLength())) ||
           WriteFailed(store.GetLastError());
}

// Falls back to the default when the section key cannot be opened or holds no such number.
int32_t XPrefs::GetProfileInt(const char *section, const char *key, int32_t defaultValue) {
    if (mode_ == kIniFile) {
        return platform::ProfileFile(path_.CStr()).GetInt(Text(section), Text(key), defaultValue);
    }
    if (!HasRegistryKey()) {
        return AppIniFile().GetInt(Text(section), Text(key), defaultValue);
    }
    const std::optional<XRegKey> sectionKey = OpenKey(ProfileRoot(), section, nullptr, true);
    if (!sectionKey) {
        return defaultValue;
    }
    const std::optional<uint32_t> value = sectionKey->Store().GetDword(sectionKey->path, Text(key));
    // The registry holds unsigned 32-bit numbers, so the cast restores the sign: -1 is written as
    // 4294967295 and read back as -1.
    return value ? static_cast<int32_t>(*value) : defaultValue;
}

// Answers 1 or 0 rather than a bool; 0 means that the failure has already been reported.
int32_t XPrefs::WriteProfileInt(const char *section, const char *key, int32_t value) {
    if (mode_ == kIniFile || !HasRegistryKey()) {
        // The longest text, "-2147483648", takes 11 characters and a terminator, so it fits.
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
        platform::ProfileFile file = FileForWriting(mode_, path_);
        return file.WriteString(Text(section), Text(key), text) || WriteFailed(file.GetLastError())
                   ? 1
                   : 0;
    }
    std::string error;
    const std::optional<XRegKey> sectionKey = OpenKey(ProfileRoot(), section, &error);
    if (!sectionKey) {
        // WriteFailed returns false, so this yields 0; the call is there to record the error.
        return WriteFailed(error) ? 1 : 0;
    }
    platform::MachineStore store = sectionKey->Store();
    return store.SetDword(sectionKey->path, Text(key), static_cast<uint32_t>(value)) ||
                   WriteFailed(store.GetLastError())
               ? 1
               : 0;
}

// In the registry a value counts as present whatever its type or content. In an INI file an empty
// value looks the same as a missing one, because the default passed is empty too.
int32_t XPrefs::HasValue(const char *section, const char *key) {
    if (mode_ != kIniFile && HasRegistryKey()) {
        const std::optional<XRegKey> sectionKey = GetSectionKey(section);
        return sectionKey && sectionKey->Store().QueryValue(sectionKey->path, Text(key)) ? 1 : 0;
    }
    const platform::ProfileFile file =
        mode_ == kIniFile ? platform::ProfileFile(path_.CStr()) : AppIniFile();
    return file.GetString(Text(section), Text(key), "", kAppIniChars).empty() ? 0 : 1;
}

int32_t XPrefs::WriteBinary(const char *section, const char *key, const void *data, uint32_t size) {
    // Returns before WriteFailed, so a program without a registry key gets 0 but no failure
    // report.
    if (!HasRegistryKey()) {
        return 0; // binary values live in the registry alone
    }
    std::string error;
    const std::optional<XRegKey> sectionKey =
        OpenKey(rootKey_, section != nullptr ? section : "", &error);
    if (!sectionKey) {
        return WriteFailed(error) ? 1 : 0;
    }
    platform::MachineStore store = sectionKey->Store();
    const auto *bytes = static_cast<const uint8_t *>(data);
    // Null data deletes the value and `size` is ignored; otherwise exactly `size` bytes are
    // copied, so the buffer must hold that many.
    const bool written = data == nullptr
                             ? store.DeleteValue(sectionKey->path, Text(key))
                             : store.SetBinary(sectionKey->path, Text(key),
                                               std::vector<uint8_t>(bytes, bytes + size));
    return written || WriteFailed(store.GetLastError()) ? 1 : 0;
}

// Copies at most `size` bytes and returns the number copied: 10 stored bytes read into a 4-byte
// buffer give 4. Call GetValueSize first to learn the full length.
uint32_t XPrefs::GetBinary(const char *section, const char *key, void *buffer, uint32_t size) {
    const std::optional<XRegKey> sectionKey = GetSectionKey(section);
    const std::optional<platform::MachineStore::Value> value =
        sectionKey ? sectionKey->Store().QueryValue(sectionKey->path, Text(key)) : std::nullopt;
    // A result of 0 can mean a missing value, an empty one or a null buffer.
    if (!value || buffer == nullptr) {
        return 0;
    }
    const uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(value->data.size()));
    std::memcpy(buffer, value->data.data(), n);
    return n;
}

uint32_t XPrefs::GetValueSize(const char *section, const char *key) {
    const std::optional<XRegKey> sectionKey = GetSectionKey(section);
    const std::optional<platform::MachineStore::Value> value =
        sectionKey ? sectionKey->Store().QueryValue(sectionKey->path, Text(key)) : std::nullopt;
    return value ? static_cast<uint32_t>(value->data.size()) : 0;
}

// Returns an empty list when the section key cannot be opened, so callers need no separate error
// check.
std::vector<XString> XPrefs::EnumPrefValues(const char *section) {
    std::vector<XString> names;
    std::vector<std::string> found;
    if (HasRegistryKey()) {
        if (const std::optional<XRegKey> sectionKey = GetSectionKey(section)) {
            found = sectionKey->Store().GetValueNames(sectionKey->path);
        }
    } else {
        found = AppIniFile().GetKeyNames(Text(section));
    }
    for (const std::string &name : found) {
        names.push_back(ToXString(name));
    }
    return names;
}

// --- typed values ------------------------------------------------------------------------------

int32_t XPrefs::GetIntPref(uint32_t section, uint32_t key, int32_t defaultValue, int32_t minimum,
                           int32_t maximum) {
    // The default passes through the same limits as a stored value: with a range of 10 to 20, a
    // missing value with default 5 gives 10, and a stored 25 gives 20.
    const int32_t v =
        GetProfileInt(LoadXString(section).CStr(), LoadXString(key).CStr(), defaultValue);
    if (v <= minimum) {
        return minimum;
    }
    return v >= maximum ? maximum : v;
}

uint32_t XPrefs::GetUIntPref(uint32_t section, uint32_t key, uint32_t defaultValue,
                             uint32_t minimum, uint32_t maximum) {
    // Reads through the signed path and casts back before comparing, so a stored -1 counts as
    // 4294967295 and is limited to the maximum, not the minimum.
    const auto v = static_cast<uint32_t>(GetProfileInt(
        LoadXString(section).CStr(), LoadXString(key).CStr(), static_cast<int32_t>(defaultValue)));
    if (v <= minimum) {
        return minimum;
    }
    return v >= maximum ? maximum : v;
}

// The casts make the comparison signed even where plain char is unsigned, so the byte 0xE9 counts
// as -23 on every platform.
char XPrefs::GetCharPref(uint32_t section, uint32_t key, char defaultValue, char minimum,
                         char maximum) {
    return static_cast<char>(GetIntPref(section, key, static_cast<signed char>(defaultValue),
                                        static_cast<signed char>(minimum),
                                        static_cast<signed char>(maximum)));
}

signed char XPrefs::GetSCharPref(uint32_t section, uint32_t key, signed char defaultValue,
                                 signed char minimum, signed char maximum) {
    return static_cast<signed char>(GetIntPref(section, key, defaultValue, minimum, maximum));
}

// The narrowing loses nothing, because the limited result lies between two int16_t bounds or
// equals one of them.
int16_t XPrefs::GetShortPref(uint32_t section, uint32_t key, int16_t defaultValue, int16_t minimum,
                             int16_t maximum) {
    return static_cast<int16_t>(GetIntPref(section, key, defaultValue, minimum, maximum));
}

unsigned char XPrefs::GetUCharPref(uint32_t section, uint32_t key, unsigned char defaultValue,
                                   unsigned char minimum, unsigned char maximum) {
    return static_cast<unsigned char>(GetUIntPref(section, key, defaultValue, minimum, maximum));
}

uint16_t XPrefs::GetUShortPref(uint32_t section, uint32_t key, uint16_t defaultValue,
                               uint16_t minimum, uint16_t maximum) {
    return static_cast<uint16_t>(GetUIntPref(section, key, defaultValue, minimum, maximum));
}

// Limiting to 0 and 1 first makes a stored 7 read as 1 and a stored -1 as 0. The default is
// normalized in the same way.
int32_t XPrefs::GetBoolPref(uint32_t section, uint32_t key, int32_t defaultValue) {
    return GetIntPref(section, key, defaultValue, 0, 1) != 0 ? 1 : 0;
}

bool XPrefs::SetLongPref(uint32_t section, uint32_t key, int32_t value) {
    // The temporary strings live until the call has returned, so the pointers from CStr stay valid
    // throughout it.
    return WriteProfileInt(LoadXString(section).CStr(), LoadXString(key).CStr(), value) != 0;
}

// Shares the signed writer, so 4000000000 appears in an INI file as -294967296; GetUIntPref casts
// it back to unsigned.
bool XPrefs::SetULongPref(uint32_t section, uint32_t key, uint32_t value) {
    return WriteProfileInt(LoadXString(section).CStr(), LoadXString(key).CStr(),
                           static_cast<int32_t>(value)) != 0;
}

XString XPrefs::GetStringPref(uint32_t section, uint32_t key, const XString &defaultValue) {
    return GetProfileString(LoadXString(section).CStr(), LoadXString(key).CStr(), defaultValue);
}

bool XPrefs::SetStringPref(uint32_t section, uint32_t key, const XString &value) {
    return WriteProfileString(LoadXString(section).CStr(), LoadXString(key).CStr(), value);
}

// Takes the key as text for names made at run time, while the section is still looked up by its
// id.
XString XPrefs::GetStringPref(uint32_t section, const XString &key, const XString &defaultValue) {
    return GetProfileString(LoadXString(section).CStr(), key.CStr(), defaultValue);
}

bool XPrefs::SetStringPref(uint32_t section, const XString &key, const XString &value) {
    return WriteProfileString(LoadXString(section).CStr(), key.CStr(), value);
}

// Each field holds its default on entry and its result on return, so a component missing from the
// store keeps its own default while the others are read. The key "Window" with suffix " H" is read
// as "Window H".
void XPrefs::ReadComponents(uint32_t section, uint32_t key, std::span<const Component> parts) {
    const XString s = LoadXString(section);
    const XString k = LoadXString(key);
    for (const Component &part : parts) {
        *part.field = GetProfileInt(s.CStr(), (k + part.suffix).CStr(), *part.field);
    }
}

// Not atomic: components written before a failure stay in the store.
bool XPrefs::WriteComponents(uint32_t section, uint32_t key, std::span<const Component> parts) {
    const XString s = LoadXString(section);
    const XString k = LoadXString(key);
    for (const Component &part : parts) {
        if (WriteProfileInt(s.CStr(), (k + part.suffix).CStr(), *part.field) == 0) {
            return false; // the rest would fail the same way
        }
    }
    return true;
}

// The entries point into `value`, so it must outlive the array. The suffixes are part of the
// stored key names, and changing one loses values saved earlier.
std::array<XPrefs::Component, 2> XPrefs::PartsOf(XSize &value) {
    return {{{" H", &value.height}, {" W", &value.width}}};
}

std::array<XPrefs::Component, 2> XPrefs::PartsOf(XPoint &value) {
    return {{{" X", &value.x}, {" Y", &value.y}}};
}

std::array<XPrefs::Component, 4> XPrefs::PartsOf(XRect &value) {
    return {{{" Top", &value.top},
             {" Left", &value.left},
             {" Bottom", &value.bottom},
             {" Right", &value.right}}};
}

// The order red, green, blue must match the arrays built in GetColorPref and SetColorPref.
std::array<XPrefs::Component, 3> XPrefs::PartsOf(std::array<int32_t, 3> &rgb) {
    return {{{" Red", &rgb[0]}, {" Green", &rgb[1]}, {" Blue", &rgb[2]}}};
}

XSize XPrefs::GetSizePref(uint32_t section, uint32_t key, const XSize &defaultValue) {
    return ReadComposite(section, key, defaultValue);
}

bool XPrefs::SetSizePref(uint32_t section, uint32_t key, const XSize &value) {
    return WriteComposite(section, key, value);
}

XPoint XPrefs::GetPointPref(uint32_t section, uint32_t key, const XPoint &defaultValue) {
    return ReadComposite(section, key, defaultValue);
}

bool XPrefs::SetPointPref(uint32_t section, uint32_t key, const XPoint &value) {
    return WriteComposite(section, key, value);
}

XRect XPrefs::GetRectPref(uint32_t section, uint32_t key, const XRect &defaultValue) {
    return ReadComposite(section, key, defaultValue);
}

bool XPrefs::SetRectPref(uint32_t section, uint32_t key, const XRect &value) {
    return WriteComposite(section, key, value);
}

XRGBColor XPrefs::GetColorPref(uint32_t section, uint32_t key, const XRGBColor &defaultValue) {
    const auto rgb = ReadComposite(
        section, key,
        std::array<int32_t, 3>{defaultValue.Red(), defaultValue.Green(), defaultValue.Blue()});
    // Each component keeps the low 8 bits of what is stored; the spare byte is the default's.
    XRGBColor value = defaultValue;
    // A stored 300 becomes 44, and a stored -1 becomes 255.
    value.SetRed(static_cast<uint8_t>(rgb[0]));
    value.SetGreen(static_cast<uint8_t>(rgb[1]));
    value.SetBlue(static_cast<uint8_t>(rgb[2]));
    return value;
}

// Stores just the three color components; the spare byte is not written, which is why reading
// takes it from the default.
bool XPrefs::SetColorPref(uint32_t section, uint32_t key, const XRGBColor &value) {
    return WriteComposite(section, key,
                          std::array<int32_t, 3>{value.Red(), value.Green(), value.Blue()});
}

// --- the program's stores ----------------------------------------------------------------------

XPrefs &GetAppPrefs() {
    // Built on the first call and shared by all callers. It is destroyed at program exit, so
    // callers must not delete it.
    static XPrefs store(HKEY_LOCAL_MACHINE);
    return store;
}

// Has nothing to free, because the store from GetAppPrefs is a static object.
void ReleasePrefs(XPrefs *) {}
