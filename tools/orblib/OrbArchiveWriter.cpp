/*
 * Collects resources in a map sorted by type and id and lays them out as one archive image in
 * memory. Build works out every size first, since the directory stands before the data and its
 * offsets must be known before any resource byte is written. The directory loop and the data loop
 * walk the same map, and the offsets are right only while both keep its order. Write passes the
 * finished image on in a single file write. ParseResourceFileName works apart from the class and
 * yields the type and id that Add takes.
 */
#include "tools/orblib/OrbArchiveWriter.h"

#include "tools/orblib/ByteOut.h"

#include "platform/WholeFile.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

namespace orb {

namespace {

class Bytes : public ByteOut {
public:
    using ByteOut::ByteOut;

    // A type code is stored as its characters in reading order, whatever the byte order.
    void Type(uint32_t type) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            U8(static_cast<uint8_t>(type >> shift));
        }
    }
    void Zeros(size_t count) { Fill(count, 0); }
};

} // namespace

void OrbArchiveWriter::Add(uint32_t type, int32_t id, std::vector<uint8_t> bytes) {
    // emplace leaves an entry already there alone, so after the throw the first resource is still
    // held under this key.
    if (!resources_.emplace(Key{type, id}, std::move(bytes)).second) {
        throw std::invalid_argument("the archive already holds '" + FourCharCodeToText(type) +
                                    "' " + std::to_string(id));
    }
}

void OrbArchiveWriter::Add(uint32_t type, int32_t id, std::string_view bytes) {
    Add(type, id, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> OrbArchiveWriter::Build(const WriteOptions &options) const {
    // Summed in 64 bits, so that the total cannot wrap round before it is checked below.
    const uint64_t directorySize = uint64_t{kEntrySize} * resources_.size();
    uint64_t total = kHeaderSize + directorySize;
    for (const auto &resource : resources_) {
        total += resource.second.size();
    }
    // Once this has passed, the casts to uint32_t below lose nothing.
    if (total > std::numeric_limits<uint32_t>::max() ||
        resources_.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("the archive would be larger than the format's 4 GB");
    }

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total));
    Bytes w(out, options.bigEndian);

    if (options.reversedMagic) {
        w.Type(MakeFourCharCode(" BRO"));
    } else {
        w.Type(MakeFourCharCode("ORB "));
    }
    // The order shows in the flag's second byte: 00 01 for big-endian, 00 00 for little-endian.
    w.U16(options.bigEndian ? 1 : 0);
    w.U16(0); // reserved
    w.U32(0); // reserved
    w.U16(options.version);
    w.U16(0); // unused
    w.U32(static_cast<uint32_t>(resources_.size()));
    w.U32(0); // reserved
    w.U32(kHeaderSize);
    // The fields above take 28 bytes, so this fills the header up to its fixed size.
    w.Zeros(kHeaderSize - 28);

    // Two resources of 10 and 5 bytes have a 40-byte directory, so their data starts at 92 + 40 =
    // 132 and at 142, and the archive ends at 147.
    uint32_t offset = static_cast<uint32_t>(kHeaderSize + directorySize);
    for (const auto &[key, bytes] : resources_) {
        w.Type(key.type);
        w.U32(static_cast<uint32_t>(key.id));
        w.U32(0); // reserved
        w.U32(static_cast<uint32_t>(bytes.size()));
        w.U32(offset);
        offset += static_cast<uint32_t>(bytes.size());
    }
    for (const auto &resource : resources_) {
        out.insert(out.end(), resource.second.begin(), resource.second.end());
    }
    return out;
}

void OrbArchiveWriter::Write(const std::string &path, const WriteOptions &options) const {
    const std::vector<uint8_t> bytes = Build(options);
    platform::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

bool ParseResourceFileName(std::string_view name, uint32_t &type, int32_t &id) {
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos || dot == 0) {
        return false;
    }
    const std::string_view digits = name.substr(0, dot);
    // "%XX" (two hexadecimal digits) in the type stands for a character a build file name cannot
    // hold: "7.IMG%23" is 'IMG#'.
    std::string extension;
    for (size_t i = dot + 1; i < name.size(); ++i) {
        if (name[i] != '%') {
            extension.push_back(name[i]);
            continue;
        }
        unsigned value = 0;
        const char *from = name.data() + i + 1;
        // Cut off at the end of the name, so a "%" with fewer than two characters after it fails
        // the test below.
        const char *to = name.data() + std::min(name.size(), i + 3);
        const auto [end, error] = std::from_chars(from, to, value, 16);
        if (error != std::errc() || end != from + 2) {
            return false;
        }
        extension.push_back(static_cast<char>(value));
        i += 2;
    }
    // Counted after decoding: "IMG%23" is six characters in the name but four here.
    if ((extension.size() != 3 && extension.size() != 4) ||
        extension.find('.') != std::string::npos) {
        return false;
    }
    // from_chars takes a leading '-' but no '+', spaces or other bases: exactly the decimal id.
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Refuses an id with anything after its digits and one beyond 32 bits. Leading zeros pass, so
    // "007.PCX" and "7.PCX" give the same key.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return false;
    }
    uint32_t code = 0;
    for (size_t i = 0; i < 4; ++i) {
        const char c = i < extension.size() ? extension[i] : ' ';
        code = code << 8 | static_cast<unsigned char>(c);
    }
    type = code;
    id = value;
    return true;
}

} // namespace orb
