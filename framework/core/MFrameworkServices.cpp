/*
 * Keeps one process-wide pointer to the installed services and answers with a static do-nothing
 * object while that pointer is null.
 */
#include "framework/core/MFrameworkServices.h"

namespace {

MFrameworkServices gDefaults;
MFrameworkServices *gInstalled = nullptr;

} // namespace

MFrameworkServices &GetFrameworkServices() {
    return gInstalled != nullptr ? *gInstalled : gDefaults;
}

MFrameworkServices *SetFrameworkServices(MFrameworkServices *services) {
    MFrameworkServices *previous = gInstalled;
    gInstalled = services;
    return previous;
}
