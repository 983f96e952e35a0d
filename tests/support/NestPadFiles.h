#pragma once
// Writes NestPad's files into a folder that stands for the drive NestPad runs on: the swap file
// "NESTPAD.SWP" at its root and the program's tree below "NestPad". Used by the tests of the
// NestPad reader and of the kid tracker.

#include "tests/support/TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct NestPadKidRecord {
    std::string first;
    std::string last;
    int16_t number = 0;
};

class NestPadFiles {
public:
    explicit NestPadFiles(const TempDir &root) : root_(root) {}

    // The swap file: install folder text, folder-form flag, adult number and the signed-in child,
    // `length` bytes long (filler 0xCC where nothing is written). Returns its path.
    std::string WriteSwap(const std::string &install, uint8_t flag, int16_t adult,
                          const NestPadKidRecord &current, size_t length = 2300) const;
    // NestPad/NESTPAD.EXE, large (256001 bytes) or small (256000).
    void WriteProgram(bool large) const;
    // NestPad/<adult>/KIDNAMES.INF: the count, then the records.
    void WriteKidNames(const std::string &adultFolder, int16_t count,
                       const std::vector<NestPadKidRecord> &kids) const;
    // NestPad/<adult>/STUDENT.INF: 2142-byte records, then `extraBytes` of a partial record.
    void WriteStudents(const std::string &adultFolder, const std::vector<NestPadKidRecord> &kids,
                       size_t extraBytes = 0) const;

    // A running NestPad with two children, Carl (signed in) and Bo, of adult 1 ("AD1").
    void WriteTwoKids() const;

    static std::vector<uint8_t> Record(const NestPadKidRecord &kid);

private:
    const TempDir &root_;
};

} // namespace testsupport
