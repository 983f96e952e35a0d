/*
 * Loads the task words from a text resource into a table, one row per role, and hands them out by
 * role number.
 */
#include "activities/airshow/schedule/TaskWords.h"

#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "platform/DebugLog.h"
#include "text/CTextBuffer.h"
#include "text/CTextScanner.h"

#include <string>

TaskWords::TaskWords() {
    // The text may be there under either type; only when both are missing is the table left empty.
    if (FindResourceInChain(kTextType, kTextId) == 0 &&
        FindResourceInChain(kTextFileType, kTextId) == 0) {
        platform::DebugLog("Air Show: no task words (text " + std::to_string(kTextId) + ")\n");
        return;
    }
    CTextBuffer text;
    text.LoadResource(kTextId, nullptr, 0);
    CTextScanner scanner(&text, nullptr, 0);
    int32_t position = 0;
    CTextBuffer row;
    for (XString &word : words_) {
        // A text with too few rows leaves the remaining words empty.
        if (scanner.ReadLine(position, row, 1, 1) == 0) {
            break;
        }
        word = row.ToXString();
    }
}

const XString &TaskWords::Get(int32_t role) const {
    // Static, because a reference to it is returned.
    static const XString kEmpty;
    return role >= 0 && role < kWordCount ? words_[static_cast<size_t>(role)] : kEmpty;
}
