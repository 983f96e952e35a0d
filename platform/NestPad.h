#pragma once
// The reader of NestPad's kid list. NestPad is the maker's child desktop program, a separate
// program with its own list of children; when the game is started from a running NestPad, the
// game takes NestPad's children and signed-in child instead of its own (see XKidTracker).
//
// NestPad writes its swap file "NESTPAD.SWP" while it runs. It is looked for in one folder that
// the caller names (the
// kid tracker takes it from a setting, empty by default), so NestPad is never found unless
// someone says where it lives. That folder plays the part of the drive's root: the install folder
// the swap file names (a Windows path such as "C:\NESTPAD") is taken relative to it, drive letter
// dropped, and a path that would climb out of it ("..") is refused. Names are found whatever
// their case.
//
// The files, all little-endian, text in zero-terminated fixed-width fields:
//   NESTPAD.SWP   0: install folder (128 bytes); 138: folder-form flag (1 byte);
//                 170: adult number (int16, 0 taken as 1); 2247: the signed-in child (a record)
//   kid record    0: first name (16 bytes); 16: last name (16 bytes); 32: kid number (int16)
//   KIDNAMES.INF  a count (int16), then that many kid records (the large NestPad program)
//   STUDENT.INF   2142-byte records, each starting with a kid record (the small program)
// NestPad is the large program when its "NESTPAD.EXE" is larger than 256000 bytes. The adult
// folder is "AD<n>" (large program, or small with the flag set) or "ADULT"; a child's folder in
// it is "JV<number>" (large) or "ST<number>" (small).
//
// The reader keeps no state and writes nothing but the children's folders it is asked for.
// A swap or list file that can't be opened throws CFileException; short or damaged files give
// the failure results below and never a read past a field.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct NestPadKid {
    static constexpr size_t kRecordBytes = 34;

    std::string firstName; // at most 15 characters
    std::string lastName;  // empty when the child has none
    int16_t number = 0;    // names the child's folder

    // The record in its 34 bytes.
    static NestPadKid FromRecord(const uint8_t *record);
    // The first name, then a blank and the last name when there is one.
    std::string DisplayName() const;
};

// True, with the swap file's path, when NESTPAD.SWP is in `folder` and was written no more than
// 30 seconds ago; never for an empty folder. A path that would not fit `size` - 1 characters counts
// as not found (a cut path would name another file). False with `path` empty otherwise.
bool FindActiveNestPad(const std::filesystem::path &folder, std::string &path, size_t size = 256);
// The same, with the time to measure freshness against (the file system's clock).
bool FindActiveNestPad(const std::filesystem::path &folder, std::string &path, size_t size,
                       std::filesystem::file_time_type now);

// The signed-in child: its display name cut to `nameSize` - 1 characters and its folder
// (without a trailing slash), made when missing. False with both empty when the swap file is
// too short, or the folder can't be had or would not fit `folderSize` - 1 characters.
bool ReadNestPadCurrentKid(const std::string &swapPath, std::string &name, size_t nameSize,
                           std::string &folder, size_t folderSize);

// The number of children in NestPad's list, or -1 when it can't be read (a short list file or
// swap file; "Error reading number of kids in list" goes to the debug log).
int32_t ReadNestPadKidCount(const std::string &swapPath);

// Fills `kids` with `capacity` records: NestPad's children in its order, then empty records.
// False on a short read ("Error reading kid's names" goes to the debug log), keeping the
// records read so far.
bool ReadNestPadKidNames(const std::string &swapPath, std::vector<NestPadKid> &kids,
                         size_t capacity);

// The child's folder in NestPad's tree, with a trailing slash, made when missing. False with
// `folder` empty when it can't be made or would not fit `size` - 1 characters.
bool GetNestPadKidFolder(const std::string &swapPath, const NestPadKid &kid, std::string &folder,
                         size_t size = 256);

} // namespace platform
