/*
 * Works out folder paths afresh on every call, so a changed environment variable counts from the
 * next call on. A test root, guarded by a mutex, goes before the environment, and the home folder
 * is looked up only when an XDG variable gives no absolute path.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

std::mutex gMutex;
std::filesystem::path gTestRoot;

std::filesystem::path HomeFolder() {
    if (const char *home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    // Reached when HOME is unset or not absolute.
    if (const passwd *pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, else home + fallback.
std::filesystem::path XdgFolder(const char *variable, const char *fallback, const char *testName) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (!gTestRoot.empty()) {
            return gTestRoot / testName;
        }
    }
    if (const char *value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return value;
    }
    return HomeFolder() / fallback;
}

} // namespace

std::filesystem::path MakerConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config", "config") / kMakerFolderName;
}

std::filesystem::path AppDataFolder(const std::string &title) {
    // A leading slash would make the path operator drop the maker's folder, and system calls would
    // cut the path short at a NUL.
    const bool plain = !title.empty() && title != "." && title != ".." &&
                       title.find('/') == std::string::npos &&
                       title.find('\0') == std::string::npos;
    return XdgFolder("XDG_DATA_HOME", ".local/share", "data") / kMakerFolderName /
           (plain ? title : std::string("Untitled"));
}

void SetUserFoldersRootForTesting(const std::filesystem::path &root) {
    std::lock_guard<std::mutex> lock(gMutex);
    gTestRoot = root;
}

} // namespace platform
