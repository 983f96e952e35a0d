#pragma once
// Libraries loaded by name at run time (the system's dynamic loader).

namespace platform {

// The library's handle, or null when it cannot be loaded.
void *OpenLibrary(const char *name);
// The address of the named entry point, or null when the library has none.
void *FindLibrarySymbol(void *library, const char *symbol);
void CloseLibrary(void *library);

} // namespace platform
