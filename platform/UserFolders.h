#pragma once
// Where the program keeps what it writes. The program's own folder is read-only, so settings
// (the machine store) and children's folders live in the user's XDG folders:
//
//   settings (the registry stand-in):  $XDG_CONFIG_HOME/Tovane/   (default ~/.config/Tovane/)
//   children's folders, blobs, works:  $XDG_DATA_HOME/Tovane/<title>/
//                                                         (default ~/.local/share/Tovane/<title>/)
//
// Nothing here creates a folder; callers make what they write into.

#include <filesystem>
#include <string>

namespace platform {

// The maker's name, the folder under both roots.
inline constexpr const char *kMakerFolderName = "Tovane";

// $XDG_CONFIG_HOME/Tovane (a relative or empty $XDG_CONFIG_HOME is ignored, as the XDG rules say).
std::filesystem::path MakerConfigFolder();

// $XDG_DATA_HOME/Tovane/<title>. A title that is not a plain folder name ("", ".", "..", or one
// holding a slash) is replaced by "Untitled", so a title can never point outside the maker's
// folder.
std::filesystem::path AppDataFolder(const std::string &title);

// Test hook: while set, the config root is `root`/config and the data root `root`/data instead
// of the XDG folders. An empty path restores the XDG folders.
void SetUserFoldersRootForTesting(const std::filesystem::path &root);

} // namespace platform
