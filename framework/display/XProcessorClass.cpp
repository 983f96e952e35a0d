/*
 * Asks a newly made XSysInfo on each call and caches nothing.
 */
#include "framework/display/XProcessorClass.h"

#include "framework/core/XSysInfo.h"

bool IsPentiumProcessor() {
    return XSysInfo().IsPentium();
}
