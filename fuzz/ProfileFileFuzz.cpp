// Feeds arbitrary bytes to the readers of INI files and of the machine store: whatever a damaged
// or hostile file holds, reading it must neither crash nor hang.

#include "platform/MachineStore.h"
#include "platform/ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A folder for the fuzz input, on a memory file system where there is one (the readers, not
// the disk, are under test), removed when the fuzzer exits.
struct FuzzFolder {
    FuzzFolder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "harrow-fuzz-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

const std::filesystem::path &Folder() {
    static const FuzzFolder folder;
    return folder.path;
}

void WriteFile(const std::filesystem::path &path, const uint8_t *data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    platform::ProfileFile::ParseInt(text, 7);

    const std::filesystem::path ini = Folder() / "fuzz.ini";
    WriteFile(ini, data, size);
    const platform::ProfileFile file(ini);
    // Every call reads the file again, so only the first few names are looked up.
    const std::vector<std::string> sections = file.GetSectionNames();
    for (size_t s = 0; s < sections.size() && s < 3; ++s) {
        const std::vector<std::string> keys = file.GetKeyNames(sections[s]);
        for (size_t k = 0; k < keys.size() && k < 3; ++k) {
            file.GetString(sections[s], keys[k], "", 255);
            file.GetInt(sections[s], keys[k], 0);
        }
    }
    file.Find("UserInfo", "Name");

    const std::filesystem::path reg = Folder() / "fuzz.reg";
    WriteFile(reg, data, size);
    const platform::MachineStore store(reg);
    store.KeyExists("Software\\Tovane");
    const char *key = "Software\\Tovane\\Harrowmere\\General";
    const std::vector<std::string> names = store.GetValueNames(key);
    for (size_t i = 0; i < names.size() && i < 3; ++i) {
        store.GetDword(key, names[i]);
        store.GetString(key, names[i]);
    }
    return 0;
}
