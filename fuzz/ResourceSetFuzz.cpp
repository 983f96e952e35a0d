// Feeds damaged and hostile resource sets ('IMG#', 'IMA#', 'WAV#') to the set reader, from an
// archive in either byte order (a big-endian archive's sets come with their tables swapped).
// Besides not crashing: a set is refused exactly when its member table reaches outside it, and
// every member read through the set (by its type and id, by its index, and through the fetcher
// chain while the set is open) is the same bytes as the set at the member's offset, read here
// directly (with a swapped set's table in this machine's order), also after the set data was
// dropped and loaded again.
//
// Byte 0 steers: bits 0-1 pick the set type, bit 2 the archive's byte order, bit 3 whether the
// rest is the set as it stands or members that a valid table is built for (then a byte to damage
// and its new value end the input). Members: an id byte, a length byte and that many bytes.

#include "framework/core/FourCharCode.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XResource.h"
#include "framework/media/XResourceSet.h"
#include "platform/Exceptions.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryArchive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using fuzzsupport::Check;
using fuzzsupport::ReadInt;

constexpr int32_t kSetId = 7;

struct Entry {
    int32_t id;
    int32_t size;
    int32_t offset;
};

void WriteInt(std::vector<uint8_t> &bytes, int32_t value, bool bigEndian) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(bigEndian ? v >> (8 * (3 - i)) : v >> (8 * i)));
    }
}

// The member table read here on its own; false when it reaches outside the set.
bool ReadTable(const std::vector<uint8_t> &set, bool bigEndian, std::vector<Entry> &entries) {
    if (set.size() < 4) {
        return false;
    }
    const int32_t count = ReadInt(set, 0, bigEndian);
    if (count < 0 || 4 + 12 * int64_t{count} > static_cast<int64_t>(set.size())) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = 4 + 12 * static_cast<size_t>(i);
        const Entry entry{ReadInt(set, at, bigEndian), ReadInt(set, at + 4, bigEndian),
                          ReadInt(set, at + 8, bigEndian)};
        if (entry.size < 0 || entry.offset < 0 ||
            int64_t{entry.offset} + entry.size > static_cast<int64_t>(set.size())) {
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}

// A valid set of the members in the input, in the given order.
std::vector<uint8_t> BuildSet(const uint8_t *data, size_t size, bool bigEndian) {
    std::vector<Entry> entries;
    std::vector<uint8_t> bodies;
    size_t at = 0;
    while (at + 2 <= size && entries.size() < 16) {
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        entries.push_back({static_cast<int8_t>(data[at]), static_cast<int32_t>(length),
                           static_cast<int32_t>(bodies.size())});
        bodies.insert(bodies.end(), data + at + 2, data + at + 2 + length);
        at += 2 + length;
    }
    std::vector<uint8_t> set;
    const auto tableEnd = static_cast<int32_t>(4 + 12 * entries.size());
    WriteInt(set, static_cast<int32_t>(entries.size()), bigEndian);
    for (const Entry &entry : entries) {
        WriteInt(set, entry.id, bigEndian);
        WriteInt(set, entry.size, bigEndian);
        WriteInt(set, tableEnd + entry.offset, bigEndian);
    }
    set.insert(set.end(), bodies.begin(), bodies.end());
    return set;
}

bool SameBytes(const void *a, const std::vector<uint8_t> &set, const Entry &entry) {
    return entry.size == 0 || std::memcmp(a, set.data() + entry.offset, entry.size) == 0;
}

void CheckMembers(XResourceSet &set, const std::vector<uint8_t> &bytes,
                  const std::vector<Entry> &entries) {
    const uint32_t memberType = set.GetMemberType();
    Check(set.GetMemberCount() == static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        const auto index = static_cast<int32_t>(i);
        Check(set.GetMemberId(index) == entry.id);
        Check(set.GetMemberSize(index) == entry.size);
        Check(SameBytes(set.GetMemberData(index), bytes, entry));
        // By type and id the first member with the id answers.
        const int32_t first = set.FindMember(memberType, entry.id);
        Check(first >= 0 && first <= index && entries[static_cast<size_t>(first)].id == entry.id);
        if (first != index) {
            continue;
        }
        Check(set.GetResourceSize(memberType, entry.id) == entry.size);
        std::vector<uint8_t> copy(static_cast<size_t>(entry.size));
        set.LoadResource(memberType, entry.id, copy.data());
        Check(SameBytes(copy.data(), bytes, entry));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static constexpr uint32_t kSetTypes[] = {kSpriteSetType, kImaSoundSetType, kWaveSoundSetType,
                                             kSpriteSetType};
    if (size < 1) {
        return 0;
    }
    const uint8_t steer = data[0];
    const uint32_t setType = kSetTypes[steer & 3];
    const bool bigEndian = (steer & 4) != 0;
    std::vector<uint8_t> bytes;
    if ((steer & 8) != 0) {
        bytes = BuildSet(data + 1, size - 1, bigEndian);
        if (size >= 4) {
            bytes[(data[size - 3] << 8 | data[size - 2]) % bytes.size()] = data[size - 1];
        }
    } else {
        bytes.assign(data + 1, data + size);
    }
    std::vector<Entry> entries;
    const bool valid = ReadTable(bytes, bigEndian, entries);
    // The set data as the reader holds it: a swapped set's count and table are converted to
    // this machine's order in place, and a damaged member that overlaps the table sees that.
    std::vector<uint8_t> loaded = bytes;
    if (valid && bigEndian) {
        std::vector<uint8_t> table;
        WriteInt(table, static_cast<int32_t>(entries.size()), false);
        for (const Entry &entry : entries) {
            WriteInt(table, entry.id, false);
            WriteInt(table, entry.size, false);
            WriteInt(table, entry.offset, false);
        }
        std::copy(table.begin(), table.end(), loaded.begin());
    }

    orb::OrbArchiveWriter writer;
    writer.Add(setType, kSetId, bytes);
    XOrbFetcher *archive = fuzzsupport::OpenMemoryArchive(writer.Build({bigEndian, false, 0x0100}));
    AddResourceFetcher(archive);

    XResourceSet *set = nullptr;
    try {
        set = new XResourceSet(setType, kSetId);
    } catch (const CResourceException &) {
    }
    Check((set != nullptr) == valid);
    if (set != nullptr) {
        Check(set->IsSwapped() == bigEndian);
        CheckMembers(*set, loaded, entries);
        {
            // Open, the set serves its members to everyone through the chain.
            ZSetOpener open(*set);
            for (const Entry &entry : entries) {
                XResource member(set->GetMemberType(), entry.id);
                XLocker lock(member);
                const Entry &first =
                    entries[static_cast<size_t>(set->FindMember(set->GetMemberType(), entry.id))];
                Check(member.GetSize() == first.size && SameBytes(member.GetData(), loaded, first));
            }
        }
        // Dropped and loaded again, the table is converted once more from the stored order.
        Check(set->FreeData() >= 0);
        set->LoadData();
        CheckMembers(*set, loaded, entries);
        set->Release();
    }
    ReleaseAllResourceFetchers();
    return 0;
}
