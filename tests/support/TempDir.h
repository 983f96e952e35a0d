#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object dies. TempDirTest is the same as a GoogleTest fixture.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &Path() const { return path_; }
    // The path of `relative` inside the folder, as a string.
    std::string File(const std::string &relative) const;

    // Writes a file inside the folder (parents made as needed); returns its path.
    std::string Write(const std::string &relative, const std::vector<uint8_t> &bytes) const;
    std::string Write(const std::string &relative, const std::string &text) const;

private:
    std::filesystem::path path_;
};

class TempDirTest : public ::testing::Test {
protected:
    TempDir tempDir_;
};

// Whole-file helpers for fixtures.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path &path);
std::string ReadFileText(const std::filesystem::path &path);

} // namespace testsupport
