/*
 * Keeps the reference keys in step with edits to the text; both methods walk the whole list
 * because it is unsorted.
 */
#include "text/EmbedList.h"

#include "text/CLink.h"

void EmbedList::ShiftKeys(int32_t from, int32_t delta) {
    for (CLink *link = GetHead(); link != nullptr; link = link->GetNext()) {
        if (link->GetKey() >= from) {
            link->SetKey(link->GetKey() + delta);
        }
    }
}

void EmbedList::DeleteRange(int32_t position, int32_t count) {
    CLink *link = GetHead();
    while (link != nullptr) {
        // The next link is fetched before Delete can destroy this one.
        CLink *next = link->GetNext();
        // The 64-bit sum keeps a large count from overflowing the range's end.
        if (link->GetKey() >= position && int64_t{link->GetKey()} < int64_t{position} + count) {
            Delete(link);
        }
        link = next;
    }
}
