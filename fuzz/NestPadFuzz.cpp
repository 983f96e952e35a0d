// Feeds damaged and hostile NestPad files to NestPad's readers: the swap file (its install
// folder text is a path the game follows), the kid list of either program size and the kid
// records. Besides not crashing, every child folder the readers answer (and make) must lie
// inside the NestPad folder, however the install folder text tries to climb out of it, and a
// kid list never comes back with other than the records asked for.
//
// Byte 0 steers: bit 0 makes NestPad the large program, bit 1 replaces the swap file's install
// folder with one of a few hostile texts (bits 3-5 pick it), bit 2 makes the adult number 1.
// Then two bytes give the swap file's length; the swap file follows, the kid list after it.

#include "fuzz/ScratchFolder.h"
#include "platform/Exceptions.h"
#include "platform/NestPad.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace fuzzsupport;

// The NestPad folder is "root" inside the scratch folder; nothing may appear beside it.
const fs::path &Base() {
    return fuzzsupport::ScratchFolder("harrow-nestpad");
}

constexpr const char *kInstallTexts[] = {
    "C:\\NESTPAD",       "C:\\NESTPAD\\..\\..\\..", "..",         "C:\\..\\outside",
    "/NESTPAD/../../..", "C:NESTPAD\\.\\.",         "\\\\srv\\x", "C:\\nestpad\\AD1\\..\\..\\..",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const uint8_t steer = data[0];
    const size_t swapLength = std::min<size_t>(data[1] | data[2] << 8, size - 3);
    std::vector<uint8_t> swap(data + 3, data + 3 + swapLength);
    const uint8_t *list = data + 3 + swapLength;
    const size_t listLength = size - 3 - swapLength;

    const fs::path root = Base() / "root";
    std::error_code ec;
    fs::remove_all(root, ec);
    const fs::path install = root / "NESTPAD";
    fs::create_directories(install / "AD1", ec);
    fs::create_directories(install / "ADULT", ec);
    if ((steer & 2) != 0) {
        swap.resize(std::max<size_t>(swap.size(), 128));
        std::memset(swap.data(), 0, 128);
        const char *text = kInstallTexts[(steer >> 3) & 7];
        std::memcpy(swap.data(), text, std::strlen(text));
    }
    if ((steer & 4) != 0 && swap.size() >= 172) {
        swap[170] = 1;
        swap[171] = 0;
    }
    if ((steer & 1) != 0) {
        // The large program is told by its size alone: a sparse file does.
        std::ofstream(install / "NESTPAD.EXE").close();
        fs::resize_file(install / "NESTPAD.EXE", 256001, ec);
    }
    WriteFile(root / "NESTPAD.SWP", swap.data(), swap.size());
    for (const char *adult : {"AD1", "ADULT"}) {
        for (const char *name : {"KIDNAMES.INF", "STUDENT.INF"}) {
            WriteFile(install / adult / name, list, listLength);
        }
    }

    std::string found;
    Check(platform::FindActiveNestPad(root, found));
    const std::string swapPath = found;
    try {
        std::string name;
        std::string folder;
        if (platform::ReadNestPadCurrentKid(swapPath, name, 32, folder, 256)) {
            Check(name.size() <= 31 && Inside(root, folder) && fs::is_directory(folder));
        } else {
            Check(name.empty() && folder.empty());
        }
    } catch (const CFileException &) {
    }
    try {
        platform::ReadNestPadKidCount(swapPath);
    } catch (const CFileException &) {
    }
    try {
        std::vector<platform::NestPadKid> kids;
        platform::ReadNestPadKidNames(swapPath, kids, 8);
        Check(kids.size() == 8);
        for (const platform::NestPadKid &kid : kids) {
            Check(kid.firstName.size() <= 15 && kid.lastName.size() <= 15);
            std::string folder;
            if (platform::GetNestPadKidFolder(swapPath, kid, folder)) {
                Check(!folder.empty() && folder.back() == '/' && Inside(root, folder));
            }
        }
    } catch (const CFileException &) {
    }
    // Nothing was made beside the NestPad folder.
    for (const fs::directory_entry &entry : fs::directory_iterator(Base())) {
        Check(entry.path().filename() == "root");
    }
    return 0;
}
