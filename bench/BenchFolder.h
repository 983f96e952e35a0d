#pragma once
// A folder of the run's own under the system's temporary folder, made on first use (mkdtemp) and
// removed with all it holds when the program ends, so that two runs side by side never write to
// the same names.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace bench {

class RunFolder {
public:
    // The path of `name` inside the run's folder.
    static std::string File(const std::string &name) { return (Instance().path_ / name).string(); }

    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

private:
    RunFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "harrow-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder under " + pattern);
        }
        path_ = pattern;
    }
    ~RunFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    static const RunFolder &Instance() {
        static const RunFolder folder;
        return folder;
    }

    std::filesystem::path path_;
};

} // namespace bench
