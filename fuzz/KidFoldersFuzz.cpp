// Builds a children's data folder from the input (folders at any depth, kid INI files with
// damaged or hostile contents, dot folders, links that lead out of the data folder or round in
// a circle) and runs the children's folder scan over it, both passes. Besides not crashing or
// hanging: every child found lies inside the data folder once links are followed, no name is
// longer than the limit allows, and a kid INI file read back gives the name that was written.
//
// Byte 0 is the name limit. Then records: a kind byte, a length byte and that many bytes.
// Kinds (kind % 8): 0 a folder, entered; 1 back up one folder; 2 a kid INI file with the bytes;
// 3 a kid INI file written through CKidIni with the bytes as the name; 4 a link to a folder
// outside the data folder (which holds a kid INI file of its own); 5 a link to the data folder;
// 6 a dot folder, entered; 7 a file of another name.

#include "framework/core/CIniFile.h"
#include "framework/core/KidFolders.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XKidTracker.h"
#include "fuzz/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using namespace fuzzsupport;

const fs::path &Base() {
    return fuzzsupport::ScratchFolder("harrow-kids");
}

// A file or folder name from the bytes: no separators, no zero bytes, never "." or "..".
std::string Name(const uint8_t *bytes, size_t length) {
    std::string name;
    for (size_t i = 0; i < length && i < 24; ++i) {
        const char c = static_cast<char>(bytes[i]);
        name += c == '/' || c == '\0' ? '_' : c;
    }
    if (name.empty() || name == "." || name == "..") {
        name = "k" + name;
    }
    return name;
}

XString Text(const fs::path &path) {
    return XString(path.string().c_str());
}

// A name that an INI value keeps as it stands: printable, without blanks at either end.
bool PlainName(const std::string &name) {
    if (name.empty() || name.size() > 255 || name.front() == ' ' || name.back() == ' ') {
        return false;
    }
    for (const char c : name) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) {
        return 0;
    }
    static const XString iniName = LoadXString(30012);
    const int32_t nameLimit = data[0] % 4;
    const fs::path root = Base() / "data";
    const fs::path outside = Base() / "outside";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    if (!fs::exists(outside / iniName.CStr())) {
        fs::create_directories(outside, ec);
        const std::string ini = "[UserInfo]\r\nName=Outsider\r\n";
        WriteFile(outside / iniName.CStr(), reinterpret_cast<const uint8_t *>(ini.data()),
                  ini.size());
    }

    fs::path here = root;
    int depth = 0;
    for (size_t at = 1; at + 2 <= size;) {
        const int kind = data[at] % 8;
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t *bytes = data + at + 2;
        at += 2 + length;
        switch (kind) {
        case 0:
        case 6: {
            const std::string name = (kind == 6 ? "." : "") + Name(bytes, length);
            fs::create_directory(here / name, ec);
            if (fs::is_directory(here / name, ec) && !fs::is_symlink(here / name, ec) &&
                depth < 40) {
                here /= name;
                ++depth;
            }
            break;
        }
        case 1:
            if (depth > 0) {
                here = here.parent_path();
                --depth;
            }
            break;
        case 2:
            WriteFile(here / iniName.CStr(), bytes, length);
            break;
        case 3: {
            const std::string name(reinterpret_cast<const char *>(bytes), length);
            CKidIni written;
            written.SetFileName(Text(here / iniName.CStr()));
            written.SetName(XString(name.data(), static_cast<uint32_t>(name.size())));
            if (written.Write() && PlainName(name)) {
                CKidIni read;
                read.SetFileName(Text(here / iniName.CStr()));
                read.Read();
                Check(read.GetName() == XString(name.c_str()));
            }
            break;
        }
        case 4:
            fs::create_directory_symlink(outside, here / Name(bytes, length), ec);
            break;
        case 5:
            fs::create_directory_symlink(root, here / Name(bytes, length), ec);
            break;
        default:
            WriteFile(here / Name(bytes, length), bytes, length);
            break;
        }
    }

    // A damaged file still names the child with at most 255 characters.
    CKidIni last;
    last.SetFileName(Text(here / iniName.CStr()));
    last.Read();
    Check(last.GetName().GetLength() <= 255);

    for (int32_t guestPass = 0; guestPass < 2; ++guestPass) {
        XUserList list;
        ScanForKids(list, XDirSpec(Text(root)), nameLimit, guestPass);
        Check(guestPass == 0 || list.GetCount() <= 1);
        ZRBNode *position = list.First();
        while (const SUser *user = list.NextValue(position)) {
            Check(Inside(root, user->folder.GetPath().CStr()));
            Check(guestPass != 0 || user->name.GetLength() <= KidNameLimitChars(nameLimit));
        }
    }
    return 0;
}
