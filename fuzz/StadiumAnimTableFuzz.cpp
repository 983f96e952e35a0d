// Feeds random bytes to the Stadium's transition-animation table reader. A table may be refused
// only with CException, and a refused one must leave the installed table as it was; every film
// of an accepted table must keep to the table's bounds. A crash, a read outside the text or a
// hang is a finding.

#include "activities/stadium/animation/SClassicScriptList.h"
#include "framework/core/XTextHandle.h"
#include "fuzz/FuzzCheck.h"
#include "platform/Exceptions.h"

#include <cstdint>
#include <string>

namespace {

void CheckBounds(const SClassicScriptList &list) {
    ZRBNode *position = list.First();
    int32_t transition = 0;
    SClassicScript script;
    while (list.NextPair(position, transition, script)) {
        fuzzsupport::Check(transition == script.transition);
        fuzzsupport::Check(script.pause >= 0 && script.pause <= 3000);
        fuzzsupport::Check(!script.frames.empty() && script.frames.size() <= 100);
        for (const SClassicFrame &frame : script.frames) {
            fuzzsupport::Check(frame.offset.x >= -1000 && frame.offset.x <= 1000);
            fuzzsupport::Check(frame.offset.y >= -1000 && frame.offset.y <= 1000);
            fuzzsupport::Check(frame.picture >= 0 && frame.picture <= 199999);
        }
        for (int32_t sound : script.sounds) {
            fuzzsupport::Check(sound >= 0 && sound <= 199999);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    static const std::string kInstalled = "FTRANS_first_1 11,12 350 1 0 -10 21\n";
    InstallTransitionAnimTable(SClassicScriptList::Read(
        XTextHandle(kInstalled.data(), static_cast<int32_t>(kInstalled.size()))));
    try {
        auto list = SClassicScriptList::Read(
            XTextHandle(reinterpret_cast<const char *>(data), static_cast<int32_t>(size)));
        CheckBounds(*list);
        InstallTransitionAnimTable(std::move(list));
    } catch (const CException &) {
        fuzzsupport::Check(GetTransitionScripts().GetCount() == 1);
        fuzzsupport::Check(FindTransitionScript(1001) != nullptr);
    }
    CheckBounds(GetTransitionScripts());
    return 0;
}
