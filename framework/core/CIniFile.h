#pragma once
// CIniFile wraps one private-profile file, read and written by string-table ids; CKidIni is the
// kid INI file ("TOVNKID.INI") in every child's folder, whose [UserInfo] Name names the child.
//
// A child's folder counts as a child's because it holds a kid INI file, so this small file is
// what the children's folder scan (KidFolders.h) looks for.
//
// The flags follow a load, change, write discipline, and nothing is written behind
// the caller's back: a CKidIni whose name was changed and never written is not written when it
// is destroyed either. Callers write with Write before they let the object go.

#include "framework/core/XString.h"

#include <cstdint>

class CIniFile {
public:
    CIniFile() = default;
    virtual ~CIniFile();
    CIniFile(const CIniFile &) = delete;
    CIniFile &operator=(const CIniFile &) = delete;

    // The file's path ("kid.ini" until set).
    void SetFileName(const XString &path) { fileName_ = path; }
    const XString &GetFileName() const { return fileName_; }

    // The value under the texts of two string-table ids, cut to 255 characters; the default when
    // the file or the key is missing, or when either id has no text.
    XString ReadString(uint32_t section, uint32_t key, const XString &defaultValue) const;
    // Writes the value, making the file and the section when missing. 1 on success; 0 when the
    // file could not be written or either id has no text (nothing is written then), with the
    // cause in GetLastError.
    int32_t WriteString(uint32_t section, uint32_t key, const XString &value);
    // Why the last write failed, naming the file and the system's reason ("Cannot write <path>:
    // Permission denied"); empty after a write that succeeded.
    const XString &GetLastError() const { return error_; }

    // Read sets the loaded flag and clears the changed flag; Write clears the changed flag. Both
    // answer whether the file was read or written.
    virtual bool Read();
    virtual bool Write();
    void EnsureLoaded();
    void SetDirty() { changed_ = 1; }
    bool IsDirty() const { return changed_ != 0; }

private:
    XString fileName_ = "kid.ini";
    XString error_;
    int32_t loaded_ = 0;
    int32_t changed_ = 0;
};

class CKidIni : public CIniFile {
public:
    CKidIni() = default;

    // Reads [UserInfo] Name (empty when missing).
    bool Read() override;
    // Writes the name as [UserInfo] Name; false, with the cause in GetLastError, when it could
    // not be written.
    bool Write() override;

    void SetName(const XString &name);
    // The name, read from the file first when it was not read yet.
    XString GetName();

private:
    XString name_ = "Guest";
};
