/*
 * Deletes a row's cells from the last back, so removals shift no unvisited cell.
 */
#include "text/TextBufferArray.h"

TextBufferArray::~TextBufferArray() {
    DeleteFrom(0);
}

void TextBufferArray::DeleteFrom(int32_t from) {
    for (int32_t i = GetCount() - 1; i >= from && i >= 0; --i) {
        delete GetAt(i);
        RemoveAt(i);
    }
}
