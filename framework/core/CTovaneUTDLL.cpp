/*
 * Wraps calls into an optional library: IsUsable decides whether the host qualifies, and
 * GetWindowMem looks its entry point up on each call.
 */
#include "framework/core/CTovaneUTDLL.h"

#include "platform/System.h"

CTovaneUTDLL::CTovaneUTDLL(bool loadNow) : CDllWrapper("TQTUT32", loadNow) {}

bool CTovaneUTDLL::IsUsable() {
    const platform::OsVersion version = platform::GetSystemProbe().GetOsVersion();
    // The chain stops at the first failure, so Load is reached only on a platform 0 host.
    return version.valid && version.platformId == 0 && IsAvailable() && Load();
}

uint32_t CTovaneUTDLL::GetWindowMem() {
    // The entry point is called only when it exists.
    using GetWindowMemFn = uint32_t (*)();
    auto *entry = reinterpret_cast<GetWindowMemFn>(GetProc("GetWindowMem"));
    return entry != nullptr ? entry() : 0;
}
