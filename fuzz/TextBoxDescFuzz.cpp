// Feeds damaged text box descriptions (the "tbox" object's items) to their reader and builds a
// box from what it read. Besides not crashing: a description written out reads back to the same
// items, so a box travels through saved markup unchanged however odd its settings.

#include "framework/core/XException.h"
#include "fuzz/FuzzCheck.h"
#include "text/CTextBox.h"
#include "text/CTextBoxDesc.h"
#include "text/CTextBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

using fuzzsupport::Check;

namespace {

std::string Written(const CTextBoxDesc &desc) {
    CTextBuffer out;
    desc.WriteDesc(out);
    return std::string(out.GetChars(), static_cast<size_t>(out.GetLength()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 4096) {
        return 0;
    }
    try {
        const CTextBuffer markup(data, static_cast<int32_t>(size), nullptr, 0);
        int32_t at = 0;
        const CTextBoxDesc desc(markup, at);
        Check(at >= 0 && at <= markup.GetLength());

        const std::string first = Written(desc);
        CTextBuffer again(first.data(), static_cast<int32_t>(first.size()), nullptr, 0);
        int32_t againAt = 0;
        const CTextBoxDesc reread(again, againAt);
        Check(Written(reread) == first);

        // A box from the description lays itself out without a font of its own.
        CTextBox box(desc);
        (void)box;
    } catch (const CException &) {
        // A description the box can't be built from (out of memory, no font) is reported.
    }
    return 0;
}
