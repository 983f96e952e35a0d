/*
 * Keeps one program-wide host pointer, null until set and not owned here.
 */
#include "activities/cluecentral/MMysteryHost.h"

namespace {

MMysteryHost *currentHost = nullptr;

} // namespace

MMysteryHost *MMysteryHost::GetCurrent() {
    return currentHost;
}

void MMysteryHost::SetCurrent(MMysteryHost *host) {
    currentHost = host;
}
