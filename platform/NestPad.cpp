/*
 * Locates a recently written swap file and follows it to the children's list and folders.
 * FindActiveNestPad supplies the path that the other calls take. Each of those opens the swap file
 * anew and has ReadTree turn its header into a Tree, whose list file, adult folder and prefix
 * steer the rest. Nothing is kept between calls, so each sees the file as it is at that moment. A
 * file that can't be opened throws from InputFile, while short data comes back as a failure
 * result.
 */
#include "platform/NestPad.h"

#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char *kSwapFileName = "NESTPAD.SWP";
constexpr size_t kInstallFolderBytes = 128;
constexpr size_t kFolderFormOffset = 138;
constexpr size_t kAdultNumberOffset = 170;
// The header is read in one piece that ends right after the two-byte adult number: 170 + 2 = 172
// bytes. The signed-in child lies far beyond it and is read separately.
constexpr size_t kHeaderBytes = kAdultNumberOffset + 2;
constexpr size_t kCurrentKidOffset = 2247;
constexpr size_t kStudentRecordBytes = 2142;
constexpr uintmax_t kLargeProgramBytes = 256000;
constexpr auto kFreshness = std::chrono::seconds(30);

// A file opened for reading; a failed open throws CFileException.
class InputFile {
public:
    explicit InputFile(const fs::path &path) : file_(std::fopen(path.c_str(), "rb"), &std::fclose) {
        if (!file_) {
            // Saved at once, since building the path text for the exception could change errno.
            const int err = errno;
            throw CFileException(CFileException::CauseFromErrno(err), path.string());
        }
    }

    // Reads exactly `n` bytes at `offset`; false when the file is shorter.
    bool ReadAt(uint64_t offset, void *out, size_t n) {
        return std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) == 0 &&
               std::fread(out, 1, n, file_.get()) == n;
    }
    // Reads the next `n` bytes; false when the file ends first.
    bool Read(void *out, size_t n) { return std::fread(out, 1, n, file_.get()) == n; }
    // Seeking past the end is no error for fseek, so a file that stops short shows up only at the
    // next Read.
    bool Skip(size_t n) { return std::fseek(file_.get(), static_cast<long>(n), SEEK_CUR) == 0; }
    // Measures by seeking to the end, then goes back to the start, so a Read that follows begins
    // with the first record. A length that can't be told counts as 0, which callers see as an
    // empty list.
    uint64_t Length() {
        std::fseek(file_.get(), 0, SEEK_END);
        const long n = std::ftell(file_.get());
        std::fseek(file_.get(), 0, SEEK_SET);
        return n < 0 ? 0 : static_cast<uint64_t>(n);
    }

private:
    std::unique_ptr<FILE, int (*)(FILE *)> file_;
};

int16_t ReadInt16(const uint8_t *p) {
    // Put together byte by byte, low byte first, so neither the host's byte order nor alignment
    // matters. The cast restores the sign: bytes FE FF give 65534, which becomes -2.
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

// A zero-terminated text in a field of `width` bytes, never read past the field.
std::string FieldText(const uint8_t *field, size_t width) {
    const void *zero = std::memchr(field, 0, width);
    const size_t n =
        zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t *>(zero) - field) : width;
    return std::string(reinterpret_cast<const char *>(field), n);
}

// What the swap file says about NestPad's tree.
struct Tree {
    bool valid = false;
    bool large = false;   // the large program: KIDNAMES.INF and JV folders
    fs::path adultFolder; // where the list file and the children's folders are
    fs::path listFile;
    std::string kidPrefix; // "JV" or "ST"
};

// The install folder text as a path below the NestPad folder: the drive letter and leading
// separators dropped, both kinds of slash taken as separators. Nothing when it would climb out.
std::optional<fs::path> InstallFolder(const fs::path &root, std::string text) {
    // For "C:\NESTPAD" this leaves "\NESTPAD", which splits into an empty part and "NESTPAD",
    // giving root/NESTPAD. An empty text gives the root itself.
    if (text.size() >= 2 && text[1] == ':') {
        text.erase(0, 2);
    }
    fs::path folder = root;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string part = text.substr(start, end - start);
        if (part == "..") {
            return std::nullopt;
        }
        // Parts are joined one at a time and hold no separator, so none is an absolute path, which
        // would replace the root when joined with /=.
        if (!part.empty() && part != ".") {
            folder /= part;
        }
        start = end + 1;
    }
    return ResolvePath(folder.string());
}

// The tree stays invalid until its last step, so callers must check `valid` before using its
// paths. For the large program and adult number 3, the list is AD3/KIDNAMES.INF and the children's
// folders start with JV.
Tree ReadTree(const std::string &swapPath, InputFile &swap) {
    Tree tree;
    uint8_t header[kHeaderBytes];
    if (!swap.ReadAt(0, header, sizeof header)) {
        return tree;
    }
    const std::optional<fs::path> install =
        InstallFolder(fs::path(swapPath).parent_path(), FieldText(header, kInstallFolderBytes));
    if (!install) {
        return tree;
    }
    std::error_code ec;
    const uintmax_t exeSize = fs::file_size(ResolvePath((*install / "NESTPAD.EXE").string()), ec);
    // On failure file_size returns the largest possible value, so without the test of `ec` a
    // missing program would count as large.
    tree.large = !ec && exeSize > kLargeProgramBytes;
    const bool numbered = tree.large || header[kFolderFormOffset] != 0;
    int16_t adult = ReadInt16(header + kAdultNumberOffset);
    if (adult == 0) {
        adult = 1;
    }
    tree.adultFolder =
        ResolvePath((*install / (numbered ? "AD" + std::to_string(adult) : "ADULT")).string());
    tree.listFile =
        ResolvePath((tree.adultFolder / (tree.large ? "KIDNAMES.INF" : "STUDENT.INF")).string());
    tree.kidPrefix = tree.large ? "JV" : "ST";
    tree.valid = true;
    return tree;
}

Tree OpenTree(const std::string &swapPath) {
    InputFile swap(swapPath);
    return ReadTree(swapPath, swap);
}

// The child's folder, made when missing (one level: NestPad's adult folder must be there).
std::optional<fs::path> KidFolder(const Tree &tree, const NestPadKid &kid) {
    const fs::path folder =
        ResolvePath((tree.adultFolder / (tree.kidPrefix + std::to_string(kid.number))).string());
    // The error-code overloads are used so that a file system failure becomes an empty result
    // instead of an exception. For child number 7 the folder is JV7 or ST7 under the adult folder.
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        return folder;
    }
    if (fs::create_directory(folder, ec) && !ec) {
        return folder;
    }
    return std::nullopt;
}

} // namespace

// The caller must supply all 34 bytes, as the number takes bytes 32 and 33. Each name is searched
// in only 15 of its 16 bytes, so an unterminated field still gives at most 15 characters.
NestPadKid NestPadKid::FromRecord(const uint8_t *record) {
    NestPadKid kid;
    kid.firstName = FieldText(record, 15);
    kid.lastName = FieldText(record + 16, 15);
    kid.number = ReadInt16(record + 32);
    return kid;
}

std::string NestPadKid::DisplayName() const {
    return lastName.empty() ? firstName : firstName + " " + lastName;
}

bool FindActiveNestPad(const fs::path &folder, std::string &path, size_t size) {
    // Takes the file system's own clock, because last_write_time answers in that clock and the two
    // are compared directly.
    return FindActiveNestPad(folder, path, size, fs::file_time_type::clock::now());
}

bool FindActiveNestPad(const fs::path &folder, std::string &path, size_t size,
                       fs::file_time_type now) {
    path.clear();
    if (folder.empty()) {
        return false;
    }
    const fs::path swap = ResolvePath((folder / kSwapFileName).string());
    std::error_code ec;
    if (!fs::is_regular_file(swap, ec)) {
        return false;
    }
    // Opening the file tests that it can be read, because the calls that later take this path
    // throw when they can't open it.
    if (std::FILE *f = std::fopen(swap.c_str(), "rb")) {
        std::fclose(f);
    } else {
        return false;
    }
    const fs::file_time_type written = fs::last_write_time(swap, ec);
    // A file written exactly 30 seconds ago still counts as fresh, and so does one whose time lies
    // ahead of `now`.
    if (ec || written + kFreshness < now) {
        return false;
    }
    const std::string text = swap.string();
    // A size of 0 is ruled out first, since size - 1 would wrap round to a huge limit. With 256, a
    // path of 255 characters still fits.
    if (size == 0 || text.size() > size - 1) {
        return false;
    }
    path = text;
    return true;
}

bool ReadNestPadCurrentKid(const std::string &swapPath, std::string &name, size_t nameSize,
                           std::string &folder, size_t folderSize) {
    name.clear();
    folder.clear();
    // One open file serves both the header and the child's record. ReadAt seeks from the start
    // each time, so the order of the two reads doesn't matter.
    InputFile swap(swapPath);
    const Tree tree = ReadTree(swapPath, swap);
    uint8_t record[NestPadKid::kRecordBytes];
    if (!tree.valid || !swap.ReadAt(kCurrentKidOffset, record, sizeof record)) {
        return false;
    }
    const NestPadKid kid = NestPadKid::FromRecord(record);
    const std::optional<fs::path> kidFolder = KidFolder(tree, kid);
    if (!kidFolder || nameSize == 0 || kidFolder->string().size() > folderSize - 1) {
        return false;
    }
    // Both results are filled only after the last check, so a failure leaves them empty. The name
    // is cut to fit, but a folder that is too long is refused above, as a cut one would name
    // another place.
    name = kid.DisplayName().substr(0, nameSize - 1);
    folder = kidFolder->string();
    return true;
}

int32_t ReadNestPadKidCount(const std::string &swapPath) {
    const Tree tree = OpenTree(swapPath);
    if (tree.valid) {
        InputFile list(tree.listFile);
        if (!tree.large) {
            // The small program's list holds no count, so its length gives it: 7000 bytes make 3
            // whole records of 2142, and the remainder is ignored.
            const uint64_t count = list.Length() / kStudentRecordBytes;
            return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
        }
        uint8_t count[2];
        if (list.Read(count, sizeof count)) {
            return ReadInt16(count);
        }
    }
    DebugLog("Error reading number of kids in list\n");
    return -1;
}

bool ReadNestPadKidNames(const std::string &swapPath, std::vector<NestPadKid> &kids,
                         size_t capacity) {
    // Sized before anything can fail, so `kids` has `capacity` elements on every outcome, and
    // those not reached stay blank with number 0.
    kids.assign(capacity, NestPadKid{});
    const Tree tree = OpenTree(swapPath);
    if (!tree.valid) {
        DebugLog("Error reading number of kids in list\n");
        return false;
    }
    InputFile list(tree.listFile);
    uint64_t count = 0;
    if (tree.large) {
        uint8_t header[2];
        if (!list.Read(header, sizeof header)) {
            DebugLog("Error reading number of kids in list\n");
            return false;
        }
        // A negative count is taken as 0; converted to unsigned as it stands, it would become huge
        // and send the loop past the real records.
        count = static_cast<uint64_t>(std::max<int16_t>(ReadInt16(header), 0));
    } else {
        count = list.Length() / kStudentRecordBytes;
    }
    for (size_t i = 0; i < capacity && i < count; ++i) {
        uint8_t record[NestPadKid::kRecordBytes];
        // Large-program records follow one another directly. In the small program each takes 2142
        // bytes, so after the 34 read here another 2108 are skipped to reach the next child.
        if (!list.Read(record, sizeof record) ||
            (!tree.large && !list.Skip(kStudentRecordBytes - NestPadKid::kRecordBytes))) {
            DebugLog("Error reading kid's names\n");
            return false;
        }
        kids[i] = NestPadKid::FromRecord(record);
    }
    return true;
}

bool GetNestPadKidFolder(const std::string &swapPath, const NestPadKid &kid, std::string &folder,
                         size_t size) {
    folder.clear();
    const Tree tree = OpenTree(swapPath);
    const std::optional<fs::path> kidFolder = tree.valid ? KidFolder(tree, kid) : std::nullopt;
    if (!kidFolder) {
        return false;
    }
    // The slash is added before the size check, so it counts towards the limit.
    const std::string text = kidFolder->string() + "/";
    if (size == 0 || text.size() > size - 1) {
        return false;
    }
    folder = text;
    return true;
}

} // namespace platform
