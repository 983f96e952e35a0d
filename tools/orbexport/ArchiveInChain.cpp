/*
 * Keeps one archive in the resource chain for as long as an object lives, so that lookups through
 * the chain can reach its resources meanwhile.
 */
#include "tools/orbexport/ArchiveInChain.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/XFileSpec.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XOrbFetcher.h"

#include <stdexcept>

namespace orbexport {

std::string ResourceName(uint32_t type, int32_t id) {
    return "'" + FourCharCodeToText(type) + "' " + std::to_string(id);
}

ArchiveInChain::ArchiveInChain(const std::string &path, uint32_t type, int32_t id)
    : archive_(MakeOrbFetcher(XFileSpec(XString(path.c_str())))) {
    AddResourceFetcher(archive_); // the chain holds the archive's reference from here on
    if (!archive_->HasResource(type, id)) {
        // The destructor does not run for a constructor that throws, so the archive has to leave
        // the chain here.
        RemoveResourceFetcher(archive_);
        throw std::runtime_error(path + ": holds no resource " + ResourceName(type, id));
    }
}

ArchiveInChain::~ArchiveInChain() {
    RemoveResourceFetcher(archive_);
}

} // namespace orbexport
