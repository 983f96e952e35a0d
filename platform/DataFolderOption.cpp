/*
 * Splits the command line into the data folder and the arguments left over, then picks the folder
 * in order: option, environment, fallback.
 */
#include "platform/DataFolderOption.h"

#include <cstdlib>
#include <string_view>

namespace platform {

std::string DataFolderOption::Folder(const std::string &fallback) const {
    // Tests the name, not `given`: a final "--data=" clears an earlier folder and falls through to
    // the environment.
    if (!named.empty()) {
        return named;
    }
    const char *env = std::getenv("HARROWMERE_DATA");
    return env != nullptr && *env != '\0' ? std::string(env) : fallback;
}

DataFolderOption ParseDataFolderOption(int argc, const char *const *argv) {
    constexpr std::string_view kOption = "--data";
    constexpr std::string_view kJoined = "--data=";
    DataFolderOption option;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Takes the next argument unexamined, even one that starts with dashes.
        if (argument == kOption && i + 1 < argc) {
            option.named = argv[++i];
            option.given = true;
        } else if (argument.starts_with(kJoined)) {
            option.named = argument.substr(kJoined.size());
            option.given = true;
        } else {
            option.rest.emplace_back(argument);
        }
    }
    return option;
}

} // namespace platform
