/*
 * Reads and writes profile values whose section and key names come from the program's string
 * table. The base class supplies the file access and the loaded and changed flags, while CKidIni
 * overrides Read and Write to move its one name between memory and file. Both overrides finish by
 * calling the base version, which updates the flags.
 */
#include "framework/core/CIniFile.h"

#include "framework/core/MProgramResources.h"
#include "platform/ProfileFile.h"

#include <string>

namespace {

constexpr uint32_t kUserInfoSection = 30010; // "UserInfo"
constexpr uint32_t kNameKey = 30011;         // "Name"
constexpr size_t kValueChars = 255;          // values are cut at 255 characters

} // namespace

CIniFile::~CIniFile() {
    // At destruction only the base's write runs, which writes nothing: a change that was never
    // written is dropped.
    if (changed_ != 0) {
        CIniFile::Write();
    }
}

XString CIniFile::ReadString(uint32_t section, uint32_t key, const XString &defaultValue) const {
    const char *sectionText = GetProgramResources().FindString(section);
    const char *keyText = GetProgramResources().FindString(key);
    // An id without text cannot address an entry, so the file is not even opened.
    if (sectionText == nullptr || keyText == nullptr) {
        return defaultValue;
    }
    const std::string value =
        platform::ProfileFile(fileName_.CStr())
            .GetString(sectionText, keyText, defaultValue.CStr(), kValueChars);
    return XString(value.data(), static_cast<uint32_t>(value.size()));
}

int32_t CIniFile::WriteString(uint32_t section, uint32_t key, const XString &value) {
    const char *sectionText = GetProgramResources().FindString(section);
    const char *keyText = GetProgramResources().FindString(key);
    if (sectionText == nullptr || keyText == nullptr) {
        // When both ids lack a text, the message gives the section's.
        error_ = XString("Cannot write ") + fileName_ +
                 ": the program's string table has no text " +
                 XString(std::to_string(sectionText == nullptr ? section : key).c_str());
        return 0;
    }
    platform::ProfileFile file(fileName_.CStr());
    if (!file.WriteString(sectionText, keyText,
                          std::string_view(value.CStr(), value.GetLength()))) {
        // The file's own reason is preferred; the general message stands in when it gives none.
        const std::string &why = file.GetLastError();
        error_ = why.empty() ? XString("Cannot write ") + fileName_
                             : XString(why.data(), static_cast<uint32_t>(why.size()));
        return 0;
    }
    error_ = XString();
    return 1;
}

bool CIniFile::Read() {
    loaded_ = 1;
    changed_ = 0;
    return true;
}

bool CIniFile::Write() {
    changed_ = 0;
    return true;
}

void CIniFile::EnsureLoaded() {
    if (loaded_ == 0) {
        // Read is virtual, so for a CKidIni this fetches the name as well. It sets the loaded
        // flag, so later calls do not read again.
        Read();
    }
}

bool CKidIni::Read() {
    // The empty default means that a missing entry replaces the initial "Guest" with an empty
    // name.
    name_ = ReadString(kUserInfoSection, kNameKey, XString());
    return CIniFile::Read();
}

bool CKidIni::Write() {
    const bool written = WriteString(kUserInfoSection, kNameKey, name_) != 0;
    CIniFile::Write();
    return written;
}

void CKidIni::SetName(const XString &name) {
    name_ = name;
    SetDirty();
}

XString CKidIni::GetName() {
    EnsureLoaded();
    return name_;
}
