#include "platform/DirectXSetup.h"

#include "platform/DynamicLibrary.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {

// Set-up runs once, on the UI thread; the hook is only changed by tests.
LibraryProbe gProbe;

bool LibraryLoads(const char *name) {
    if (gProbe) {
        return gProbe(name);
    }
    void *library = OpenLibrary(name);
    const bool loads = library != nullptr;
    CloseLibrary(library);
    return loads;
}

} // namespace

int32_t DirectXSetupA(void * /*owner*/, const char * /*rootPath*/, uint32_t flags) {
    // The display components are Qt's, loaded already; play needs nothing of its own here.
    constexpr uint32_t kSoundAndInput = kSetupDirectSound | kSetupSoundDrivers | kSetupDirectInput;
    if ((flags & kSoundAndInput) != 0 && !LibraryLoads(kSoundInputLibrary)) {
        std::fprintf(stderr, "DirectXSetupA: cannot load %s (sound and input)\n",
                     kSoundInputLibrary);
        return kSetupSourceFileNotFound;
    }
    return kSetupSuccess;
}

void SetSetupLibraryProbeForTesting(LibraryProbe probe) {
    gProbe = std::move(probe);
}

} // namespace platform
