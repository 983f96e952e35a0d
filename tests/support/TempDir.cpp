/*
 * Makes a uniquely named folder, builds paths and writes files inside it, and removes the whole
 * tree at the end; free functions read whole files back. The text forms go through the byte forms,
 * so no line ending is changed. Setup, writing and opening report failure by throwing, cleanup
 * does not.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "harrow-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder under " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which in a destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// A path starting with a slash would replace path_ instead of extending it.
std::string TempDir::File(const std::string &relative) const {
    return (path_ / relative).string();
}

std::string TempDir::Write(const std::string &relative, const std::vector<uint8_t> &bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file.string();
}

std::string TempDir::Write(const std::string &relative, const std::string &text) const {
    return Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // In blocks, not a character at a time: tests poll files still being written, which a
    // sanitized per-character read cannot keep up with.
    std::vector<uint8_t> bytes;
    char block[1 << 16];
    // A short last block fails the read but still has a count: 70000 bytes come as 65536 and 4464,
    // then a count of 0 ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.insert(bytes.end(), block, block + in.gcount());
    }
    return bytes;
}

std::string ReadFileText(const std::filesystem::path &path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace testsupport
