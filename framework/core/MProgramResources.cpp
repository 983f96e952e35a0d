/*
 * Publishes the installed source through an atomic pointer; the releasing exchange pairs with the
 * acquiring load, so a reading thread sees a fully built object.
 */
#include "framework/core/MProgramResources.h"

#include <atomic>

namespace {

std::atomic<MProgramResources *> gResources{nullptr};

} // namespace

MProgramResources &GetProgramResources() {
    static MProgramResources none;
    MProgramResources *resources = gResources.load(std::memory_order_acquire);
    return resources != nullptr ? *resources : none;
}

MProgramResources *SetProgramResources(MProgramResources *resources) {
    return gResources.exchange(resources, std::memory_order_acq_rel);
}
