/*
 * Keeps one process-wide pointer to the installed chain, without owning it; null until one is set.
 */
#include "framework/media/XResourceReaderList.h"

namespace {

MResourceChain *gReaderChain = nullptr;

} // namespace

MResourceChain *GetReaderChain() {
    return gReaderChain;
}

MResourceChain *SetReaderChain(MResourceChain *chain) {
    MResourceChain *previous = gReaderChain;
    gReaderChain = chain;
    return previous;
}
