// Feeds random archives to the Orb archive reader. The first byte chooses how the rest becomes
// an archive: as it stands, behind either form of the magic, or as resources packed by the
// archive writer with one byte then damaged (so the reader meets nearly valid directories as
// well as noise). Every archive that opens is then read through: each entry's size, bytes and
// reference. A framework exception is a clean refusal; a crash, a read past the file, a leak,
// a hang or a giant allocation is a finding.

#include "framework/media/ResourceTypes.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XResource.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include "fuzz/MemoryArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Resources from the input: type (4 bytes), id (4), length (1), bytes; then one byte to damage
// and what to put there.
std::vector<uint8_t> PackedArchive(const uint8_t *data, size_t size, bool bigEndian) {
    orb::OrbArchiveWriter writer;
    size_t at = 0;
    while (at + 9 <= size && writer.GetCount() < 64) {
        uint32_t type = 0;
        uint32_t id = 0;
        for (int i = 0; i < 4; ++i) {
            type = type << 8 | data[at + i];
            id = id << 8 | data[at + 4 + i];
        }
        const size_t length = std::min<size_t>(data[at + 8], size - at - 9);
        try {
            writer.Add(type, static_cast<int32_t>(id),
                       std::vector<uint8_t>(data + at + 9, data + at + 9 + length));
        } catch (const std::invalid_argument &) {
        }
        at += 9 + length;
    }
    std::vector<uint8_t> archive = writer.Build({bigEndian, (size & 1) != 0, 0x0100});
    if (size >= 3) {
        archive[(data[size - 3] << 8 | data[size - 2]) % archive.size()] = data[size - 1];
    }
    return archive;
}

void ReadThrough(XOrbFetcher &fetcher) {
    for (int32_t i = 0; i < fetcher.GetEntryCount(); ++i) {
        const SOrbEntry entry = fetcher.GetEntryAt(i);
        if (!fetcher.HasResource(entry.type, entry.id)) {
            __builtin_trap(); // every listed entry must be found
        }
        std::vector<char> bytes(static_cast<size_t>(fetcher.GetResourceSize(entry.type, entry.id)));
        fetcher.LoadResource(entry.type, entry.id, bytes.data());
        XResource handle(fetcher.GetRef(entry.type, entry.id));
        XLocker lock(handle);
        if (handle.GetSize() != entry.size ||
            (entry.size > 0 && std::memcmp(handle.GetData(), bytes.data(), bytes.size()) != 0)) {
            __builtin_trap();
        }
    }
    fetcher.HasResource(kTextType, -1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t mode = data[0] & 3;
    std::vector<uint8_t> archive;
    if (mode == 0) {
        archive.assign(data + 1, data + size);
    } else if (mode == 3) {
        archive = PackedArchive(data + 1, size - 1, (data[0] & 4) != 0);
    } else {
        const char *magic = mode == 1 ? "ORB " : " BRO";
        archive.assign(magic, magic + 4);
        archive.insert(archive.end(), data + 1, data + size);
    }
    XOrbFetcher *fetcher = nullptr;
    try {
        fetcher = fuzzsupport::OpenMemoryArchive(archive);
        ReadThrough(*fetcher);
    } catch (const CException &) {
    }
    if (fetcher != nullptr) {
        fetcher->Release();
    }
    return 0;
}
