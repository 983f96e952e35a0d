#pragma once
// Opens bytes as an Orb archive through the archive reader's own file path, over the process's
// in-memory file (see MemoryFile.h).

#include "framework/core/XFileSpec.h"
#include "framework/media/XOrbFetcher.h"
#include "fuzz/MemoryFile.h"

#include <cstdint>
#include <vector>

namespace fuzzsupport {

// A fetcher with its first reference; fails as MakeOrbFetcher does.
inline XOrbFetcher *OpenMemoryArchive(const std::vector<uint8_t> &archive) {
    static MemoryFile file("orbarchive");
    file.Set(archive.data(), archive.size());
    return MakeOrbFetcher(XFileSpec(XString(file.GetPath().c_str())));
}

} // namespace fuzzsupport
