#include "text/EmbedWrite.h"

#include "text/CTextBuffer.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

EmbedWrite::EmbedWrite(const CTextBuffer &source, CTextBuffer &destination) {
    Write(source, destination);
}

void EmbedWrite::Write(const CTextBuffer &source, CTextBuffer &destination) {
    const EmbedList *list = source.GetEmbedList();
    if (list == nullptr || list->GetCount() == 0) {
        destination = source;
        return;
    }
    CTextBuffer out;
    int32_t done = 0;
    // The list is unsorted: visit the objects lowest position first, then each next greater.
    CLink *link = list->FindLowestKey();
    while (link != nullptr) {
        const int32_t p = link->GetKey();
        if (p >= done && p < source.GetLength()) {
            out.AppendRange(source, done, p - done);
            out += "<<";
            if (const EmbedObj *object = static_cast<EmbedRef *>(link)->GetObject()) {
                object->Write(out);
            }
            out += ">>";
            done = p + 1;
        }
        link = list->FindNeighbour(p, 1);
    }
    out.AppendRange(source, done, source.GetLength() - done);
    destination = out;
}
