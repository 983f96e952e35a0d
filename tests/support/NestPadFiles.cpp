/*
 * Builds byte-exact NestPad files for tests, each put together in a vector and written under the
 * root folder in one go. Kids take the same 34-byte form in all three data files, so a change to
 * Record changes the swap file, KIDNAMES.INF and STUDENT.INF together. Numbers are stored low byte
 * first.
 */
#include "tests/support/NestPadFiles.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

std::vector<uint8_t> NestPadFiles::Record(const NestPadKidRecord &kid) {
    std::vector<uint8_t> r(34, 0);
    // A name of 16 or more characters is cut to 16 and fills its field with no zero after it.
    std::memcpy(r.data(), kid.first.data(), std::min<size_t>(kid.first.size(), 16));
    std::memcpy(r.data() + 16, kid.last.data(), std::min<size_t>(kid.last.size(), 16));
    r[32] = static_cast<uint8_t>(kid.number);
    r[33] = static_cast<uint8_t>(static_cast<uint16_t>(kid.number) >> 8);
    return r;
}

std::string NestPadFiles::WriteSwap(const std::string &install, uint8_t flag, int16_t adult,
                                    const NestPadKidRecord &current, size_t length) const {
    std::vector<uint8_t> bytes(length, 0xCC);
    auto put = [&](size_t at, const std::vector<uint8_t> &data) {
        // Bytes past the end are dropped, so a short `length` gives a truncated file: at 2260,
        // only the first 13 bytes of the record at 2247 are written.
        for (size_t i = 0; i < data.size() && at + i < bytes.size(); ++i) {
            bytes[at + i] = data[i];
        }
    };
    std::vector<uint8_t> folder(128, 0);
    std::memcpy(folder.data(), install.data(), std::min<size_t>(install.size(), 128));
    put(0, folder);
    put(138, {flag});
    put(170, {static_cast<uint8_t>(adult), static_cast<uint8_t>(adult >> 8)});
    put(2247, Record(current));
    return root_.Write("NESTPAD.SWP", bytes);
}

void NestPadFiles::WriteProgram(bool large) const {
    // Both sizes hold only zeros; the one byte of length is the whole difference.
    root_.Write("NestPad/NESTPAD.EXE", std::vector<uint8_t>(large ? 256001 : 256000, 0));
}

void NestPadFiles::WriteKidNames(const std::string &adultFolder, int16_t count,
                                 const std::vector<NestPadKidRecord> &kids) const {
    // The count is written as given, not taken from `kids`, so the two may disagree.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
    for (const NestPadKidRecord &kid : kids) {
        const std::vector<uint8_t> r = Record(kid);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    root_.Write("NestPad/" + adultFolder + "/KIDNAMES.INF", bytes);
}

void NestPadFiles::WriteStudents(const std::string &adultFolder,
                                 const std::vector<NestPadKidRecord> &kids,
                                 size_t extraBytes) const {
    std::vector<uint8_t> bytes;
    for (const NestPadKidRecord &kid : kids) {
        std::vector<uint8_t> r = Record(kid);
        // Pads the 34 bytes with 2108 of 0xEE, which show up if read as data.
        r.resize(2142, 0xEE);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    bytes.resize(bytes.size() + extraBytes, 0xAB);
    root_.Write("NestPad/" + adultFolder + "/STUDENT.INF", bytes);
}

void NestPadFiles::WriteTwoKids() const {
    // Adult 1 and Carl's record here must match the folder "AD1" and its first record below.
    WriteSwap("C:\\NestPad", 0, 1, {"Carl", "", 12});
    WriteProgram(true);
    WriteKidNames("AD1", 2, {{"Carl", "", 12}, {"Bo", "", 5}});
}

} // namespace testsupport
