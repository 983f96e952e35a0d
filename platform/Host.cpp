#include "platform/Host.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<Host *> gHost{nullptr};

} // namespace

int Host::OnFrameworkException(const CException &, int) {
    return 0;
}

int Host::MessageBox(const std::string &, uint32_t) {
    return IDOK;
}

Host *GetHost() {
    return gHost.load(std::memory_order_acquire);
}

Host *SetHost(Host *host) {
    return gHost.exchange(host, std::memory_order_acq_rel);
}

} // namespace platform
