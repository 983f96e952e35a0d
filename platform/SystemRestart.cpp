/*
 * Keeps one replaceable restart service behind a pointer, where null stands for a built-in service
 * that refuses to restart.
 */
#include "platform/SystemRestart.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

class NoRestart final : public SystemRestart {
public:
    bool MediaInDriveA() override { return false; }
    bool Reboot() override { return false; }
    void EndProcess(int code) override {
        // _Exit skips the flushing that exit does, so buffered output would be lost without this.
        std::fflush(nullptr);
        std::_Exit(code);
    }
};

NoRestart gNoRestart;
SystemRestart *gRestart = nullptr;

} // namespace

SystemRestart &GetSystemRestart() {
    return gRestart != nullptr ? *gRestart : gNoRestart;
}

void SetSystemRestart(SystemRestart *restart) {
    gRestart = restart;
}

} // namespace platform
