/*
 * Wraps the system loader's dlopen family; a handle from OpenLibrary serves the other two
 * functions, which both accept null.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

void *OpenLibrary(const char *name) {
    // RTLD_NOW makes unresolved functions fail the load here, not at their first call.
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void *FindLibrarySymbol(void *library, const char *symbol) {
    return library != nullptr ? dlsym(library, symbol) : nullptr;
}

void CloseLibrary(void *library) {
    if (library != nullptr) {
        dlclose(library);
    }
}

} // namespace platform
