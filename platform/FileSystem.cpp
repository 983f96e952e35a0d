/*
 * Turns path texts with either separator and any letter case into native paths, then inspects,
 * makes, lists, moves and removes entries through them. ResolvePath is the step most operations
 * start with: it walks the text by components and searches a folder only for a name that is not
 * there as spelt. Name lookup and the order of listings share FoldCase, so both treat case alike.
 * Paths are resolved afresh at each call, and the only state kept between calls is the counter
 * behind CreateTempFile.
 */
#include "platform/FileSystem.h"

#include "platform/System.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Folds only A to Z and ignores the locale, so the bytes of a UTF-8 letter outside ASCII pass
// through unchanged and must match exactly.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// lstat looks at the entry itself, so a link whose target is gone still counts as present.
bool EntryPresent(const fs::path &path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The spelling on disk of `name` inside `folder`, found without regard to case; the smallest
// in byte order when several match, so the choice does not depend on the listing's order.
bool FindSpelling(const fs::path &folder, const std::string &name, std::string &spelling) {
    std::error_code ec;
    // An empty folder means the first component of a relative path, which lives in the working
    // folder; an iterator on an empty path would fail.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) {
        return false;
    }
    bool found = false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        std::string candidate = it->path().filename().string();
        // With "a.TXT" and "A.txt" on disk, a search for "a.txt" matches both and keeps "A.txt",
        // since 'A' (65) sorts before 'a' (97).
        if (NamesMatch(candidate, name) && (!found || candidate < spelling)) {
            spelling = std::move(candidate);
            found = true;
        }
    }
    return found;
}

} // namespace

bool NamesMatch(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

fs::path ResolvePath(std::string_view text) {
    fs::path result;
    size_t pos = 0;
    if (!text.empty() && IsPathSeparator(text.front())) {
        result = "/";
    }
    bool lookUp = true;
    while (pos < text.size()) {
        while (pos < text.size() && IsPathSeparator(text[pos])) {
            ++pos;
        }
        size_t end = pos;
        while (end < text.size() && !IsPathSeparator(text[end])) {
            ++end;
        }
        if (end == pos) {
            break;
        }
        std::string name(text.substr(pos, end - pos));
        pos = end;
        // With /Data/X.ORB on disk, "\data\x.orb" starts as "/", finds no "data" and takes "Data",
        // then finds no "x.orb" there and takes "X.ORB". A name present exactly as given skips the
        // search, even when another spelling stands beside it.
        if (lookUp && name != "." && name != ".." && !EntryPresent(result / name)) {
            std::string spelling;
            if (FindSpelling(result, name, spelling)) {
                name = std::move(spelling);
            } else {
                lookUp = false; // nothing below a missing component can exist
            }
        }
        // The name holds no separator, so this appends; a component starting with "/" would
        // replace the whole result.
        result /= name;
    }
    return result;
}

bool Exists(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    std::error_code ec;
    return fs::exists(ResolvePath(text), ec);
}

bool IsDirectory(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    std::error_code ec;
    return fs::is_directory(ResolvePath(text), ec);
}

bool IsSymbolicLink(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    std::error_code ec;
    return fs::is_symlink(ResolvePath(text), ec);
}

bool IsRegularFile(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    std::error_code ec;
    return fs::is_regular_file(ResolvePath(text), ec);
}

bool MakeDirectories(std::string_view text) {
    const fs::path path = ResolvePath(text);
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    // The return value is no use as the answer, since it is false when the folder already exists.
    // The check below decides instead.
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool MakeDirectory(std::string_view text, std::string *why) {
    const fs::path path = ResolvePath(text);
    if (path.empty()) {
        if (why != nullptr) {
            *why = "the folder has no name";
        }
        return false;
    }
    // A folder that already exists is a failure here (EEXIST), unlike in MakeDirectories.
    if (::mkdir(path.c_str(), 0777) != 0) {
        if (why != nullptr) {
            *why = std::strerror(errno);
        }
        return false;
    }
    return true;
}

bool RemoveDirectory(std::string_view text) {
    const fs::path path = ResolvePath(text);
    return !path.empty() && ::rmdir(path.c_str()) == 0;
}

bool RemoveFile(std::string_view text) {
    const fs::path path = ResolvePath(text);
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

namespace {

bool MoveEntryOnly(std::string_view from, std::string_view to) {
    const fs::path source = ResolvePath(from);
    fs::path target = ResolvePath(to);
    if (source.empty() || target.empty() || !EntryPresent(source)) {
        errno = ENOENT;
        return false;
    }
    // Keep the spelling asked for in the last name, so "a.ini" can become "a.INI".
    size_t nameStart = to.size();
    // For "dir\a.INI\" (10 characters) the trailing separator is dropped, so nameEnd is 9; the
    // second loop stops at 4, and the last name is the 5 characters "a.INI".
    while (nameStart > 0 && IsPathSeparator(to[nameStart - 1])) {
        --nameStart;
    }
    const size_t nameEnd = nameStart;
    while (nameStart > 0 && !IsPathSeparator(to[nameStart - 1])) {
        --nameStart;
    }
    const std::string_view lastName = to.substr(nameStart, nameEnd - nameStart);
    if (!lastName.empty() && lastName != "." && lastName != "..") {
        target = target.parent_path() / std::string(lastName);
    }
    // Another entry already there, under any case, is never replaced.
    if (EntryPresent(target) || ResolvePath(target.string()) != target) {
        // Device and inode together identify an entry. Moving "a.ini" to "a.INI" gets here because
        // the target resolves back to "a.ini"; both sides are then the same inode and the rename
        // goes on. A different entry ends in EEXIST.
        struct stat a {};
        struct stat b {};
        const fs::path existing = ResolvePath(target.string());
        if (::lstat(source.c_str(), &a) != 0 || ::lstat(existing.c_str(), &b) != 0 ||
            a.st_dev != b.st_dev || a.st_ino != b.st_ino) {
            errno = EEXIST;
            return false;
        }
    }
    return ::rename(source.c_str(), target.c_str()) == 0;
}

} // namespace

bool MoveEntry(std::string_view from, std::string_view to, std::string *why) {
    if (MoveEntryOnly(from, to)) {
        return true;
    }
    if (why != nullptr) {
        *why = std::strerror(errno);
    }
    return false;
}

int CreateEmptyFile(std::string_view text) {
    const fs::path path = ResolvePath(text);
    if (path.empty()) {
        return ENOENT;
    }
    // O_TRUNC discards the content of an existing file, which FileHandle::Open never does.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    ::close(fd);
    return 0;
}

bool ListDirectory(std::string_view folder, std::vector<DirectoryEntry> &entries) {
    entries.clear();
    const fs::path path = ResolvePath(folder);
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) {
        return false;
    }
    fs::directory_iterator it(path, ec);
    if (ec) {
        return false;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            return false;
        }
        DirectoryEntry entry;
        entry.name = it->path().filename().string();
        // Kept apart from ec, so an entry whose kind cannot be read is still listed, with its
        // flags false.
        std::error_code kindError;
        entry.isLink = it->is_symlink(kindError);
        entry.isDirectory = it->is_directory(kindError);
        entries.push_back(std::move(entry));
    }
    // Names equal but for case ("a" and "A") follow byte order, so the listing is always the
    // same.
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry &a, const DirectoryEntry &b) {
        const auto folded = [](char x, char y) { return FoldCase(x) < FoldCase(y); };
        if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                         folded)) {
            return true;
        }
        // Neither name being smaller when folded means they differ at most in case, and only then
        // do the bytes decide. "a" thus comes before "B", though 'B' is the smaller byte.
        if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                         folded)) {
            return false;
        }
        return a.name < b.name;
    });
    return true;
}

std::string CreateTempFile(std::string_view folder, std::string_view prefix) {
    // A process-wide counter that starts somewhere different in each process, so that two
    // programs making names in one folder seldom collide; O_EXCL settles the rest.
    static std::atomic<uint32_t> next{static_cast<uint32_t>(::getpid()) * 2654435761u};
    const fs::path dir = ResolvePath(folder);
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) {
        return {};
    }
    const std::string stem(prefix.substr(0, std::min<size_t>(prefix.size(), 3)));
    // 0x10000 steps take the low 16 bits through each value once if no other thread draws numbers
    // meanwhile. Prefix "save" with the value 0x1A2F gives "sav1A2F.TMP"; a name already taken
    // moves on to the next number.
    for (uint32_t tries = 0; tries < 0x10000; ++tries) {
        const uint32_t unique = next.fetch_add(1) & 0xFFFF; // 1 to 4 digits
        if (unique == 0) {
            continue;
        }
        char digits[8];
        std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(unique));
        std::string name = stem + digits + ".TMP";
        const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Another error, such as a missing permission, would not go away with a new number.
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

std::string TempFolder() {
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    // Appending an empty component adds the closing separator: "/tmp" becomes "/tmp/".
    return ((ec ? fs::path("/tmp") : folder) / "").string();
}

std::string ExecutablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

namespace {

// Compares whole components, so "/mnt/ab" is not under "/mnt/a" as a comparison of text prefixes
// would have it. A path counts as under itself.
bool IsUnder(const fs::path &path, const fs::path &folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) {
            continue; // a trailing separator
        }
        if (p == path.end() || *p != *f) {
            return false;
        }
    }
    return true;
}

} // namespace

fs::path MountPointOf(std::string_view text) {
    std::error_code ec;
    fs::path path = fs::absolute(ResolvePath(text), ec);
    if (ec) {
        return "/";
    }
    // Links in the existing part are followed, so the answer is the mount that holds the target,
    // not the one that holds the link.
    path = fs::weakly_canonical(path, ec);
    fs::path best = "/";
    for (const MountEntry &entry : ParseMounts(ReadSystemFile("/proc/self/mounts").value_or(""))) {
        const fs::path candidate = entry.mountPoint;
        // The deepest mount wins: for "/home/u/x", "/home" has two components against one for "/"
        // and replaces it. On a tie the earlier entry stays.
        if (IsUnder(path, candidate) && std::distance(candidate.begin(), candidate.end()) >
                                            std::distance(best.begin(), best.end())) {
            best = candidate;
        }
    }
    return best;
}

} // namespace platform
