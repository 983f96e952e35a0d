#pragma once
// What both exports do first: put the archive in the resource chain for the one export, check
// that it holds the resource asked for, and take it out of the chain again afterwards.

#include <cstdint>
#include <string>

class XOrbFetcher;

namespace orbexport {

// How messages name a resource: "'TYPE' id".
std::string ResourceName(uint32_t type, int32_t id);

class ArchiveInChain {
public:
    // Throws what opening the archive throws, and std::runtime_error "<path>: holds no resource
    // 'TYPE' id" (the archive out of the chain again) when it lacks the resource.
    ArchiveInChain(const std::string &path, uint32_t type, int32_t id);
    ~ArchiveInChain();
    ArchiveInChain(const ArchiveInChain &) = delete;
    ArchiveInChain &operator=(const ArchiveInChain &) = delete;

private:
    XOrbFetcher *archive_;
};

} // namespace orbexport
