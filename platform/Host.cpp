/*
 * Keeps the process-wide current host in an atomic pointer and supplies the fallback behaviour for
 * hosts that don't override it.
 */
#include "platform/Host.h"

#include "platform/ThisThread.h"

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

void Host::RunModalLoop(ModalLoop &) {
    throw CNotSupportedException("This host has no message loop to run a modal dialog in.");
}

bool Host::ChooseFile(bool, std::string *) {
    return false;
}

Host *GetHost() {
    // Pairs with the exchange in SetHost: a thread that sees the pointer also sees what was
    // written to the host before it was installed.
    return gHost.load(std::memory_order_acquire);
}

Host *SetHost(Host *host) {
    return gHost.exchange(host, std::memory_order_acq_rel);
}

void WaitMs(uint32_t ms) {
    if (ms == 0) {
        return;
    }
    if (Host *host = GetHost()) {
        host->Wait(ms);
    } else {
        SleepMs(ms);
    }
}

} // namespace platform
