// Feeds random bytes to the show file reader, over a memory handle and over a file: saved Air
// Show works come from the child's folder and any file may be opened as one. A clean refusal is
// the wrong-show message or a framework exception; every command read must be one the file
// could hold, and what was read must write and read back the same. A crash, a leak or a hang is
// a finding.

#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/files/ShowFile.h"
#include "framework/core/XException.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kHeaderAndMagic = 8;
constexpr size_t kRecord = 18;

void CheckList(AGameCommandList &list, size_t size) {
    const std::vector<AGameCommand> commands = list.GetCommands();
    fuzzsupport::Check(commands.size() == static_cast<size_t>(list.GetCount()));
    fuzzsupport::Check(commands.empty() || kHeaderAndMagic + commands.size() * kRecord <= size);
    for (const AGameCommand &command : commands) {
        fuzzsupport::Check(command.GetKind() < showfile::kFirstBadKind);
        fuzzsupport::Check(command.GetStatus() == AGameCommand::kNotFlown);
    }
}

void CheckRoundTrip(AGameCommandList &list) {
    XOutHandleStream out;
    WriteGameFile(list, out);
    AGameCommandList again;
    XInHandleStream in(out.GetHandle());
    ReadGameFile(again, in);
    fuzzsupport::Check(again.GetCommands() == list.GetCommands());
}

void ReadHandle(const uint8_t *data, size_t size) {
    XMemHandle bytes(static_cast<int32_t>(size), 0);
    if (size > 0) {
        std::memcpy(bytes.GetPtr(), data, size);
    }
    XInHandleStream in(bytes, 0, false);
    AGameCommandList list;
    try {
        ReadGameFile(list, in);
    } catch (const CException &) {
        CheckList(list, size);
        return;
    }
    CheckList(list, size);
    CheckRoundTrip(list);
}

void ReadFile(const uint8_t *data, size_t size) {
    static fuzzsupport::MemoryFile file("showfilefuzz");
    file.Set(data, size);
    AGameCommandList list;
    try {
        XInFileStream in(XFileSpec(XString(file.GetPath().c_str())), false);
        ReadGameFile(list, in);
    } catch (const CException &) {
    }
    CheckList(list, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ReadHandle(data, size);
    ReadFile(data, size);
    return 0;
}
