/*
 * Hands a finished read to a function or posted callback; release() empties callback_, so a
 * repeated Call posts nothing.
 */
#include "framework/core/XCompletionFunctor.h"

void ZWinBufComplete::Call(char *reached, int32_t count) {
    if (function_ != nullptr) {
        function_(reached, count, user_);
    }
}

void XPostedCallbackFunctor::Call(char *, int32_t) {
    if (callback_ != nullptr) {
        callback_.release()->Post();
    }
}
