#pragma once
// What the fuzz targets that build real files and folders share: a scratch folder on a memory
// file system where there is one (removed when the fuzzer exits), a check whose failure is a
// finding, whole-file writes, and the test that a folder, links followed, lies inside another.

#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzzsupport {

namespace fs = std::filesystem;

// The process's scratch folder, made on first use under a name starting with `prefix`.
inline const fs::path &ScratchFolder(const char *prefix) {
    struct Folder {
        explicit Folder(const char *name) {
            std::error_code ec;
            const fs::path base =
                fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
            std::string pattern = (base / (std::string(name) + "-XXXXXX")).string();
            path = fs::canonical(::mkdtemp(pattern.data()));
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
        fs::path path;
    };
    static const Folder folder(prefix);
    return folder.path;
}

inline void WriteFile(const fs::path &path, const uint8_t *data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

// Whether `folder` (trailing slashes or not) is `root` or lies below it, links followed.
inline bool Inside(const fs::path &root, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(folder, ec);
    if (ec) {
        return false;
    }
    const std::string rootText = root.string();
    const std::string text = real.string();
    return text == rootText || text.rfind(rootText + "/", 0) == 0;
}

} // namespace fuzzsupport
