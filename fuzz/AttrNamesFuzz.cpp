// Feeds random bytes to Clue Central's name lists as an 'ATR ' resource. Every name read must
// have come from inside the resource; a crash, a read outside it (the sanitizer's finding) or a
// hang is a finding.

#include "activities/cluecentral/mystery/CCAttrNames.h"
#include "framework/media/ResourceChain.h"
#include "platform/DebugLog.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryArchive.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    // A damaged list is logged, which is not news here.
    static const bool quiet = [] {
        platform::SetDebugLogSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::vector<uint8_t> bytes(data, data + size);
    orb::OrbArchiveWriter writer;
    writer.Add(CCAttrNames::kResourceType, CCAttrNames::kAttributeNamesId, bytes);
    AddResourceFetcher(fuzzsupport::OpenMemoryArchive(writer.Build()));
    const std::vector<XString> names = CCAttrNames::LoadAttributeNames();
    // Each name costs at least its four-byte count.
    fuzzsupport::Check(names.size() * 4 <= size);
    size_t characters = 0;
    for (const XString &name : names) {
        characters += name.GetLength();
    }
    fuzzsupport::Check(characters <= size);
    ReleaseAllResourceFetchers();
    return 0;
}
