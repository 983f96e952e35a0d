// Feeds random markup to the embedded-object reader. The bytes become a text whose "<<" ... ">>"
// sections are parsed into objects (sprites, fractions, links, animations, text boxes built from
// descriptions, format directives), written back as markup and parsed again, which must give
// the same characters with objects on the same markers. Unclosed, nested and damaged sections must
// parse without reading outside the text; a crash, an out-of-bounds read, a leak or a hang is a
// finding.

#include "platform/Exceptions.h"
#include "text/CTextBuffer.h"
#include "text/EmbedRead.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 4096) {
        return 0;
    }
    try {
        CTextBuffer text(data, static_cast<int32_t>(size), nullptr, 0);
        EmbedRead reader;
        reader.Parse(text);
        CTextBuffer markup;
        text.WriteMarkup(markup, nullptr);
        CTextBuffer again(markup);
        reader.Parse(again);
        // Written text reads back as it was: the same characters, an object on every marker
        // that had one.
        const std::string first(text.GetChars(), static_cast<size_t>(text.GetLength()));
        const std::string next(again.GetChars(), static_cast<size_t>(again.GetLength()));
        bool same = first == next;
        for (int32_t i = 0; same && i < text.GetLength(); ++i) {
            same = (text.GetEmbedAt(i) == nullptr) == (again.GetEmbedAt(i) == nullptr);
        }
        if (!same) {
            std::fprintf(stderr, "read:  %s\nagain: %s\n", first.c_str(), next.c_str());
            std::abort();
        }
    } catch (const CException &) {
        // Out of memory for a described box is reported, not a finding.
    }
    return 0;
}
