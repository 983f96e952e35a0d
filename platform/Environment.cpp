/*
 * Passes the lookup straight to getenv, handing back the process's own text, not a copy.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace platform {

const char *EnvironmentValue(const char *name) {
    return std::getenv(name);
}

} // namespace platform
