#pragma once
// XKidTracker keeps the program's users: the children who play, each with a name and a folder,
// the guest, and which of them is the current user. One tracker exists while the program runs
// (CreateKidTracker at start-up, DeleteKidTracker at shutdown).
//
// The users come from one of two places. Normally they are the program's own children's
// folders: each child has a folder "Kid%05u" in the application's data folder with a kid INI
// file naming the child (KidFolders.h); the tracker finds them by scanning at start-up and
// makes a new folder when a user is added. When the game was started from a running NestPad
// (platform/NestPad.h, looked for in the folder the "NestPad Folder" setting names), the
// tracker takes NestPad's children, folders and signed-in child instead, and adds, renames
// and removes nobody.
//
// The current user decides where the current child's things are kept: the user preference store
// (GetUserPrefs points it at the child's INI file), the preference blobs and the saved works all
// go to the current user's folder.
//
// Users are listed sorted by name, bytes compared as unsigned values (so "Ann" < "Anna" <
// "Zoe" < "adam"), and positions in that order are how the rest of the program names them.
//
// Renames and removals never touch another child's things: a name that differs from another
// user's only in letter case is refused (the two children's files would be one file on a system
// that ignores case), a rename keeps the child's preference file with it and, for the current
// user, keeps the child current; a removal deletes only the child's own folder. Names are cut to
// the kid INI file's limit (20 characters, or 31 without the name limit) whenever they are
// stored, so a name reads back after a restart as it was used before.
//
// Main thread only.

#include "framework/core/XDirSpec.h"
#include "framework/core/XSortedList.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <memory>
#include <string>

class XPrefs;

// A user: the name and the folder.
struct SUser {
    XString name;
    XDirSpec folder;
};

// Users order by name alone (XString's byte order).
inline bool operator<(const SUser &a, const SUser &b) {
    return a.name.Compare(b.name) < 0;
}
inline bool operator==(const SUser &a, const SUser &b) {
    return a.name.Compare(b.name) == 0;
}

// The user list: users sorted by name.
class XUserList : public XSortedList<SUser> {
public:
    int CompareValues(const SUser &a, const SUser &b) const override {
        const int c = a.name.Compare(b.name);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // The user at a position; an empty user for a position outside 0 .. count - 1.
    const SUser &At(int32_t position) const {
        static const SUser none;
        ZRBNode *node = NodeAt(position);
        return node != nullptr ? ValueOf(node) : none;
    }
};

class XKidTracker {
public:
    // String-table ids of the tracker's settings, all in the application store's "General".
    static constexpr uint32_t kGeneralSection = 30015;
    static constexpr uint32_t kNestPadKey = 30014;         // "Nest Pad"
    static constexpr uint32_t kCurrentUserKey = 30016;     // "Current User"
    static constexpr uint32_t kGuestName = 30017;          // "Guest"
    static constexpr uint32_t kCanAddUsersKey = 30018;     // "Can Add Users"
    static constexpr uint32_t kAdultEnabledAddKey = 30021; // "Adult enabled add users"
    // Where NestPad's swap file is looked for: a folder in the application store's "Special";
    // none (NestPad never used) by default.
    static constexpr uint32_t kSpecialSection = 30013;   // "Special"
    static constexpr uint32_t kNestPadFolderKey = 30040; // "NestPad Folder"

    // Settles NestPad and the current user's name from the settings; the list stays empty
    // until LoadUserList (CreateKidTracker does both).
    XKidTracker();
    virtual ~XKidTracker();
    XKidTracker(const XKidTracker &) = delete;
    XKidTracker &operator=(const XKidTracker &) = delete;

    // Fills the list from NestPad, or from the children's folders (emptied first).
    void LoadUserList(int32_t nameLimit);

    virtual int32_t HasCurrentUser() const { return hasCurrentUser_; }
    virtual XString GetUserName(int32_t position) const;
    virtual void SetCurrentUser(const XString &name);
    // The user's position, or -1 for a blank name, a name that differs from a user's only in
    // letter case, or a new user whose folder could not be made.
    virtual int32_t AddUser(const XString &name);
    virtual int32_t IsNameFree(const XString &name) const;
    // Deletes the user's folder and takes the user off the list; NestPad's list and positions
    // outside the list change nothing. A folder that will not go throws CFileException and
    // leaves the user listed (and current), with its kid INI file, so it is found again.
    virtual void RemoveUser(int32_t position);
    // The user's new position, or -1 when the rename was refused (NestPad's list, a position
    // outside the list, a blank name, another user's name, or a preference or kid INI file that
    // could not be renamed or written).
    virtual int32_t RenameUser(int32_t position, const XString &newName);
    // Why the last AddUser or RenameUser that could not write the child's files failed (the
    // folder or file and the system's reason); empty when no write failed.
    const XString &GetLastFailure() const { return lastFailure_; }
    virtual int32_t IsValidName(const XString &name) const;

    XString GetCurrentUserName() const { return currentUserName_; }
    XString GetGuestName() const { return guestName_; }
    int32_t GetUserCount() const { return users_.GetCount(); }
    XDirSpec GetUserFolder(int32_t position) const;
    const XUserList &GetUserList() const { return users_; }
    int32_t UsesNestPad() const { return usesNestPad_; }
    int32_t OwnsUserList() const { return usesNestPad_ == 0 ? 1 : 0; }
    // The current user's folder; the system's temporary folder when no user has that name.
    XDirSpec GetCurrentUserFolder() const;

    // The allow-add flag: computed at construction, overwritten by the adult options.
    int32_t allowAdd_ = 0;

private:
    friend void CreateKidTracker(int32_t nameLimit);

    // The name as it is stored: trimmed, and cut to the kid INI file's limit.
    XString StoredName(const XString &name) const;
    // The position of the user whose name equals `name` exactly, or -1.
    int32_t FindUser(const XString &name) const;

    std::string nestPadPath_;
    XUserList users_;
    XString currentUserName_;
    XString guestName_;
    XString lastFailure_;
    int32_t hasCurrentUser_ = 0;
    int32_t usesNestPad_ = 0;
};

// Makes the program's tracker, loads its users and settles the current user; `nameLimit` set
// cuts names to 20 characters and lets NestPad be used.
void CreateKidTracker(int32_t nameLimit);
void DeleteKidTracker();
// The program's tracker; null before CreateKidTracker and after DeleteKidTracker.
XKidTracker *GetKidTracker();
// The program-wide name-limit flag.
int32_t GetKidNameLimit();
// The name without the white space around it, the form in which the tracker stores names.
XString TrimmedUserName(const XString &name);
// The longest name a kid INI file keeps: 20 with the name limit, else 31.
uint32_t KidNameLimitChars(int32_t nameLimit);

// The current user's store, pointed at the current user's INI file; re-pointed only when the
// current user's file changes. Throws XRangeException when there is no current user.
XPrefs &GetUserPrefs();
// A new INI store for a user's file in the given folder; the caller owns it.
std::unique_ptr<XPrefs> MakeUserPrefs(const XString &name, const XDirSpec &folder);
