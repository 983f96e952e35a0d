#pragma once
// Writes Orb resource archives: the 92-byte header, the directory of 20-byte entries sorted by
// type and id, then the bytes of every resource in directory order.
//
// The game only reads archives; this writer exists for the project's own tools (orbtool, the
// sample data set) and for the tests, which need archives in both byte orders and with both
// forms of the magic. It writes what the reader accepts and nothing it refuses: the directory
// sits right after the header, every entry lies inside the file, keys are unique, and the order
// is the reader's (type as an unsigned number whose first character is the most significant
// byte, then the id as a signed number).

#include "framework/core/FourCharCode.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orb {

constexpr uint32_t kHeaderSize = 92;
constexpr uint32_t kEntrySize = 20;

struct WriteOptions {
    // Multi-byte fields of the header and directory in big-endian order (the flag at offset 4
    // is then 1); the resources' own bytes are written as given either way.
    bool bigEndian = false;
    // Writes the magic as space, 'B', 'R', 'O' (which says nothing about the byte order).
    bool reversedMagic = false;
    // Major version in the high byte, minor in the low byte.
    uint16_t version = 0x0100;
};

class OrbArchiveWriter {
public:
    // Adds one resource. A type and id already added throws std::invalid_argument: an archive
    // holds each resource once.
    void Add(uint32_t type, int32_t id, std::vector<uint8_t> bytes);
    void Add(uint32_t type, int32_t id, std::string_view bytes);
    size_t GetCount() const { return resources_.size(); }

    // The whole archive. Throws std::length_error when it would not fit the format's 32-bit
    // offsets.
    std::vector<uint8_t> Build(const WriteOptions &options = {}) const;
    // Builds the archive and replaces `path` with it in one step (a failure leaves any old file
    // as it was). Throws CFileException for a failed write.
    void Write(const std::string &path, const WriteOptions &options = {}) const;

private:
    struct Key {
        uint32_t type;
        int32_t id;
        bool operator<(const Key &other) const {
            return type != other.type ? type < other.type : id < other.id;
        }
    };
    std::map<Key, std::vector<uint8_t>> resources_;
};

// Reads a loose resource file's name "<id>.<TYPE>": the id in decimal (a leading '-' allowed),
// a full stop and the type. A three-character extension is the type followed by a space
// ("200001.PCX" is 'PCX '); a four-character one is the type as written ("7.IMG#" is 'IMG#').
// Letters keep their case. False for any other name; `name` is a file name, not a path.
bool ParseResourceFileName(std::string_view name, uint32_t &type, int32_t &id);

} // namespace orb
