#pragma once
// XPrefs: the preference store. Named 32-bit integers and strings, grouped in named sections,
// kept in the machine store (the registry stand-in, platform/MachineStore.h) or in an INI file
// (platform/ProfileFile.h).
//
// A store holds no values of its own. Every read goes to the file and every write goes there at
// once, so nothing is pending when the program ends and nothing is lost by a crash; the changed
// and loaded flags are bookkeeping for callers that follow a load, change, save discipline and
// never move data.
//
// The mode, chosen by SetLocation, decides where values live:
//   0  application profile: the application's own per-user settings; with a registry key name
//      the HKEY_CURRENT_USER store at Software\<key name>\<profile name>\<section>, without one
//      the application's INI file;
//   1  registry: the same layout under the store's own root (HKEY_LOCAL_MACHINE for the
//      program's stores), again the application's INI file while there is no registry key name;
//   2  INI file: the store's path, a private-profile file, found whatever the case of its name.
// A registry store asked for on HKEY_CURRENT_USER runs in mode 0, as the class library's own
// profile calls keep their values there with the same layout.
//
// The registry key name ("Tovane") and the application's title make up the application's
// identity (SetRegistryKey, SetAppTitle), which the shell sets at start-up. The title also
// names the application's data folder, where children's folders and blobs live.
//
// The typed accessors name every value by a pair of string-table ids (section, key), load both
// texts on every call, and use the four raw operations, so each typed value works the same way
// in every mode. Integers are clamped into the caller's range on every read (nothing is written
// back); points, sizes, rectangles and colours are one integer per component under the key text
// followed by a suffix (" X", " Top", " Red", ...).
//
// A blob is a block of bytes in a side file ("Tov*.prf") beside the store: its path is a string
// value under the key and its length an integer value under the key text + "Size". Blobs of an
// INI-file store (a child's, current or not) live beside its file, in the child's folder; those
// of the application store in the application's data folder.
// A stored path outside that folder, or a stored length above kMaxBlobBytes, is never followed:
// such a blob reads as missing, and a write gives it a fresh side file.
//
// A write that fails (a full disk, a read-only folder, a damaged file that is not rewritten)
// leaves the old file as it was, answers false (or 0) and is reported (PrefsWriteFailure.h): the
// running game tells the person once per store, and the store keeps the reason.
//
// Main thread only, like everything that touches the stores.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"
#include "framework/core/XString.h"
#include "platform/MachineStore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class XRGBColor;
class XMemHandle;
class XDirSpec;

// Registry roots, with the system's handle values.
inline constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr uint32_t HKEY_USERS = 0x80000003u;

// An open registry key: the root it lies under and its path below the root. Opening a key
// makes it (and its parents) when missing, as the registry's create call does.
struct XRegKey {
    uint32_t root = HKEY_LOCAL_MACHINE;
    std::string path;

    platform::MachineStore Store() const;
};

class XPrefs {
public:
    enum Mode : int32_t { kAppProfile = 0, kRegistry = 1, kIniFile = 2 };

    // The longest blob a store reads or writes.
    static constexpr uint32_t kMaxBlobBytes = 16u * 1024u * 1024u;

    // A registry store (mode 1) under `rootKey`; 0 means HKEY_LOCAL_MACHINE.
    explicit XPrefs(uint32_t rootKey = HKEY_LOCAL_MACHINE);
    // An INI store (mode 2) over the file `path`.
    explicit XPrefs(const XString &path);
    virtual ~XPrefs();
    XPrefs(const XPrefs &) = delete;
    XPrefs &operator=(const XPrefs &) = delete;

    // Re-points the store: clears both flags, takes the path (empty when null) and the root
    // (0 means HKEY_LOCAL_MACHINE); mode 1 on HKEY_CURRENT_USER becomes mode 0.
    void SetLocation(int32_t mode, uint32_t rootKey, const XString *path);
    int32_t GetMode() const { return mode_; }
    uint32_t GetRootKey() const { return rootKey_; }
    const XString &GetPath() const { return path_; }

    bool IsDirty() const { return changed_ != 0; }
    void SetDirtyFlag(int32_t flag) { changed_ = flag; }
    void SetDirty() { changed_ = 1; }
    void LoadIfNeeded();

    virtual void Load();
    virtual void Save();
    virtual void ClearChanged();
    virtual void DoSave();
    virtual void DoLoad();

    // The application's identity: the registry key name (the maker's name, empty until the
    // shell sets it) and the title (the application's name, "Harrowmere" unless set).
    static void SetRegistryKey(const XString &keyName);
    static XString GetRegistryKey();
    static void SetAppTitle(const XString &title);
    static XString GetAppTitle();
    // The profile name: the title with a registry key name, else the INI file name title + ".INI".
    static XString GetProfileName();
    // The application's INI file, used while there is no registry key name: the profile name in
    // the maker's config folder.
    static XString GetAppIniPath();
    // The application's data folder ($XDG_DATA_HOME/Tovane/<title>), ending with a separator.
    static XString GetAppDataPath();
    // Removes what a save killed midway (a crash, a power cut) left beside the settings and in
    // the application's data folder; called once at start. The children's folders are swept
    // when the kid tracker finds them.
    static void RemoveSaveLeftovers();

    // The four raw operations, by section and key text. A null key given to WriteProfileString
    // deletes the whole section. The writes answer whether the value was stored.
    XString GetProfileString(const char *section, const char *key, const XString &defaultValue);
    bool WriteProfileString(const char *section, const char *key, const XString &value);
    int32_t GetProfileInt(const char *section, const char *key, int32_t defaultValue);
    int32_t WriteProfileInt(const char *section, const char *key, int32_t value);

    // Registry keys in the mode-1 layout under the store's root; nothing when a level can't be
    // opened or made, or there is no registry key name.
    std::optional<XRegKey> GetCompanyKey() const;
    std::optional<XRegKey> GetAppRegistryKey() const;
    std::optional<XRegKey> GetSectionKey(const char *section) const;
    // While held, a read whose section key is missing makes none and answers the default, where
    // otherwise the read makes the key, empty. The start-up holds the keys until it is sure to go
    // on, so that a start refused for bad input (a damaged archive) writes nothing to the store.
    static void HoldKeysOnRead(bool hold);
    // The string value `name` of an open key, else the default (also without a key).
    static XString ReadRegString(const std::optional<XRegKey> &key, const char *name,
                                 const XString &defaultValue);
    // Nonzero when the value exists: in the registry (modes 0 and 1 with a registry key name),
    // else as a non-empty INI value.
    int32_t HasValue(const char *section, const char *key);
    // Binary registry values; only with a registry key name, whatever the mode. A null `data`
    // deletes the value. GetBinary copies at most `size` bytes and answers how many it copied.
    int32_t WriteBinary(const char *section, const char *key, const void *data, uint32_t size);
    uint32_t GetBinary(const char *section, const char *key, void *buffer, uint32_t size);
    uint32_t GetValueSize(const char *section, const char *key);

    // Typed values; section and key are string-table ids.
    int32_t GetIntPref(uint32_t section, uint32_t key, int32_t defaultValue, int32_t minimum,
                       int32_t maximum);
    uint32_t GetUIntPref(uint32_t section, uint32_t key, uint32_t defaultValue, uint32_t minimum,
                         uint32_t maximum);
    char GetCharPref(uint32_t section, uint32_t key, char defaultValue, char minimum, char maximum);
    signed char GetSCharPref(uint32_t section, uint32_t key, signed char defaultValue,
                             signed char minimum, signed char maximum);
    int16_t GetShortPref(uint32_t section, uint32_t key, int16_t defaultValue, int16_t minimum,
                         int16_t maximum);
    unsigned char GetUCharPref(uint32_t section, uint32_t key, unsigned char defaultValue,
                               unsigned char minimum, unsigned char maximum);
    uint16_t GetUShortPref(uint32_t section, uint32_t key, uint16_t defaultValue, uint16_t minimum,
                           uint16_t maximum);
    int32_t GetBoolPref(uint32_t section, uint32_t key, int32_t defaultValue);

    // The setters answer whether the value was stored (a composite one: all its components).
    bool SetLongPref(uint32_t section, uint32_t key, int32_t value);
    bool SetIntPref(uint32_t section, uint32_t key, int value) {
        return SetLongPref(section, key, value);
    }
    bool SetCharPref(uint32_t section, uint32_t key, char value) {
        return SetLongPref(section, key, value);
    }
    bool SetSCharPref(uint32_t section, uint32_t key, signed char value) {
        return SetLongPref(section, key, value);
    }
    bool SetShortPref(uint32_t section, uint32_t key, int16_t value) {
        return SetLongPref(section, key, value);
    }
    bool SetULongPref(uint32_t section, uint32_t key, uint32_t value);
    bool SetUCharPref(uint32_t section, uint32_t key, unsigned char value) {
        return SetULongPref(section, key, value);
    }
    bool SetUShortPref(uint32_t section, uint32_t key, uint16_t value) {
        return SetULongPref(section, key, value);
    }

    XString GetStringPref(uint32_t section, uint32_t key, const XString &defaultValue);
    bool SetStringPref(uint32_t section, uint32_t key, const XString &value);
    XString GetStringPref(uint32_t section, const XString &key, const XString &defaultValue);
    bool SetStringPref(uint32_t section, const XString &key, const XString &value);

    XSize GetSizePref(uint32_t section, uint32_t key, const XSize &defaultValue);
    bool SetSizePref(uint32_t section, uint32_t key, const XSize &value);
    XPoint GetPointPref(uint32_t section, uint32_t key, const XPoint &defaultValue);
    bool SetPointPref(uint32_t section, uint32_t key, const XPoint &value);
    XRect GetRectPref(uint32_t section, uint32_t key, const XRect &defaultValue);
    bool SetRectPref(uint32_t section, uint32_t key, const XRect &value);
    // Red, green and blue, each stored as a number under the key followed by " Red", " Green"
    // and " Blue"; a stored value keeps its low 8 bits.
    XRGBColor GetColorPref(uint32_t section, uint32_t key, const XRGBColor &defaultValue);
    bool SetColorPref(uint32_t section, uint32_t key, const XRGBColor &value);

    // Blobs. WriteBlob stores the bytes in the key's side file (named afresh when the key names
    // none, or one outside the blob folder), then the length under key text + "Size"; a blob
    // above kMaxBlobBytes is not stored. It answers whether both were stored; a side file that
    // could not be written leaves the old one and the old length. ReadBlob fills the buffer
    // from the side file: 1 when all `length` bytes were read, 0 otherwise (the buffer may then
    // hold part of the file). Both throw XRangeException when there is no current user (the
    // user store decides the folder); ReadBlob throws CFileException when no side-file name can
    // be made, which WriteBlob reports as a failed write.
    bool WriteBlob(uint32_t section, uint32_t key, const void *bytes, uint32_t length);
    int32_t ReadBlob(uint32_t section, uint32_t key, void *buffer, uint32_t length);
    // The handle's bytes as a blob.
    bool SetDataPref(uint32_t section, uint32_t key, const XMemHandle &data);
    // A new handle of the stored length, zero-filled and then filled from the side file as far
    // as it goes; an empty handle when the stored length is negative or above kMaxBlobBytes.
    XMemHandle GetDataPref(uint32_t section, uint32_t key);

    // The names of the values in a section (mode-1 layout whatever the mode; the application's
    // INI file without a registry key name).
    std::vector<XString> EnumPrefValues(const char *section);

    // Why the store's last failed write failed (empty when none has); kept until the next one.
    const std::string &GetLastWriteError() const { return writeError_; }

private:
    // One integer of a composite value: the suffix of its key text and the component.
    struct Component {
        const char *suffix;
        int32_t *field;
    };
    // Reads each component under the key text + suffix, in order, the component's value as the
    // default; writes each component the same way.
    void ReadComponents(uint32_t section, uint32_t key, std::span<const Component> parts);
    bool WriteComponents(uint32_t section, uint32_t key, std::span<const Component> parts);
    // The components of each composite value, in the order they are read and written; a colour
    // as its red, green and blue.
    static std::array<Component, 2> PartsOf(XSize &value);
    static std::array<Component, 2> PartsOf(XPoint &value);
    static std::array<Component, 4> PartsOf(XRect &value);
    static std::array<Component, 3> PartsOf(std::array<int32_t, 3> &rgb);
    // A composite value read with `value` as its default, or written.
    template <class V> V ReadComposite(uint32_t section, uint32_t key, V value) {
        ReadComponents(section, key, PartsOf(value));
        return value;
    }
    template <class V> bool WriteComposite(uint32_t section, uint32_t key, V value) {
        return WriteComponents(section, key, PartsOf(value));
    }

    // The machine store and key path of a section for the registry layout under `root`; why
    // it could not be opened goes to `error` when one is given.
    // it could not be opened goes to `error` when one is given. A missing key is made, unless
    // it is `reading` while the keys are held (HoldKeysOnRead).
    std::optional<XRegKey> OpenKey(uint32_t root, const char *section, std::string *error = nullptr,
                                   bool reading = false) const;
    // Keeps and reports why a write failed; answers false.
    bool WriteFailed(const std::string &why);
    // The root the registry layout of the raw operations uses: HKEY_CURRENT_USER in mode 0.
    uint32_t ProfileRoot() const;

    uint32_t rootKey_ = HKEY_LOCAL_MACHINE;
    XString path_;
    int32_t mode_ = kRegistry;
    int32_t changed_ = 0;
    int32_t loaded_ = 0;
    std::string writeError_;
};

// The application's store: the machine store under HKEY_LOCAL_MACHINE (mode 1).
XPrefs &GetAppPrefs();
// Gives back a store taken for an accessor; stores are deleted by their owners, so this does
// nothing.
void ReleasePrefs(XPrefs *prefs);
