/*
 * Keeps one library handle, null while nothing is loaded, which Load fills and Free clears. Both
 * can be called repeatedly, and the destructor frees whatever is still held.
 */
#include "framework/core/CDllWrapper.h"

#include "platform/DynamicLibrary.h"
#include "platform/Exceptions.h"

#include <cstring>
#include <string>

CDllWrapper::CDllWrapper(const char *libraryName, bool loadNow) {
    std::strncpy(name_, libraryName != nullptr ? libraryName : "", kMaxName - 1);
    // strncpy adds no terminator when the name fills the space.
    name_[kMaxName - 1] = '\0';
    if (loadNow && !Load()) {
        throw CNotSupportedException(std::string("The library \"") + name_ +
                                     "\" could not be loaded.");
    }
}

CDllWrapper::~CDllWrapper() {
    Free();
}

bool CDllWrapper::Load() {
    if (handle_ == nullptr) {
        handle_ = platform::OpenLibrary(name_);
    }
    return handle_ != nullptr;
}

void CDllWrapper::Free() {
    if (handle_ != nullptr) {
        platform::CloseLibrary(handle_);
        // Cleared so that a later Free does not close the handle twice and Load can open the
        // library again.
        handle_ = nullptr;
    }
}

bool CDllWrapper::IsAvailable() {
    if (handle_ != nullptr) {
        return true;
    }
    void *probe = platform::OpenLibrary(name_);
    platform::CloseLibrary(probe);
    return probe != nullptr;
}

void *CDllWrapper::GetProc(const char *name) const {
    return platform::FindLibrarySymbol(handle_, name);
}
