#include "framework/display/XProcessorClass.h"

namespace {

bool gPentium = true;

} // namespace

bool IsPentiumProcessor() {
    return gPentium;
}

void SetPentiumProcessor(bool pentium) {
    gPentium = pentium;
}
